// The one report of lack of memory.
#pragma once

// "Insufficient memory." in a message box; sets MEM_ERROR, which stops the opening of
// further files.
void NOMEM();
