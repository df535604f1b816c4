// The top line of a view and the cursor's place in it: reframing, centring, the cursor's row
// and column with sideways scrolling.
#include <algorithm>

#include "kel/core/line_numbers.h"
#include "kel/screen/display.h"

int CURSOR_VISIBLE = 0;
int FNEEDTOREFRAME = 0;

namespace {

constexpr uint32_t NHSCROLL = 16;  // columns of one sideways step

uint32_t NUMBER(const Window* wp, const LINE* lp) { return LINENUMBER(wp->bp, lp); }

// The line n lines above lp, or the first line.
LINE* BACKWARDS(LINE* lp, long n) {
  while (n-- > 0 && lp->prevp) lp = lp->prevp;
  return lp;
}

void SETTOP(Window* wp, LINE* lp) {
  wp->linep = lp;
  wp->flags |= WFREFRAME | WFHARD | WFSCROLL;
}

}  // namespace

void REFRAME() {
  FNEEDTOREFRAME = 0;
  Window* wp = CURWP;
  if (!wp || !wp->dotp) return;
  uint32_t cur = NUMBER(wp, wp->dotp);
  if (wp->linep) {
    uint32_t top = NUMBER(wp, wp->linep);
    if (top <= cur && cur - top < wp->nrows) return;
  }
  long rows = wp->nrows;
  long n = wp->force > 0 ? std::min<long>(wp->force - 1, rows - 1)
           : wp->force < 0 ? rows + wp->force
                           : rows / 2;
  SETTOP(wp, BACKWARDS(wp->dotp, std::max<long>(n, 0)));
  wp->force = 0;
}

void Window::TOCENTER() {
  if (!dotp) return;
  SETTOP(this, BACKWARDS(dotp, nrows / 2));
}

void TO_CENTER() {
  if (CURWP) CURWP->TOCENTER();
}

void TO_TOP() {
  if (CURWP && CURWP->dotp) SETTOP(CURWP, CURWP->dotp);
}

void TO_BOTTOM() {
  if (CURWP && CURWP->dotp) SETTOP(CURWP, BACKWARDS(CURWP->dotp, CURWP->nrows - 1L));
}

void UPDPOS() {
  Window* wp = CURWP;
  if (!wp || !wp->dotp || !wp->linep) return;
  uint32_t top = NUMBER(wp, wp->linep), cur = NUMBER(wp, wp->dotp);
  if (cur < top || cur - top >= wp->nrows) {
    CURSOR_VISIBLE = 0;
    // The column XFINDGOAL left is for this cursor only; the next update measures again.
    FNOXUPDATE = 0;
    return;
  }
  CURSOR_VISIBLE = 1;
  wp->row = static_cast<uint16_t>(cur - top);
  uint64_t c = FNOXUPDATE ? wp->col : WHATCOL(wp, wp->dotp, wp->doto);
  FNOXUPDATE = 0;
  // A view narrower than the step scrolls by its width, so that the cursor stays in view.
  uint64_t n = std::max<uint64_t>(wp->ncols, 1), step = std::min<uint64_t>(NHSCROLL, n);
  uint64_t l = wp->leftcol;
  if (l <= c && c < l + n) {
    wp->col = static_cast<uint32_t>(c - l);
    return;
  }
  l = c >= n ? (c - n + step) / step * step : 0;
  wp->leftcol = static_cast<uint32_t>(l);
  wp->col = static_cast<uint32_t>(c - l);
  wp->flags |= WFHARD;
}
