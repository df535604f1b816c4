// The document window's scroll bar, which moves the view and never the cursor, and scrolling
// the current view by lines.
#include <algorithm>

#include "kel/files/file_open.h"
#include "kel/screen/display_status.h"
#include "kel/core/line_numbers.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"

namespace {

int NSCROLLSTEP = 1;  // lines per scroll-arrow message: 1, 2, then 3 while held

// The line a thumb position stands for, the inverse of the scroll bar's scaling; past the
// last line, the last line.
LINE* THUMB_LINE(Window* view, int pos) {
  uint32_t nlines = view->bp->nlines;
  unsigned long target = static_cast<unsigned>(pos);
  if (nlines > 32767) {
    int lo = 0, hi = 0;
    GetScrollRange(view->hwnd, SB_VERT, &lo, &hi);
    if (hi > 0) target = static_cast<unsigned long>(pos) * (nlines / static_cast<unsigned>(hi));
  }
  return NUMBERED_LINE(view->bp, target, view->linep);
}

// Moves the current view's top line n lines on (back for a negative n) and the text with it;
// paints the rows uncovered.
void SCROLL_BY(int n) {
  Window* w = CURWP;
  if (!w || !w->linep) return;
  int i = 0;
  for (; i < n && w->linep->nextp; ++i) w->linep = w->linep->nextp;
  for (; i > n && w->linep->prevp; --i) w->linep = w->linep->prevp;
  if (i == 0) return;
  ScrollWindow(w->hwnd, 0, -i * NCHARHEIGHT, nullptr, nullptr);
  UPDATEVSCROLLBAR();
  w->PAINT();
}

}  // namespace

void SCROLL_UP(int n) { SCROLL_BY(n); }
void SCROLL_DOWN(int n) { SCROLL_BY(-n); }

LRESULT DOCUMENT_VSCROLL(HWND hwnd, Window* view, WPARAM code, LPARAM lParam) {
  if (view != CURWP) BRING_FORWARD(hwnd);
  if (view != CURWP || !view->linep) return 0;
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
      if (code == SB_LINEUP)
        SCROLL_DOWN(NSCROLLSTEP);
      else
        SCROLL_UP(NSCROLLSTEP);
      NSCROLLSTEP = std::min(NSCROLLSTEP + 1, 3);
      FSCROLLING = 1;
      break;
    case SB_PAGEUP: SCROLL_DOWN(view->nrows); break;
    case SB_PAGEDOWN: SCROLL_UP(view->nrows); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if (LINE* lp = THUMB_LINE(view, LOWORD(static_cast<uintptr_t>(lParam))); lp != view->linep) {
        view->linep = lp;
        view->flags |= WFHARD | WFSCROLL;
      }
      break;
    case SB_ENDSCROLL:
      NSCROLLSTEP = 1;
      FSCROLLING = 0;
      return 0;
  }
  FNEEDTOREFRAME = 1;
  return END_OF_INPUT();
}

void DOCUMENT_KEYUP() {
  // A key that scrolled the view is released: the next one scrolls by one line again, and the
  // status line catches up.
  if (!FSCROLLING) return;
  FSCROLLING = 0;
  NSCROLL = 1;
  if (HWNDSTATUS) InvalidateRect(HWNDSTATUS, nullptr, FALSE);
}
