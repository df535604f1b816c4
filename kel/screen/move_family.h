// What the movement commands share: the two families and the cursor's row.
#pragma once
#include "kel/kel.h"

namespace move {

// A plain move records the cursor for undo and drops the block; a select move records it and
// drops the anchor unless a block is marked, so that select moves grow one block.
void PLAIN();
void SELECT();
// After a select move from line `before`: the cursor row repaints when the cursor stayed on
// its line, the whole view when it left it.
void SELECTED(const LINE* before);
// A select move made by step().
template <class F>
void SELECT_BY(F step) {
  SELECT();
  const LINE* before = CURWP->dotp;
  step();
  SELECTED(before);
}
// With a block marked: the cursor to its start (or end), the block dropped.
void TO_BLOCK_EDGE(bool start);

// The cursor's row in its view, or -1 when the cursor line is out of view.
long CURSORROW();
// lp moved forward by up to n lines, stopping at the last line.
LINE* FORWARDS(LINE* lp, long n);
// lp moved back by up to n lines, stopping at the first line.
LINE* BACKWARDS(LINE* lp, long n);
// The cursor to the end of the buffer's last line.
void TO_END_OF_BUFFER();

}  // namespace move
