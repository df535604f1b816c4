// Line numbers of the current buffer.
#pragma once
#include "kel/kel.h"

// Numbers the lines of CURBP from 0, sets its nlines and clears CURWP's WFRENUMBER.
void RENUMBER();
// The line numbered n of CURBP, or null when the buffer is shorter.
LINE* LINENUMBERTOLP(unsigned long n);
