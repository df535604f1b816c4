// Line layout and painting of the views; for now, the line numbers.
#include "kel/screen/display.h"

void RENUMBER() {
  if (!CURBP) return;
  uint32_t n = 0;
  for (LINE* lp = CURBP->firstp; lp; lp = lp->nextp) lp->number = n++;
  CURBP->nlines = n;
  if (CURWP) CURWP->flags &= static_cast<uint16_t>(~WFRENUMBER);
}

LINE* LINENUMBERTOLP(unsigned long n) {
  LINE* lp = CURBP ? CURBP->firstp : nullptr;
  while (lp && n--) lp = lp->nextp;
  return lp;
}
