// The block editing commands: indent, unindent and the three case commands.
#include <cstring>

#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"

namespace {

int REFUSED_READONLY() {
  if (!(CURBP->mode & MODE_READONLY)) return 0;
  MessageBeep(0);
  return 1;
}

uint32_t TABSIZE() { return CURBP->tabsize ? CURBP->tabsize : 1; }

// The first line of the block that indent and unindent work on: the start line when the block
// starts at its beginning, else the next one. Null when the block covers no such line before
// its end line.
LINE* FIRST_LINE() {
  LINE* first = STARTBLOCK.o > 0 ? STARTBLOCK.lp->nextp : STARTBLOCK.lp;
  if (!first || LINENUMBER(CURBP, first) >= LINENUMBER(CURBP, ENDBLOCK.lp)) return nullptr;
  return first;
}

// Runs f on each line of the block for indent and unindent (the end line with the offset of the
// block's end, the others with their length), keeping the cursor at its end of the block:
// the view's block ends follow the text as the primitives change it.
template <class F>
void FOR_BLOCK_LINES(F f) {
  Window* w = CURWP;
  SETBLOCK();
  LINE* first = FIRST_LINE();
  if (!first) return;
  bool cursor_at_start = w->dotp == w->startp && w->doto == w->starto;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  LINE* end = ENDBLOCK.lp;
  uint32_t endo = ENDBLOCK.o;
  bool ok = true;
  for (LINE* lp = first; lp != end && ok; lp = lp->nextp) ok = f(lp, lp->used);
  if (ok && endo > 0) f(end, endo);
  w->dotp = cursor_at_start ? w->startp : w->endp;
  w->doto = cursor_at_start ? w->starto : w->endo;
  w->flags |= WFHARD;
  ++CURBP->nchanges;
}

// The indentation at the start of a line that is not empty; 0 when a primitive refused it.
int INDENT_LINE(LINE* lp) {
  if (lp->used == 0) return 1;
  CURWP->dotp = lp;
  CURWP->doto = 0;
  if (!(CURBP->mode & MODE_EXPANDTABS)) {
    SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
    return INSERTCHAR('\t');
  }
  for (uint32_t i = 0; i < TABSIZE(); ++i) {
    SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
    if (!INSERTCHAR(' ')) return 0;
  }
  return 1;
}

enum class Case { UPPER, LOWER, CHANGE };

// The character at the cursor in the other case, in place; one whose other case has another
// length in UTF-8 stays as it is.
void CHANGE_ONE(Case how) {
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  if (o >= lp->used) return;
  char32_t c;
  uint32_t n = UTF8_DECODE(lp->text, lp->used, o, &c);
  if (c == INVALIDCHAR) return;
  char mapped[4];
  std::memcpy(mapped, lp->text + o, n);
  if (how == Case::UPPER || (how == Case::CHANGE && IsCharLower(c)))
    AnsiUpperBuff(mapped, n);
  else if (how == Case::LOWER || (how == Case::CHANGE && IsCharUpper(c)))
    AnsiLowerBuff(mapped, n);
  if (std::memcmp(mapped, lp->text + o, n) == 0) return;
  // The old character's bytes, the first one lowest, as overwriting records them.
  unsigned long old = 0;
  for (uint32_t i = n; i-- > 0;) old = old << 8 | static_cast<unsigned char>(lp->text[o + i]);
  SAVEUNDOINFO(UNDO_OVERTYPE, nullptr, old);
  std::memcpy(lp->text + o, mapped, n);
  LCHANGE(WFLINE);
}

void CASE_COMMAND(Case how) {
  if (REFUSED_READONLY()) return;
  Window* w = CURWP;
  if (!w->marked) {
    CHANGE_ONE(how);
    ++CURBP->nchanges;
    return;
  }
  LINE* dotp = w->dotp;
  uint32_t doto = w->doto;
  w->SETBLOCK();
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  w->dotp = w->startp;
  w->doto = w->starto;
  // A case change keeps every byte offset, so the block's ends and the cursor stay valid.
  while (w->dotp != w->endp) {
    CHANGE_ONE(how);
    if (!STEP_FORWARD(w->dotp, w->doto)) break;
  }
  while (w->dotp == w->endp && w->doto < w->endo) {
    CHANGE_ONE(how);
    if (!STEP_FORWARD(w->dotp, w->doto)) break;
  }
  bool one_line = w->startp == w->endp;
  w->dotp = dotp;
  w->doto = doto;
  w->flags |= one_line ? WFLINE : WFHARD;
  ++CURBP->nchanges;
}

}  // namespace

unsigned UNINDENT_LINE(LINE* lp, unsigned n) {
  if (lp->used == 0) return 0;
  CURWP->dotp = lp;
  CURWP->doto = 0;
  unsigned i = 0;
  while (i < n && i < TABSIZE() && lp->used > 0) {
    char c = lp->text[0];
    if (c != ' ' && c != '\t') break;
    SAVEUNDOINFO(UNDO_DELCHAR, nullptr, 0);
    if (!DELETE_CHAR()) break;
    ++i;
    if (c == '\t') break;
  }
  return i;
}

void INDENT_BLOCK() {
  if (!CURWP->marked || REFUSED_READONLY()) return;
  FOR_BLOCK_LINES([](LINE* lp, uint32_t) { return INDENT_LINE(lp) != 0; });
}

void UNINDENT_BLOCK() {
  if (!CURWP->marked || REFUSED_READONLY()) return;
  FOR_BLOCK_LINES([](LINE* lp, uint32_t n) {
    UNINDENT_LINE(lp, n);
    return true;
  });
}

void UPPERCASE() { CASE_COMMAND(Case::UPPER); }
void LOWERCASE() { CASE_COMMAND(Case::LOWER); }
void CHANGE_CASE() { CASE_COMMAND(Case::CHANGE); }
