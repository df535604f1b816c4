// Cursor steps and column arithmetic that the typing code shares.
#pragma once
#include <cstdint>

#include "kel/kel.h"

namespace typing {

inline int ISBLANK(char ch) { return ch == ' ' || ch == '\t'; }
// A blank or tab at offset o of lp (the end of a line is neither).
inline uint32_t TABSIZE() { return CURBP->tabsize ? CURBP->tabsize : 1; }
inline int BLANKAT(const LINE* lp, uint32_t o) { return o < lp->used && ISBLANK(lp->text[o]); }

// The display column after the character at offset o of lp, which starts at column col: a tab
// goes to its stop, a wide character takes two cells, a combining mark none.
uint32_t ADVANCE(const LINE* lp, uint32_t o, uint32_t col);
// The display column of offset o of lp.
uint32_t COLUMNOF(const LINE* lp, uint32_t o);
// The first offset of lp whose column is at least goal, or the line's end; *col takes its
// column. Stops as soon as goal is reached, so it costs no more than the goal's width.
uint32_t OFFSETAT(const LINE* lp, uint32_t goal, uint32_t* col);

// One position back or forward across line ends, as the cursor moves do (a crossed line end
// asks for a reframe); 0 at the buffer's start or end.
int STEP_LEFT();
int STEP_RIGHT();
// With a block marked: the cursor goes to its start and the block is dropped.
void TO_BLOCK_START();
// The cursor goes to offset 0 of the first line of the paragraph at (or, from an empty line,
// before) the cursor. A paragraph ends at an empty line; a line of blanks is not empty.
void TO_PARAGRAPH_START();
// Refuses a change of a read-only buffer with a beep: gives 1 when refused.
int REFUSED();

}  // namespace typing
