// The chain of undo records of a buffer, shared by the store and the Undo command.
#pragma once
#include "kel/editing/undo.h"

// Takes the newest record off bp's chain, keeping the counts; null when there is none.
UNDORECORD* TAKE_NEWEST(BUFFER* bp);
// Gives a record taken off its chain back to bp's heap, with its text.
void FREE_RECORD(BUFFER* bp, UNDORECORD* r);
// Discards the newest record while it still waits for the change it announced.
void DROP_PENDING(BUFFER* bp);
