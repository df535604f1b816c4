// What the MDI client shows in the frame: the list of children at the end of the Window menu,
// a maximised child's boxes in the menu bar and its title in the frame's caption.
#include <string>

#include "platform/menu/menu.h"
#include "platform/mdi/mdi_impl.h"

namespace platform::mdi {

namespace {

// "&1 title" for the first nine, then plain numbers; an '&' of the title is shown as it is.
std::string entry_text(size_t index, const std::string& title) {
  std::string t = (index < 9 ? "&" : "") + std::to_string(index + 1) + " ";
  for (char ch : title) {
    if (ch == '&') t += '&';
    t += ch;
  }
  return t;
}

std::string title_of(HWND h) {
  Wnd* w = wnd(h);
  return w ? w->text : "";
}

}  // namespace

void unlist(Client& c) {
  if (IsMenu(c.listed_in)) {
    for (size_t i = 0; i < c.listed; ++i)
      DeleteMenu(c.listed_in, static_cast<UINT>(c.first_id + i), MF_BYCOMMAND);
    int n = GetMenuItemCount(c.listed_in);
    if (c.separator && n > 0 && (GetMenuState(c.listed_in, static_cast<UINT>(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
      DeleteMenu(c.listed_in, static_cast<UINT>(n - 1), MF_BYPOSITION);
  }
  c.listed_in = 0;
  c.listed = 0;
  c.separator = false;
}

void refresh_list(Client& c) {
  unlist(c);
  if (!IsMenu(c.window_menu) || c.children.empty()) return;
  c.listed_in = c.window_menu;
  c.separator = AppendMenu(c.window_menu, MF_SEPARATOR, 0, nullptr) != FALSE;
  for (size_t i = 0; i < c.children.size(); ++i) {
    HWND h = c.children[i];
    UINT flags = MF_STRING | (h == c.active ? MF_CHECKED : MF_UNCHECKED);
    AppendMenu(c.window_menu, flags, static_cast<UINT>(c.first_id + i), entry_text(i, title_of(h)).c_str());
    ++c.listed;
  }
}

void add_bar_items(Client& c, HWND child) {
  HMENU bar = GetMenu(c.frame);
  if (!IsMenu(bar)) return;
  HMENU sys = GetSystemMenu(child, FALSE);
  if (!sys) return;
  InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_SYSMENU, sys, nullptr);
  AppendMenu(bar, MF_STRING | MF_SYSMENU, SC_RESTORE, nullptr);
  c.bar = bar;
  c.bar_sys = sys;
}

void remove_bar_items(Client& c) {
  HMENU bar = c.bar;
  c.bar = 0;
  if (!IsMenu(bar)) return;
  // The system box: the child's own menu goes back to it, never destroyed with the bar.
  int n = GetMenuItemCount(bar);
  for (int i = 0; i < n; ++i) {
    HMENU sub = GetSubMenu(bar, i);
    bool stale = !sub && GetMenuItemID(bar, i) == static_cast<UINT>(-1) && i == 0;
    if ((sub && sub == c.bar_sys) || stale) {
      RemoveMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
      break;
    }
  }
  for (int i = GetMenuItemCount(bar) - 1; i >= 0; --i) {
    UINT state = GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION);
    if (state != static_cast<UINT>(-1) && (state & MF_SYSMENU) && GetMenuItemID(bar, i) == SC_RESTORE) {
      DeleteMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
      break;
    }
  }
  c.bar_sys = 0;
}

void update_frame_text(Client& c) {
  std::string t = c.frame_text;
  if (c.maximized) t += " - [" + title_of(c.maximized) + "]";
  if (wnd(c.frame) && wnd(c.frame)->text != t)
    DefWindowProc(c.frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
  // The caption reaches only the terminal's title: the bar names the document too.
  std::string shown = c.maximized ? title_of(c.maximized) : "";
  if (Wnd* f = wnd(c.frame); f && f->bar_title != shown) {
    f->bar_title = shown;
    f->nc_dirty = true;
  }
}

LRESULT set_menus(Client& c, WPARAM refresh, HMENU frame_menu, HMENU window_menu) {
  HMENU old = GetMenu(c.frame);
  if (refresh) {
    refresh_list(c);
    return old;
  }
  HWND self = c.self;
  remove_bar_items(c);
  unlist(c);
  if (frame_menu) SetMenu(c.frame, frame_menu);
  Client* cc = client(self);
  if (!cc) return old;
  if (window_menu) cc->window_menu = window_menu;
  if (cc->maximized && !going(cc->maximized)) add_bar_items(*cc, cc->maximized);
  refresh_list(*cc);
  return old;
}

}  // namespace platform::mdi
