// System menus: each window's own copy of the standard items, greyed by what the window can do.
#include "platform/menu/menu_impl.h"

namespace platform {

namespace {

// Makes a window's system menu when it is first asked for, keeps the handle in the window and
// greys items to suit the window's state. system_menu_of finds or makes the menu, and
// GetSystemMenu hands it to the program or discards it. Greying is a separate step, to be done
// before each showing, because the style bits it reads can change after the menu is made.
bool is_frame(const Wnd& w) { return !w.parent && !(w.style & (WS_CHILD | WS_POPUP)); }

HMENU make_standard(const Wnd& w) {
  HMENU h = new_menu(true);
  AppendMenu(h, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(h, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(h, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(h, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(h, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(h, MF_SEPARATOR, 0, nullptr);
  if (w.style & WS_CHILD) {
    AppendMenu(h, MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    AppendMenu(h, MF_SEPARATOR, 0, nullptr);
    AppendMenu(h, MF_STRING, SC_NEXTWINDOW, "&Next\tCtrl+F6");
  } else {
    AppendMenu(h, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  }
  return h;
}

}  // namespace

HMENU system_menu_of(HWND hwnd, bool create) {
  Wnd* w = wnd(hwnd);
  if (!w) return 0;
  // The stored handle counts only while menu() still finds it; a stale one is cleared below.
  if (w->sysmenu && menu(w->sysmenu)) return w->sysmenu;
  w->sysmenu = 0;
  if (!create) return 0;
  HMENU h = make_standard(*w);
  set_system_owner(h, hwnd);
  w->sysmenu = h;
  return h;
}

HWND system_menu_owner(HMENU h) {
  Menu* m = menu(h);
  return m ? m->sys_owner : 0;
}

void grey_system_menu(HWND hwnd, HMENU h) {
  Wnd* w = wnd(hwnd);
  if (!w) return;
  // The frame fills the screen and a terminal has nowhere to put an icon: it can only close.
  bool frame = is_frame(*w);
  // A maximised child, for example, gets Restore but not Move, Size or Maximize.
  bool zoomed = w->style & WS_MAXIMIZE;
  auto set = [&](UINT id, bool on) { EnableMenuItem(h, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, !frame && zoomed);
  set(SC_MOVE, !frame && !zoomed);
  set(SC_SIZE, !frame && !zoomed && (w->style & WS_THICKFRAME));
  set(SC_MINIMIZE, false);
  set(SC_MAXIMIZE, !frame && !zoomed && (w->style & WS_MAXIMIZEBOX));
  set(SC_CLOSE, !(w->cls->style & CS_NOCLOSE));
}

}  // namespace platform

using namespace platform;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!wnd(hwnd)) return 0;
  if (revert) {
    // Revert only discards; the next call without it makes the standard items again.
    if (HMENU old = system_menu_of(hwnd, false)) DestroyMenu(old);
    wnd(hwnd)->sysmenu = 0;
    return 0;
  }
  return system_menu_of(hwnd, true);
}
