// Message boxes.
#pragma once
#include "platform/types.h"

// Shows a message box owned by owner and returns the id of the button chosen (IDOK, IDYES …).
// In the headless backend every box is recorded and answered from the script.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
