// The status line: its window and the one-line message it shows.
#pragma once
#include <string>

#include "platform/win.h"

// The status line window, 0 while there is none (it exists with the document windows).
extern HWND HWNDSTATUS;

// The message: empty when none, else a blank followed by at most 126 characters. Kept by the
// display module, which shows it through HWNDSTATUS.
extern std::string SZSTATUS;

void STATUS_OUT(const char* text, int now);  // now: show it at once, not at the next update
void STATUS_CLEAR();

// The status line window's procedure. Until the status line is written in full it shows the
// message alone.
LRESULT STATUSWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
