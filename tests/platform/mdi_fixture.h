// A frame with an eight-item menu bar, its MDI client and document windows that log what they
// receive and what the menus looked like when they were destroyed.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/win.h"

namespace mditest {

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};

// What the program could see while a document's WM_DESTROY ran.
struct AtDestroy {
  HWND hwnd;
  int bar_items;
  std::vector<std::string> window_list;  // the entries after the Window menu's own items
  HWND active;
  bool active_zoomed;
  HWND focus;
  std::string frame_text;
};

struct World {
  HWND frame = 0, client = 0;
  HMENU bar = 0, window_menu = 0;
  std::vector<Logged> log;
  std::vector<AtDestroy> destroyed;
  // Lets a test answer a document's message itself (true: answered with result).
  std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> doc_hook;
};

inline World& world() {
  static World w;
  return w;
}

constexpr int kWindowMenuItems = 5;  // New Window, Cascade, Tile, separator, List...

inline std::vector<std::string> list_entries(HMENU m) {
  std::vector<std::string> out;
  int n = GetMenuItemCount(m);
  for (int i = kWindowMenuItems; i < n; ++i) {
    char buf[128] = {};
    UINT state = GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      out.push_back("-");
      continue;
    }
    GetMenuString(m, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
    std::string e = std::to_string(GetMenuItemID(m, i)) + " " + buf;
    if (state & MF_CHECKED) e += " *";
    out.push_back(e);
  }
  return out;
}

inline LRESULT FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  World& w = world();
  w.log.push_back({h, m, wp, lp});
  return DefFrameProc(h, w.client, m, wp, lp);
}

inline LRESULT DocProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  World& w = world();
  w.log.push_back({h, m, wp, lp});
  if (m == WM_DESTROY) {
    LRESULT a = SendMessage(w.client, WM_MDIGETACTIVE, 0, 0);
    char text[128] = {};
    GetWindowText(w.frame, text, sizeof text);
    w.destroyed.push_back({h, GetMenuItemCount(GetMenu(w.frame)), list_entries(w.window_menu),
                           LOWORD(static_cast<uintptr_t>(a)), HIWORD(static_cast<uintptr_t>(a)) != 0,
                           GetFocus(), text});
  }
  LRESULT r = 0;
  if (w.doc_hook && w.doc_hook(h, m, wp, lp, r)) return r;
  return DefMDIChildProc(h, m, wp, lp);
}

class Mdi : public ::testing::Test {
 public:
  void SetUp() override {
    hb = &platform::use_headless(80, 25);
    World& w = world();
    w = World{};
    WNDCLASS wc;
    wc.lpfnWndProc = FrameProc;
    wc.lpszClassName = "TestFrame";
    ASSERT_TRUE(RegisterClass(&wc));
    wc.lpfnWndProc = DocProc;
    wc.lpszClassName = "TestDoc";
    wc.hbrBackground = COLOR_WINDOW + 1;
    ASSERT_TRUE(RegisterClass(&wc));
    w.bar = make_bar(&w.window_menu);
    w.frame = CreateWindow("TestFrame", "App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 0, 0,
                           w.bar, 0, nullptr);
    ASSERT_TRUE(w.frame);
    CLIENTCREATESTRUCT ccs{w.window_menu, 300};
    RECT r;
    GetClientRect(w.frame, &r);
    w.client = CreateWindow("MDICLIENT", "", WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, r.right,
                            r.bottom, w.frame, static_cast<HMENU>(1), 0, &ccs);
    ASSERT_TRUE(w.client);
  }

  // A hook may hold what the test owns; the next test's reset must not call it.
  void TearDown() override { world().doc_hook = nullptr; }

  // File Edit Goto Search Macro Options Window Help; the Window menu is the seventh.
  static HMENU make_bar(HMENU* window_menu) {
    HMENU bar = CreateMenu();
    for (const char* name : {"&File", "&Edit", "&Goto", "&Search", "&Macro", "&Options", "&Window", "&Help"}) {
      HMENU sub = CreatePopupMenu();
      if (std::string(name) == "&Window") {
        AppendMenu(sub, MF_STRING, 182, "&New Window");
        AppendMenu(sub, MF_STRING, 139, "&Cascade");
        AppendMenu(sub, MF_STRING, 140, "&Tile");
        AppendMenu(sub, MF_SEPARATOR, 0, nullptr);
        AppendMenu(sub, MF_STRING, 186, "&List...");
        *window_menu = sub;
      } else {
        AppendMenu(sub, MF_STRING, 100, "&New");
      }
      AppendMenu(bar, MF_POPUP, sub, name);
    }
    return bar;
  }

  HWND doc(const char* title, DWORD style = 0, int x = CW_USEDEFAULT, int y = 0, int cx = CW_USEDEFAULT,
           int cy = 0) {
    MDICREATESTRUCT mcs;
    mcs.szClass = "TestDoc";
    mcs.szTitle = title;
    mcs.x = x;
    mcs.y = y;
    mcs.cx = cx;
    mcs.cy = cy;
    mcs.style = style;
    return static_cast<HWND>(SendMessage(client(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  }

  HWND client() const { return world().client; }
  HWND frame() const { return world().frame; }
  HWND active() const { return LOWORD(static_cast<uintptr_t>(SendMessage(client(), WM_MDIGETACTIVE, 0, 0))); }
  bool active_zoomed() const { return HIWORD(static_cast<uintptr_t>(SendMessage(client(), WM_MDIGETACTIVE, 0, 0))) != 0; }
  int bar_items() const { return GetMenuItemCount(GetMenu(frame())); }
  std::string frame_text() const {
    char t[128] = {};
    GetWindowText(frame(), t, sizeof t);
    return t;
  }
  // A child's place in the client's coordinates.
  RECT place(HWND h) const {
    RECT r;
    GetWindowRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(client(), &o);
    return {r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
  }
  // The messages of the given kinds, in order, as "name hwnd" strings for readable failures.
  std::vector<std::string> trace(const std::vector<std::pair<UINT, const char*>>& kinds) const {
    std::vector<std::string> out;
    for (const Logged& l : world().log)
      for (auto& [m, name] : kinds)
        if (l.msg == m) out.push_back(std::string(name) + " " + std::to_string(l.hwnd));
    return out;
  }
  void clear_log() { world().log.clear(); }
  void run() { platform::run_until_idle(); }

  platform::HeadlessBackend* hb = nullptr;
};

}  // namespace mditest
