// The margin column and the refusal of read-only buffers, for typing and word wrap.
#include "kel/core/typing_cursor.h"

#include "kel/screen/display.h"

namespace typing {

uint32_t OFFSETAT(const LINE* lp, uint32_t goal, uint32_t* col) {
  uint32_t i = 0, c = 0;
  while (c < goal && i < lp->used) c = NEXTCOLUMN(c, lp, &i, TABSIZE());
  *col = c;
  return i;
}

int REFUSED() {
  if (!(CURBP->mode & MODE_READONLY)) return 0;
  MessageBeep(0);
  return 1;
}

}  // namespace typing
