// The status line window, the stamp, the Current Buffer dialog and the window list.
#pragma once
#include <cstdint>
#include <string>

#include "kel/resources/dialog_status.h"
#include "kel/screen/display_status.h"
#include "platform/win.h"

// The current date and time as "mm-dd-yy h:mmam"; STAMP_TEXT of a time in seconds.
std::string GET_STAMP();
std::string STAMP_TEXT(int64_t seconds);

// The status line: the message, or the cursor's line and column (from 0), the buffer's state and
// the modes. A right click opens the window list.
LRESULT STATUSWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The status text for a line width in cells: 128 characters, the modes ("WRAP OVR REC") 15
// columns from the right edge and never past the 128th.
constexpr int NSTATUSTEXT = 128;
struct STATUSSTATE {
  uint32_t line = 0, column = 0;
  bool modified = false, readonly = false, wrap = false, insert = true, recording = false;
};
std::string STATUS_TEXT(const STATUSSTATE& s, int width);

// The save state of the current buffer: "Modified; " or "Not modified; ", then "new file" or
// "last saved mm-dd-yy h:mmam".
std::string STATUS_STRING();
// A date and time as the stamp writes it: "mm-dd-yy h:mmam", the year's last two digits.
std::string FORMAT_STAMP(int year, int month, int day, int hour, int minute);
void STAMP();         // "stamp": the date and time typed at the cursor
void FILE_STATUS();   // "current_buffer": dialog 12
void WINDOW_LIST();   // "window_list": dialog 29
BOOL WINDOWSTATUSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
constexpr int NSWITCH = 128;  // the views the window list shows at most
BOOL WINDOWLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
