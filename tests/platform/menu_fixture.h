// A headless frame with a menu bar, a log of what menus tell it, and the script helpers the
// menu and accelerator tests share.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/backend/headless.h"
#include "platform/win.h"

namespace menutest {

constexpr UINT kOpen = 101, kSave = 102, kWrap = 103, kPrint = 106, kExit = 108, kAbout = 109,
               kUndo = 200, kCut = 201, kCopy = 202;

//  &File: &Open...\tF3, &Save\tF2, -, Word &Wrap (checked), &Print (greyed), -, E&xit\tAlt+F4
//  &Edit: &Undo, Cu&t, &Copy
//  &Help: &About...
inline MenuData test_menu() {
  return MenuData{{
      {"&File",
       {{"&Open...\tF3", kOpen},
        {"&Save\tF2", kSave},
        {"", 0, MF_SEPARATOR},
        {"Word &Wrap", kWrap, MF_CHECKED},
        {"&Print", kPrint, MF_GRAYED},
        {"", 0, MF_SEPARATOR},
        {"E&xit\tAlt+F4", kExit}}},
      {"&Edit", {{"&Undo", kUndo}, {"Cu&t", kCut}, {"&Copy", kCopy}}},
      {"&Help", {{"&About...", kAbout}}},
  }};
}

using coretest::log;
using coretest::Logged;

// Called for each message a logging window gets, before the default handling.
inline std::function<void(HWND, UINT, WPARAM, LPARAM)>& on_message() {
  static std::function<void(HWND, UINT, WPARAM, LPARAM)> f;
  return f;
}

inline LRESULT LogProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_TIMER: log().push_back({h, m, wp, lp}); break;
  }
  if (on_message()) on_message()(h, m, wp, lp);
  return DefWindowProc(h, m, wp, lp);
}

// The colour a cell shows for a system colour.
inline uint32_t shown(int sys_colour) {
  COLORREF c = GetSysColor(sys_colour);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hb = &platform::use_headless(40, 12);
    log().clear();
    on_message() = nullptr;
    WNDCLASS wc;
    wc.lpfnWndProc = LogProc;
    wc.lpszClassName = "MenuLog";
    ASSERT_TRUE(RegisterClass(&wc));
    RegisterMenuResource(901, test_menu());
    bar = LoadMenu(0, 901);
    frame = CreateWindow("MenuLog", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                         CW_USEDEFAULT, 0, 0, bar, 0, nullptr);
    ASSERT_TRUE(frame);
    run();
  }
  void TearDown() override { on_message() = nullptr; }

  // Runs what is waiting, as the program's loop would, with accelerators when a table is given.
  // False when something still waited for input as the script ended.
  bool run(HACCEL accel = 0, HWND accel_window = 0) {
    try {
      platform::run_until_idle([&](MSG& m) {
        return accel && TranslateAccelerator(accel_window ? accel_window : frame, accel, &m);
      });
    } catch (const platform::ScriptExhausted&) {
      return false;
    }
    return true;
  }
  void keys(const std::vector<std::string>& names) { hb->keys(names); }

  std::vector<Logged> got(UINT msg, HWND h = 0) const {
    std::vector<Logged> out;
    for (const Logged& l : log())
      if (l.msg == msg && (!h || l.hwnd == h)) out.push_back(l);
    return out;
  }
  // The commands that arrived, as "C101" for WM_COMMAND 101 and "S61536" for WM_SYSCOMMAND.
  std::string commands() const {
    std::string out;
    for (const Logged& l : log()) {
      if (l.msg == WM_COMMAND) out += (out.empty() ? "" : " ") + std::string("C") + std::to_string(l.wp);
      if (l.msg == WM_SYSCOMMAND && (l.wp & 0xFFF0) != SC_KEYMENU && (l.wp & 0xFFF0) != SC_MOUSEMENU)
        out += (out.empty() ? "" : " ") + std::string("S") + std::to_string(l.wp);
    }
    return out;
  }

  // What the screen showed while the menu waited after `before`: a timer takes the picture,
  // then `after` goes on.
  struct Picture {
    std::vector<std::string> rows;
    std::vector<platform::Cell> cells;
    int width = 0;
    bool caret = false;  // the terminal's cursor shows
    const platform::Cell& at(int x, int y) const { return cells[static_cast<size_t>(y * width + x)]; }
  };
  Picture screen_while(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    Picture p;
    auto earlier = on_message();
    on_message() = [&, earlier](HWND h, UINT m, WPARAM wp, LPARAM lp) {
      if (earlier) earlier(h, m, wp, lp);
      if (m != WM_TIMER || h != frame) return;
      KillTimer(frame, 7);
      p.width = hb->width();
      p.caret = hb->cursor().visible;
      for (int y = 0; y < hb->height(); ++y) {
        p.rows.push_back(hb->row_text(y));
        for (int x = 0; x < hb->width(); ++x) p.cells.push_back(hb->cell(x, y));
      }
    };
    SetTimer(frame, 7, 1, nullptr);
    keys(before);
    hb->wait(5);
    keys(after);
    EXPECT_TRUE(run());
    on_message() = earlier;
    return p;
  }

  platform::HeadlessBackend* hb = nullptr;
  HMENU bar = 0;
  HWND frame = 0;
};

}  // namespace menutest
