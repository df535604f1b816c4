// Blocks: the anchor, the normalised block, and the removal of lines and blocks.
#pragma once
#include "kel/kel.h"

void UNMARK();        // drops the current view's block
void DELETE_BLOCK();  // deletes the current view's marked block
// Unlinks a line of CURBP and frees it. Positions on it move to the start of the next line,
// or to the end of the previous one when it is the last; the only line is never freed.
void LFREE(LINE* lp);
