// Vertical moves at the goal column, pages, and the text scrolled a line with the cursor.
#include <algorithm>

#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/move.h"
#include "kel/screen/move_family.h"

uint32_t NOLDGOAL = UINT32_MAX;
int NSCROLL = 1;

using namespace move;

namespace {

// A run of vertical moves keeps the goal of its first move.
void TO_GOAL(uint32_t from, bool fresh) {
  if (fresh || !(LASTFLAG & CF_VERTICAL)) NOLDGOAL = from;
  XFINDGOAL(NOLDGOAL);
  THISFLAG |= CF_VERTICAL;
}

// One line up or down from the column `from`, scrolling when the cursor is in the edge row.
int LINE_STEP(bool up, uint32_t from, bool fresh) {
  Window* wp = CURWP;
  LINE* to = up ? wp->dotp->prevp : wp->dotp->nextp;
  if (!to) {
    MessageBeep(0);
    return 0;
  }
  long row = CURSORROW();
  if (row >= 0 && (up ? row == 0 : row + 1 >= wp->nrows)) {
    if (up) SCROLL_DOWN(NSCROLL);
    else SCROLL_UP(NSCROLL);
    NSCROLL = 2;
    FSCROLLING = 1;
  }
  wp->dotp = to;
  wp->flags |= WFREFRAME;
  TO_GOAL(from, fresh);
  return 1;
}

uint32_t COLUMN() { return WHATCOL(CURWP, CURWP->dotp, CURWP->doto); }

void VERTICAL(bool up) {
  if (FNEEDTOREFRAME) REFRAME();
  // From a block, the move starts at its start (up) or end (down), at that place's column.
  if (CURWP->marked) {
    TO_BLOCK_EDGE(up);
  } else {
    SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  }
  LINE_STEP(up, COLUMN(), false);
}

// The text one line up (or down) the screen, and the cursor with it.
void WINDOW_LINE(bool up) {
  if (!(up ? CURWP->dotp->nextp : CURWP->dotp->prevp)) {
    MessageBeep(0);
    return;
  }
  VERTICAL(!up);
  if (up) SCROLL_UP(1);
  else SCROLL_DOWN(1);
}

// The rows around the old cursor row change colour; a scroll repainted the rest.
void INVALIDATE_AROUND(long row) {
  HWND h = CURWP->hwnd;
  if (!h || row < 0) return;
  RECT r;
  GetClientRect(h, &r);
  r.top = static_cast<int>(row <= 1 ? 0 : row - 1) * NCHARHEIGHT;
  r.bottom = static_cast<int>(row + 2) * NCHARHEIGHT;
  InvalidateRect(h, &r, FALSE);
}

void SELECT_LINE_STEP(bool up, bool fresh) {
  REFRAME();
  SELECT();
  long row = CURSORROW();
  LINE_STEP(up, COLUMN(), fresh);
  INVALIDATE_AROUND(row);
}

void PAGE_UP(bool select) {
  REFRAME();
  if (select) SELECT();
  else PLAIN();
  Window* wp = CURWP;
  if (wp->linep == wp->bp->firstp) {
    GOTOBOF();
    return;
  }
  long row = std::max(CURSORROW(), 0L);
  uint32_t from = COLUMN();
  wp->linep = BACKWARDS(wp->linep, wp->nrows);
  wp->dotp = FORWARDS(wp->linep, row);
  TO_GOAL(from, false);
  wp->flags |= WFHARD | WFSCROLL;
}

void PAGE_DOWN(bool select) {
  REFRAME();
  if (select) SELECT();
  else PLAIN();
  Window* wp = CURWP;
  LINE* top = wp->linep;
  for (long i = 0; i < wp->nrows; ++i) {
    if (!top->nextp) {
      TO_END_OF_BUFFER();
      return;
    }
    top = top->nextp;
  }
  uint32_t from = COLUMN();
  wp->linep = top;
  wp->dotp = FORWARDS(wp->dotp, wp->nrows);
  TO_GOAL(from, false);
  wp->flags |= WFHARD | WFSCROLL;
}

}  // namespace

void CURSOR_UP() { VERTICAL(true); }
void CURSOR_DOWN() { VERTICAL(false); }
void SELECT_LINE_UP() { SELECT_LINE_STEP(true, false); }
void SELECT_LINE_DOWN() { SELECT_LINE_STEP(false, false); }
void PAGEUP() { PAGE_UP(false); }
void PAGEDOWN() { PAGE_DOWN(false); }
void SELECT_PAGE_UP() { PAGE_UP(true); }
void SELECT_PAGE_DOWN() { PAGE_DOWN(true); }

void WINDOW_UP() { WINDOW_LINE(true); }
void WINDOW_DOWN() { WINDOW_LINE(false); }

void SELECT_LINE() {
  REFRAME();
  Window* wp = CURWP;
  if (!wp->dotp->nextp) {
    END_OF_LINE();
    SELECT_TO_BOL();
    return;
  }
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  wp->dotp = wp->dotp->nextp;
  wp->doto = 0;
  // From the start of the next line back to the start of this one, whatever goal the moves
  // before it kept: the whole line.
  SELECT_LINE_STEP(true, true);
  wp->flags |= WFHARD;
}
