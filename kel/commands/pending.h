// Commands and state of modules not written yet. Each stand-in does nothing visible (the state
// reads as "nothing there") and goes when its module lands: the module's own definition then
// clashes with the one in pending.cpp at link time, which says which line to delete.
#pragma once
#include "kel/commands/bind.h"

// 1 when the operation is one of the command stand-ins of pending.cpp (it does nothing yet).
int IS_STANDIN(COMMANDPROC run);
