// To be replaced by the undo module: records nothing yet.
#include "kel/editing/undo.h"

void SAVEUNDOINFO(int, char*, unsigned long) {}

void RESETUNDO(BUFFER*) {}
