// Typing a character, Enter, Tab and split line.
#include "kel/core/typing.h"

#include <utf8proc.h>

#include <cstring>

#include "kel/core/line.h"
#include "kel/core/typing_cursor.h"
#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "kel/screen/move.h"

using namespace typing;

uint16_t INSERTMODE = 1;

namespace {

// Replaces the character at the cursor with the n bytes of s; the cursor ends behind them.
int OVERWRITE(const char* s, uint32_t n) {
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  char32_t was;
  uint32_t old = UTF8_DECODE(lp->text, lp->used, o, &was);
  if (was == INVALIDCHAR) was = static_cast<unsigned char>(lp->text[o]);
  SAVEUNDOINFO(UNDO_OVERTYPE, nullptr, was);
  if (old == n) {
    std::memcpy(lp->text + o, s, n);
    CURWP->doto += n;
    LCHANGE(WFLINE);
  } else if (!INSERTTEXT(s, n) || !DELETE_CHAR()) {
    // Inserted first, so that a refused insertion leaves the old character in place.
    return 0;
  }
  // The old character's marks go with it, unless a mark was typed: it keeps its company.
  char32_t c;
  UTF8_DECODE(s, n, 0, &c);
  return UTF8_CELLS(c) == 0 || DELETE_MARKS();
}

// Leaves a marked block before typing: replaced by what is typed, or dropped with the cursor
// at its start.
void LEAVE_BLOCK() {
  if (!CURWP->marked) return;
  if (CONFIG.typereplaces)
    DELETE_BLOCK();
  else
    BEGINNING_OF_BLOCK();
}

}  // namespace

void DOCHAR(char32_t c) {
  if (REFUSED()) return;
  // A line holds no line end, and only characters that UTF-8 can carry.
  auto cp = static_cast<utf8proc_int32_t>(c);
  if (c == '\n' || c == '\r' || c > 0x10FFFF || !utf8proc_codepoint_valid(cp)) {
    MessageBeep(0);
    return;
  }
  char bytes[4];
  auto n = static_cast<uint32_t>(utf8proc_encode_char(cp, reinterpret_cast<utf8proc_uint8_t*>(bytes)));
  LEAVE_BLOCK();

  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  int done;
  if (INSERTMODE || o >= lp->used) {
    SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
    done = INSERTTEXT(bytes, n);
  } else if (lp->text[o] == '\t' &&
             TABSIZE() - WHATCOL(CURWP, lp, o) % TABSIZE() > static_cast<uint32_t>(UTF8_CELLS(c))) {
    // A tab wider than the character shrinks instead of disappearing.
    SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
    done = INSERTTEXT(bytes, n);
  } else {
    done = OVERWRITE(bytes, n);
  }
  if (!done) return;
  WRAP_TYPED();
  ++CURBP->nchanges;
}

int ENTER() {
  bool readonly = CURBP->mode & MODE_READONLY;
  if (readonly && INSERTMODE) {
    MessageBeep(0);
    return 0;
  }
  // A read-only buffer keeps its block: Enter only moves there.
  if (readonly)
    BEGINNING_OF_BLOCK();
  else
    LEAVE_BLOCK();
  bool inserts = INSERTMODE || !CURWP->dotp->nextp;
  if (readonly && inserts) {
    MessageBeep(0);
    return 0;
  }
  if (inserts) {
    if (CURBP->mode & MODE_AUTOINDENT) {
      if (!AUTOINDENT()) return 0;
    } else {
      SAVEUNDOINFO(UNDO_NEWLINE, nullptr, 0);
      if (!INSERTCR()) return 0;
    }
  } else {
    SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
    CURWP->dotp = CURWP->dotp->nextp;
    CURWP->doto = 0;
    CURWP->flags |= WFREFRAME;
    if (CURBP->mode & MODE_AUTOINDENT)
      while (BLANKAT(CURWP->dotp, CURWP->doto)) ++CURWP->doto;
  }
  // From the last row the view follows the cursor down. Done once the cursor has moved, so
  // that the top line always has a line to move to, even in a view of one row.
  if (CURWP->row + 1 == CURWP->nrows && CURWP->linep->nextp) {
    CURWP->linep = CURWP->linep->nextp;
    CURWP->flags |= WFHARD | WFSCROLL;
  }
  ++CURBP->nchanges;
  return 1;
}

int TAB_RIGHT() {
  uint32_t ts = TABSIZE();
  if (!INSERTMODE) {
    // Overwriting, Tab moves within the text, and inserts only beyond the line's end.
    SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
    UNMARK();
    uint32_t c = WHATCOL(CURWP, CURWP->dotp, CURWP->doto);
    uint32_t stop = c + ts - c % ts;
    XFINDGOAL(stop);
    if (CURWP->col >= stop) return 1;
    FNOXUPDATE = 0;  // the insertion moves the cursor on from the column found
  }
  if (REFUSED()) return 0;
  if (CURWP->marked) {
    if (CONFIG.typereplaces) {
      DELETE_BLOCK();
    } else {
      SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
      UNMARK();
    }
  }
  if (CURBP->mode & MODE_EXPANDTABS) {
    uint32_t c = WHATCOL(CURWP, CURWP->dotp, CURWP->doto);
    bool any = false;
    do {
      SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
      // A refused blank ends the run: the stop can no longer be reached.
      if (!INSERTCHAR(' ')) break;
      any = true;
    } while (++c % ts);
    if (!any) return 0;
  } else {
    SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);
    if (!INSERTCHAR('\t')) return 0;
  }
  ++CURBP->nchanges;
  return 1;
}

int SPLIT_LINE() {
  if (REFUSED()) return 0;
  SAVEUNDOINFO(UNDO_SPLIT, nullptr, 0);
  if (!INSERTCR()) return 0;
  PREV_CHAR();
  ++CURBP->nchanges;
  return 1;
}
