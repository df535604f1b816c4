// The status line: its window and the one-line message it shows.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win.h"

// The status line window, 0 while there is none (it exists with the document windows).
extern HWND HWNDSTATUS;

// The message: empty when none, else a blank followed by at most 126 characters. Kept by the
// display module, which shows it through HWNDSTATUS.
extern std::string SZSTATUS;

// The current date and time as "mm-dd-yy h:mmam"; STAMP_TEXT of a time in seconds.
std::string GET_STAMP();
std::string STAMP_TEXT(int64_t seconds);

void STATUS_OUT(const char* text, int now);  // now: show it at once, not at the next update
void STATUS_CLEAR();

// The status line window's procedure. Until the status line is written in full it shows the
// message alone.
LRESULT STATUSWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
