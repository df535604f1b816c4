// The one-line status message and the window that shows it.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win.h"

// The status line window, 0 while there is none (it exists with the document windows).
extern HWND HWNDSTATUS;

// The message: empty when none, else a blank followed by at most 126 characters. Kept by the
// display module, which shows it through HWNDSTATUS.
extern std::string SZSTATUS;

// The command number (NCOMMAND) after the input during which the message was set: it shows
// until the next input has been handled as well.
extern int32_t NSTATUSSHOWN;

void STATUS_OUT(const char* text, int now);  // now: show it at once, not at the next update
void STATUS_CLEAR();
