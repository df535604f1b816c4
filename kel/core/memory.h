// The private heap of a buffer: its lines, texts, read chunks and undo records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kel/kel.h"

// Every allocation is aligned for any record carved from it.
constexpr uint32_t HEAPALIGN = alignof(std::max_align_t);
constexpr uint32_t HEAPMINBLOCK = 16384;  // data bytes of the smallest block

// For tests: how many more XALLOC calls succeed before every call fails; negative: no limit.
extern long NXALLOCLEFT;

// n bytes from b's heap, never moved while the buffer lives; null when no memory is left (no
// message: callers report with NOMEM). Fresh memory is zero-filled, reused memory is not.
void* XALLOC(BUFFER* b, uint32_t n);
// Gives back the n bytes at p. Any range inside the heap may be given back, also one that
// XALLOC did not hand out as such (a line's part of a read chunk).
void XFREE(BUFFER* b, void* p, uint32_t n);
// Releases every block of b's heap; every line, text and record of b goes with it. Gives 1.
int FREEPRIVATEHEAP(BUFFER* b);
