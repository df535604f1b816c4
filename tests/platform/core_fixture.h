// A headless window system and a window class that logs what it receives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/win.h"

namespace coretest {

// One message as LogProc received it, whether it was sent or dispatched from the queue.
struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// A static inside an inline function, so every source file that includes this header shares one
// log. It grows until it is cleared: SetUp does that for each test, and tests do it again to drop
// the messages of their own setup.
inline std::vector<Logged>& log() {
  static std::vector<Logged> l;
  return l;
}

// What a logging window paints: its whole client area filled with this character.
inline char& fill_char(HWND h) {
  // Indexed by the window handle itself, so handles must stay below 0x10000. Entries start at 0,
  // which makes LogProc paint nothing.
  static char chars[0x10000];
  return chars[h];
}

inline LRESULT LogProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Logged before it is handled, so messages sent while handling this one come after it in the
  // log.
  log().push_back({h, m, wp, lp});
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    // Called even when there is nothing to fill, because BeginPaint is what validates the window;
    // without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(h, &ps);
    if (char c = fill_char(h)) {
      RECT r;
      GetClientRect(h, &r);
      // The fill is one byte and one cell wide, so the client width serves both as the row's
      // length and as TextOut's byte count.
      std::string row(static_cast<size_t>(r.right), c);
      for (int y = 0; y < r.bottom; ++y) TextOut(dc, 0, y, row.c_str(), r.right);
    }
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

// Base of the tests: a screen of 40 by 12 cells, an empty log, and two window classes that both
// use LogProc.
class Core : public ::testing::Test {
 protected:
  void SetUp() override {
    hb = &platform::use_headless(40, 12);
    log().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "Log";
    wc.cbWndExtra = 8;
    ASSERT_TRUE(RegisterClass(&wc));
    // The same structure is registered again, so "LogDbl" differs from "Log" only in its name and
    // in asking for double clicks.
    wc.lpszClassName = "LogDbl";
    wc.style = CS_DBLCLKS;
    ASSERT_TRUE(RegisterClass(&wc));
  }
  HWND frame(const char* title = "Frame") {
    return CreateWindow("Log", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                        CW_USEDEFAULT, 0, 0, 0, 0, nullptr);
  }
  HWND child(HWND parent, int x, int y, int w, int h, DWORD style = 0, const char* cls = "Log",
             UINT id = 1) {
    // For a child window the menu argument carries its id, hence the cast.
    return CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, static_cast<HMENU>(id), 0,
                        nullptr);
  }
  // The messages of one kind (or all) that reached a window, in order.
  std::vector<Logged> got(HWND h, UINT msg) {
    // Copies of the entries, so the result stays usable after the log is cleared.
    std::vector<Logged> out;
    for (auto& l : log())
      if (l.hwnd == h && l.msg == msg) out.push_back(l);
    return out;
  }
  std::vector<UINT> sequence(HWND h, const std::vector<UINT>& of_interest) {
    // Keeps only the listed messages, so a test can check their order without naming everything
    // else that arrives. A window of 0 takes in all windows.
    std::vector<UINT> out;
    for (auto& l : log())
      if ((h == 0 || l.hwnd == h) &&
          std::find(of_interest.begin(), of_interest.end(), l.msg) != of_interest.end())
        out.push_back(l.msg);
    return out;
  }
  void run() { platform::run_until_idle(); }
  platform::HeadlessBackend* hb = nullptr;
};

}  // namespace coretest
