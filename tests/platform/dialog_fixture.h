// A frame to own the dialogs, small makers of template items, and a dialog procedure that
// logs the commands it hears and ends the dialog on the buttons that should end it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/win.h"

namespace dlgtest {

struct Command {
  int id;
  WORD code;
  HWND from;
};

// What the test dialog procedure does and what it saw.
struct Probe {
  std::function<void(HWND)> on_init;
  BOOL init_result = TRUE;
  std::vector<int> ending_ids{IDOK, IDCANCEL};
  std::function<void(HWND)> on_end;  // runs before a button ends the dialog
  std::vector<Command> commands;
  int focus_at_end = 0;  // id of the control with the focus when the dialog ended
  HWND dialog = 0;
};

inline Probe& probe() {
  static Probe p;
  return p;
}

inline BOOL TestDlgProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Probe& p = probe();
  switch (m) {
    case WM_INITDIALOG:
      p.dialog = h;
      if (p.on_init) p.on_init(h);
      return p.init_result;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      WORD code = HIWORD(static_cast<uintptr_t>(lp));
      p.commands.push_back({id, code, static_cast<HWND>(LOWORD(static_cast<uintptr_t>(lp)))});
      bool ends = std::find(p.ending_ids.begin(), p.ending_ids.end(), id) != p.ending_ids.end();
      if (code == BN_CLICKED && ends) {
        p.focus_at_end = GetDlgCtrlID(GetFocus());
        if (p.on_end) p.on_end(h);
        EndDialog(h, id);
      }
      return TRUE;
    }
  }
  return FALSE;
}

constexpr DWORD kShown = WS_VISIBLE;

inline DialogItem text(const char* t, int id, int x, int y, int w, DWORD style = SS_LEFT) {
  return {"static", t, id, kShown | style, x, y, w, 1};
}
inline DialogItem edit(int id, int x, int y, int w, DWORD style = WS_TABSTOP | ES_AUTOHSCROLL) {
  return {"edit", "", id, kShown | style, x, y, w, 1};
}
inline DialogItem button(const char* t, int id, int x, int y, int w, DWORD style = BS_PUSHBUTTON | WS_TABSTOP) {
  return {"button", t, id, kShown | style, x, y, w, 1};
}
inline DialogItem list(int id, int x, int y, int w, int h, DWORD style = WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY) {
  return {"listbox", "", id, kShown | style, x, y, w, h};
}
inline DialogItem combo(int id, int x, int y, int w, int h, DWORD style = WS_TABSTOP | CBS_DROPDOWN) {
  return {"combobox", "", id, kShown | style, x, y, w, h};
}

inline DialogTemplate dialog(const char* caption, int cx, int cy, std::vector<DialogItem> items) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.x = 4;
  t.y = 2;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  t.items = std::move(items);
  return t;
}

// The frame logs what tells of being disabled.
inline std::vector<BOOL>& enable_log() {
  static std::vector<BOOL> l;
  return l;
}

inline LRESULT FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ENABLE) enable_log().push_back(static_cast<BOOL>(wp));
  return DefWindowProc(h, m, wp, lp);
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hb = &platform::use_headless(80, 25);
    probe() = Probe{};
    enable_log().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "TestFrame";
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    ASSERT_TRUE(RegisterClass(&wc));
    frame = CreateWindow("TestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, 0,
                         CW_USEDEFAULT, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(frame);
  }
  int run(const DialogTemplate& t) { return DialogBoxIndirectParam(0, &t, frame, TestDlgProc, 0); }
  // A modeless dialog, shown; pump() runs the script through it as a program's loop would.
  HWND modeless(DialogTemplate t) {
    t.style |= WS_VISIBLE;
    modeless_dlg = CreateDialogIndirect(0, &t, frame, TestDlgProc);
    return modeless_dlg;
  }
  void pump() {
    platform::run_until_idle([&](MSG& m) { return IsWindow(modeless_dlg) && IsDialogMessage(modeless_dlg, &m); });
  }
  // Commands of one control with one notification code.
  int heard(int id, WORD code) const {
    const auto& c = probe().commands;
    return static_cast<int>(std::count_if(c.begin(), c.end(), [&](const Command& x) { return x.id == id && x.code == code; }));
  }
  bool on_screen(const std::string& s) const { return hb->screen_text().find(s) != std::string::npos; }
  // The screen row that holds s, or "" when none does.
  std::string row_with(const std::string& s) const {
    for (int y = 0; y < 25; ++y)
      if (hb->row_text(y).find(s) != std::string::npos) return hb->row_text(y);
    return {};
  }

  platform::HeadlessBackend* hb = nullptr;
  HWND frame = 0;
  HWND modeless_dlg = 0;
};

}  // namespace dlgtest
