// The undo store of each buffer.
#pragma once
#include "kel/kel.h"

// Writes an undo record of the given kind for the current view; the record takes over text.
void SAVEUNDOINFO(int kind, char* text, unsigned long count);
void RESETUNDO(BUFFER* bp);  // discards every record of bp
