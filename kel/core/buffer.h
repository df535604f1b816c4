// Making and discarding buffers.
#pragma once
#include "kel/kel.h"

// A new, empty buffer (no lines yet) at the end of the buffer list, with the settings' tab
// size, margin and modes; null when no memory is left (no message).
BUFFER* BFIND();
// Closes the buffer's lock, takes it out of the list and frees it with its whole heap.
void BDISCARD(BUFFER* b);
