// The status line window: the message of the moment, shown once, or else the cursor's line and
// column, the buffer's state and the editing modes.
#include "kel/editing/macro.h"
#include "kel/options/status.h"

#include <algorithm>
#include <cstring>

#include "kel/core/init.h"
#include "kel/core/line_numbers.h"
#include "kel/core/startup.h"
#include "kel/core/typing.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/search/replace.h"


std::string STATUS_TEXT(const STATUSSTATE& s, int width) {
  const std::string line = format(" Line %lu", static_cast<unsigned long>(s.line) + 1);
  const std::string col = format(" Col %lu", static_cast<unsigned long>(s.column) + 1);
  std::string t = line + col + (s.modified ? " modified" : "") + (s.readonly ? " read only" : "");
  // The modes 15 columns from the right edge, and never past the text's 128 characters.
  const size_t at = static_cast<size_t>(std::clamp(width - 15, 0, NSTATUSTEXT - 12));
  if (t.size() < at) {  // with a blank at least between the text and the modes
    t.resize(at, ' ');
    t += std::string(s.wrap ? "WRAP " : "     ") + (s.insert ? "    " : "OVR ") + (s.recording ? "REC" : "");
    t.resize(NSTATUSTEXT, ' ');
    return t;
  }
  // A line too narrow for that. The position comes first; the modes that are on close up at the
  // right edge, as many as fit whole (word wrap gives way first, overwrite last); the state
  // words fill what is left between, each whole or not at all.
  const size_t end = static_cast<size_t>(std::clamp(width, 0, NSTATUSTEXT));
  std::string head = line.size() > end ? std::string() : line;
  if (!head.empty() && head.size() + col.size() <= end) head += col;
  const bool on[] = {s.wrap, !s.insert, s.recording};
  const char* const names[] = {"WRAP", "OVR", "REC"};
  bool shown[3] = {};
  size_t used = 0;  // by the modes shown, each with the blank before it
  for (int m : {1, 2, 0})
    if (on[m] && head.size() + used + 1 + strlen(names[m]) <= end) {
      shown[m] = true;
      used += 1 + strlen(names[m]);
    }
  for (const char* word : {s.modified ? " modified" : "", s.readonly ? " read only" : ""}) {
    if (head.size() + strlen(word) + used > end) break;
    head += word;
  }
  t = head;
  t.resize(end - used, ' ');
  for (int m = 0; m < 3; ++m)
    if (shown[m]) t += std::string(" ") + names[m];
  t.resize(NSTATUSTEXT, ' ');
  return t;
}

LRESULT STATUSWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT r;
      GetClientRect(hwnd, &r);
      SetBkColor(dc, RGB(192, 192, 192));
      SetTextColor(dc, RGB(0, 0, 0));
      int end = 0;  // of the text, in cells
      if (CURWP && CURBP) {
        // A message is shown until the next input has been handled, then the position again.
        const bool fresh = NSTATUSSHOWN == NCOMMAND || NSTATUSSHOWN == static_cast<uint16_t>(NCOMMAND + 1);
        std::string text = fresh ? SZSTATUS : std::string();
        if (text.empty()) {
          STATUSSTATE s;
          s.line = LINENUMBER(CURBP, CURWP->dotp);
          s.column = WHATCOL(CURWP, CURWP->dotp, CURWP->doto);
          s.modified = (CURBP->flags & BF_MODIFIED) != 0;
          s.readonly = (CURBP->mode & MODE_READONLY) != 0;
          s.wrap = (CURBP->mode & MODE_WRAP) != 0;
          s.insert = INSERTMODE != 0;
          s.recording = RECORDING != 0;
          text = STATUS_TEXT(s, r.right);
        }
        TextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        end = LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
      }
      // The rest of the width, so that nothing of an earlier line stays past the text; the
      // text's own cells are written once, and only those that changed reach the screen.
      const HBRUSH grey = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
      if (end < r.right) {
        RECT rest{end, 0, r.right, std::min<LONG>(r.bottom, 1)};
        FillRect(dc, &rest, grey);
      }
      if (r.bottom > 1) {
        RECT below{0, 1, r.right, r.bottom};
        FillRect(dc, &below, grey);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      if (REPLACING && HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
      WINDOW_LIST();
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
