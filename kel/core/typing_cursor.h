// Blanks, tab stops and the margin column, as typing, indentation and word wrap see them.
#pragma once
#include <cstdint>

#include "kel/kel.h"

namespace typing {

inline int ISBLANK(char ch) { return ch == ' ' || ch == '\t'; }
// A blank or tab at offset o of lp (the end of a line is neither).
inline int BLANKAT(const LINE* lp, uint32_t o) { return o < lp->used && ISBLANK(lp->text[o]); }
// Columns per tab stop, as the display counts them.
inline uint32_t TABSIZE() { return CURBP->tabsize ? CURBP->tabsize : 8; }

// The first offset of lp whose column is at least goal, or the line's end; *col takes its
// column. Stops as soon as goal is reached, so it costs no more than the goal's width.
uint32_t OFFSETAT(const LINE* lp, uint32_t goal, uint32_t* col);
// Refuses a change of a read-only buffer with a beep: gives 1 when refused.
int REFUSED();

}  // namespace typing
