// Cursor primitives, character and line-end moves, the buffer's ends and the window rows.
#include "kel/screen/move.h"

#include "kel/core/line_numbers.h"
#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "kel/screen/move_family.h"

// Moves the cursor by changing dotp, the line, and doto, the byte offset in it, of CURWP, and by
// raising flags for the display to act on. Primitives such as PREV_CHAR and GOTOBOF just move; the
// commands built on them call PLAIN or SELECT first, because those record the position being left
// and settle what becomes of the block.
uint16_t THISFLAG = 0, LASTFLAG = 0;

namespace move {

void PLAIN() {
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  UNMARK();
}

void SELECT() {
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->DROPANCHOR();
}

void SELECTED(const LINE* before) { CURWP->flags |= CURWP->dotp == before ? WFLINE : WFHARD; }

long CURSORROW() {
  const Window* wp = CURWP;
  if (!wp->linep) return -1;
  uint32_t cur = LINENUMBER(wp->bp, wp->dotp), top = LINENUMBER(wp->bp, wp->linep);
  if (cur < top) return -1;
  uint32_t r = cur - top;
  return r < wp->nrows ? static_cast<long>(r) : -1;
}

LINE* FORWARDS(LINE* lp, long n) {
  while (n-- > 0 && lp->nextp) lp = lp->nextp;
  return lp;
}

LINE* BACKWARDS(LINE* lp, long n) {
  while (n-- > 0 && lp->prevp) lp = lp->prevp;
  return lp;
}

void TO_BLOCK_EDGE(bool start) {
  Window* wp = CURWP;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  // The edges are read between SETBLOCK and UNMARK, while the block still stands.
  wp->SETBLOCK();
  wp->dotp = start ? wp->startp : wp->endp;
  wp->doto = start ? wp->starto : wp->endo;
  UNMARK();
  wp->flags |= WFREFRAME;
}

void TO_END_OF_BUFFER() {
  Window* wp = CURWP;
  wp->dotp = LASTLINE(wp->bp);
  wp->doto = wp->dotp->used;
  wp->flags |= WFREFRAME | WFHARD | WFSCROLL;
}

}  // namespace move

using namespace move;

int PREV_CHAR() {
  Window* wp = CURWP;
  int r = STEP_BACK(wp->dotp, wp->doto);
  // A result of 2 asks for a reframe and skips the loop over joining marks; 1 and 2 are both
  // returned as 1.
  if (r == 2) wp->flags |= WFREFRAME;
  // Onto the character that the marks join.
  while (r == 1 && wp->doto > 0 && ZEROWIDTHAT(wp->dotp, wp->doto))
    wp->doto = UTF8_PREV(wp->dotp->text, wp->dotp->used, wp->doto);
  return r != 0;
}

int NEXT_CHAR() {
  Window* wp = CURWP;
  int r = STEP_FORWARD(wp->dotp, wp->doto);
  if (r == 2) wp->flags |= WFREFRAME;
  // After a letter with two combining marks the loop passes both, so the cursor does not stop
  // inside the joined character.
  while (r == 1 && ZEROWIDTHAT(wp->dotp, wp->doto))
    wp->doto = UTF8_NEXT(wp->dotp->text, wp->dotp->used, wp->doto);
  return r != 0;
}

int INWORD() { return ISWORDCHAR(CURWP->dotp, CURWP->doto); }

int GOTOLINE(unsigned long n) {
  Window* wp = CURWP;
  LINE* lp = NUMBERED_LINE(wp->bp, n, wp->dotp);
  // Already there, so no reframe is asked for. In a buffer of 10 lines, n = 12 from the last line
  // fails the second test, goes on and returns 0.
  if (lp == wp->dotp && n < wp->bp->nlines) return 1;
  wp->dotp = lp;
  wp->flags |= WFREFRAME;
  return n < wp->bp->nlines;
}

void GOTOBOF() {
  Window* wp = CURWP;
  wp->dotp = wp->linep = wp->bp->firstp;
  wp->doto = 0;
  wp->flags |= WFREFRAME | WFHARD | WFSCROLL;
}

void BEGINNING_OF_BLOCK() {
  if (CURWP->marked) TO_BLOCK_EDGE(true);
}

void CURSOR_LEFT() {
  REFRAME();
  // A block collapses to its start with no character step: with bytes 3 to 8 of a line marked, the
  // cursor lands on 3.
  if (CURWP->marked) {
    BEGINNING_OF_BLOCK();
  } else {
    PLAIN();
    PREV_CHAR();
  }
  CURWP->force = 1;
}

void CURSOR_RIGHT() {
  REFRAME();
  if (CURWP->marked) {
    TO_BLOCK_EDGE(false);
  } else {
    PLAIN();
    NEXT_CHAR();
  }
  CURWP->force = -1;
}

void SELECT_CHAR_LEFT() { SELECT_BY(PREV_CHAR); }
void SELECT_CHAR_RIGHT() { SELECT_BY(NEXT_CHAR); }

void BEGINNING_OF_LINE() {
  REFRAME();
  PLAIN();
  CURWP->doto = 0;
}

void END_OF_LINE() {
  REFRAME();
  PLAIN();
  CURWP->doto = CURWP->dotp->used;
}

void SELECT_TO_BOL() {
  REFRAME();
  SELECT();
  CURWP->doto = 0;
  // The cursor has not left its line, so repainting that row is enough.
  CURWP->flags |= WFLINE;
}

void SELECT_TO_EOL() {
  REFRAME();
  SELECT();
  CURWP->doto = CURWP->dotp->used;
  CURWP->flags |= WFLINE;
}

void BEGINNING_OF_BUFFER() {
  PLAIN();
  GOTOBOF();
}

void END_OF_BUFFER() {
  PLAIN();
  TO_END_OF_BUFFER();
}

void SELECT_TO_TOP() {
  SELECT();
  GOTOBOF();
}

void SELECT_TO_END() {
  SELECT();
  TO_END_OF_BUFFER();
}

void SELECT_ALL() {
  // This goes first because it drops any old block; SELECT then anchors at the buffer's first
  // byte.
  BEGINNING_OF_BUFFER();
  SELECT_TO_END();
}

void TOP_OF_WINDOW() {
  PLAIN();
  Window* wp = CURWP;
  // The column is measured before dotp changes, as it belongs to the old line.
  uint32_t col = WHATCOL(wp, wp->dotp, wp->doto);
  wp->dotp = wp->linep;
  XFINDGOAL(col);
  wp->flags |= WFREFRAME;
}

void BOTTOM_OF_WINDOW() {
  PLAIN();
  Window* wp = CURWP;
  uint32_t col = WHATCOL(wp, wp->dotp, wp->doto);
  // 25 rows take 24 steps from the top line; a shorter text stops at its last line.
  wp->dotp = FORWARDS(wp->linep, wp->nrows - 1L);
  XFINDGOAL(col);
  wp->flags |= WFREFRAME;
}
