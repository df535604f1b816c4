// Word wrap: while typing, and the explicit refilling of a line or a paragraph.
#include "kel/core/line.h"
#include "kel/core/typing.h"
#include "kel/core/typing_cursor.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "kel/screen/move.h"

using namespace typing;

namespace {

// Text other than blanks before offset o of lp.
int TEXTBEFORE(const LINE* lp, uint32_t o) {
  while (o > 0 && ISBLANK(lp->text[o - 1])) --o;
  return o > 0;
}

// The first break of lp at or after offset from, or 0 when there is none: a line whose words
// all cross the margin breaks at the first blank after it.
uint32_t BREAK_AFTER(const LINE* lp, uint32_t from) {
  int text = TEXTBEFORE(lp, from);
  for (uint32_t p = from; p < lp->used; ++p) {
    if (ISBLANK(lp->text[p])) continue;
    if (text && p > 0 && ISBLANK(lp->text[p - 1])) return p;
    text = 1;
  }
  return 0;
}

void ONTO_NEXT_LINE(LINE* lp) {
  CURWP->dotp = lp->nextp;
  CURWP->doto = 0;
  CURWP->flags |= WFREFRAME;
}

// What a step of refilling did: refused a change, reached the paragraph's end, or left the
// cursor on the next line of the paragraph.
enum WRAPPED { REFUSED_CHANGE, NO_MORE, GO_ON };

// One step of refilling: joins the following lines to the cursor line while it ends short of
// the margin, then breaks it.
WRAPPED WRAP_ONE(uint32_t margin) {
  CURWP->flags |= WFREFRAME | WFHARD;
  LINE* lp = CURWP->dotp;
  uint32_t col, at;
  for (;;) {
    CURWP->doto = lp->used;
    at = OFFSETAT(lp, margin, &col);
    if (col >= margin) break;
    LINE* next = lp->nextp;
    if (!next) return NO_MORE;
    if (next->used == 0) {
      ONTO_NEXT_LINE(lp);
      return NO_MORE;
    }
    if (lp->used && !ISBLANK(lp->text[lp->used - 1])) {
      SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
      if (!INSERTCHAR(' ')) return REFUSED_CHANGE;
    }
    SAVEUNDOINFO(UNDO_JOIN, nullptr, 0);
    // A refused join leaves the line short for good: stop instead of trying again.
    if (!DELETECR()) return REFUSED_CHANGE;
  }

  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->doto = at;
  if (!FIND_BREAK()) {
    uint32_t f = BREAK_AFTER(lp, at);
    if (!f) {
      // One word up to the margin and beyond: nothing to break; go on after it.
      if (!lp->nextp) {
        CURWP->doto = lp->used;
        return NO_MORE;
      }
      ONTO_NEXT_LINE(lp);
      return GO_ON;
    }
    CURWP->doto = f;
  }
  SAVEUNDOINFO(UNDO_NEWLINE, nullptr, 0);
  if (!INSERTCR()) return REFUSED_CHANGE;
  return GO_ON;
}

}  // namespace

uint32_t RIGHTMARGIN(const BUFFER* bp) {
  uint32_t m = bp->rmargin;
  return m > 0 && m < NMAXLINE ? m : 0;
}

int FIND_BREAK() {
  const LINE* lp = CURWP->dotp;
  uint32_t s = CURWP->doto;
  while (s > 0 && ISBLANK(lp->text[s - 1])) --s;
  while (s > 0 && !ISBLANK(lp->text[s - 1])) --s;
  // Breaking before the first word would leave nothing but blanks behind.
  if (!TEXTBEFORE(lp, s)) return 0;
  CURWP->doto = s;
  return 1;
}

int WRAP_TYPED() {
  uint32_t margin = RIGHTMARGIN(CURBP);
  if (!(CURBP->mode & MODE_WRAP) || !margin) return 0;
  LINE* lp = CURWP->dotp;
  uint32_t d = CURWP->doto, col;
  uint32_t at = OFFSETAT(lp, margin, &col);
  if (col < margin || d < at) return 0;  // the cursor is left of the margin
  // Only a break on the cursor line will do: without one the word stays where it is.
  CURWP->doto = at;
  if (!FIND_BREAK()) {
    CURWP->doto = d;
    return 0;
  }
  uint32_t f = CURWP->doto;
  CURWP->doto = d;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->doto = f;
  SAVEUNDOINFO(UNDO_NEWLINE, nullptr, 0);
  if (!INSERTCR()) {
    CURWP->doto = d;
    return 0;
  }
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->doto = d - f;
  CURWP->flags |= WFHARD;
  return 1;
}

int WRAP_LINE() {
  uint32_t margin = RIGHTMARGIN(CURBP);
  if (!margin) return 1;
  if (REFUSED()) return 0;
  WRAPPED r = WRAP_ONE(margin);
  return r != REFUSED_CHANGE;
}

int WRAP_PARA() {
  uint32_t margin = RIGHTMARGIN(CURBP);
  if (!(CURBP->mode & MODE_WRAP) || !margin) return 0;
  if (REFUSED()) return 0;
  uint16_t changes = CURBP->nchanges;
  UNMARK();
  BEGINNING_OF_PARAGRAPH();
  // Every break moves the cursor on into the paragraph, so this ends.
  while (CURWP->dotp->used != 0 && WRAP_ONE(margin) == GO_ON) {
  }
  CURBP->nchanges = static_cast<uint16_t>(changes + 1);
  return 1;
}

int TOGGLE_WORDWRAP() {
  CURBP->mode ^= MODE_WRAP;
  return 1;
}
