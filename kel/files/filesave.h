// Saving buffers. Stand-in until saving is written: every save is refused with a message, so
// that nothing is lost by a half-made save.
#pragma once
#include "kel/kel.h"

int SAVEBUFFER(BUFFER* b);  // 1 when saved
int SAVEFILE(HWND window);  // saves the buffer of the window's view; 1 when saved
int SAVEAS(HWND window);    // asks for a name and saves; 1 when saved
