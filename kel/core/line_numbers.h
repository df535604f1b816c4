// Line numbers without walking the buffer. A split or a join does not renumber the lines after
// it: the buffer keeps a few runs of lines numbered together, each with the amount its numbers
// moved since (LINENUMBERS in kel/kel.h). A run that an edit cuts through is split in two; the
// runs behind the edit take its line count in their delta. A line in no run gets its number
// from the nearest line that has one, or from either end of the buffer (nlines is always
// exact), and the lines walked over become a run. So a number near the cursor costs the same
// at the middle of a large file as in a small one.
#pragma once
#include <cstdint>

#include "kel/kel.h"

// The exact number of lp, a line of bp.
uint32_t LINENUMBER(BUFFER* bp, const LINE* lp);

// The line numbered n, or the last line when bp has fewer; the walk starts from the first
// line, the last or near (a line of bp, or null), whichever is closest.
LINE* NUMBERED_LINE(BUFFER* bp, uint64_t n, const LINE* near);

// The last line of bp.
LINE* LASTLINE(BUFFER* bp);

// Counts the lines of bp afresh: nlines, and one run over all of them.
void NUMBER_ALL(BUFFER* bp);

// Forgets every run and the last line (the heap that held the lines is gone).
void NUMBERS_CLEAR(BUFFER* bp);
// The lines a reader made, numbered 0 to n - 1 with the stamp NUMBERS_READSTAMP; last is the
// last of them.
constexpr uint32_t NUMBERS_READSTAMP = 1;
void NUMBERS_READ(BUFFER* bp, uint32_t n, LINE* last);

// The hooks of the primitives: before count new lines (in no run) are linked in after
// `after`, and before lp is unlinked. bp->nlines is the count before the change.
void NUMBERS_INSERTING(BUFFER* bp, const LINE* after, uint32_t count);
void NUMBERS_REMOVING(BUFFER* bp, const LINE* lp);
