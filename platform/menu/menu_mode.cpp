// Menu mode's state: what is selected and open along the bar and in its popups, and what
// choosing an item does. The owner hears of each step as it happens.
#include <algorithm>

#include "platform/menu/menu_mode.h"

namespace platform::menumode {

namespace {

// Moves the highlight, opens and closes popups and records the choice, all on the Mode record that
// the loop owns. Positions along the bar form a ring: the owner's system menu if it has one, then
// the selectable bar items. Open popups form a stack in levels, the deepest at the back. Selecting
// an item sends WM_MENUSELECT, and opening a popup sends WM_INITMENUPOPUP before its window
// exists. Those handlers may destroy menus or the owner itself, so menu handles are looked up
// afresh and callers check done before going on.
int step_ring(Mode& mo, int from, int dir) {
  std::vector<int> r = ring(mo);
  if (r.empty()) return kNone;
  auto it = std::find(r.begin(), r.end(), from);
  if (it == r.end()) return r.front();
  int n = static_cast<int>(r.size());
  int i = static_cast<int>(it - r.begin());
  return r[static_cast<size_t>(((i + dir) % n + n) % n)];
}

// The window whose system menu the bar holds (a maximised child's), else the owner.
HWND restore_target(Mode& mo) {
  if (Menu* m = bar_menu(mo))
    for (const MenuItem& it : m->items)
      if (is_system_box(it))
        if (HWND o = system_menu_owner(it.popup)) return o;
  return mo.owner;
}

// A null item stands for the owner's own system menu, reported as a popup with its handle in
// wParam. A checked command with id 101 gives wParam 101 and flags 0x0008 | 0x0080 = 0x0088; an
// item in a system menu adds 0x2000 through extra.
void notify_select(Mode& mo, HMENU in, const MenuItem* it, UINT extra) {
  WPARAM wp = it ? ((it->flags & MF_POPUP) ? it->popup : it->id) : in;
  UINT flags = (it ? it->flags & kItemFlags : MF_POPUP) | MF_HILITE | extra;
  SendMessage(mo.owner, WM_MENUSELECT, wp, MAKELONG(flags, in));
  if (!IsWindow(mo.owner)) mo.done = true;
}

// Opens popup h below or beside the place given, after the program has had its say.
void open_popup(Mode& mo, HMENU h, HWND sys_owner, int index, POINT at, bool keyboard) {
  if (!menu(h)) return;
  // Greyed before the message goes out, so the program's handler has the last word on the items'
  // state.
  if (sys_owner) grey_system_menu(sys_owner, h);
  SendMessage(mo.owner, WM_INITMENUPOPUP, h, MAKELONG(static_cast<unsigned>(index), sys_owner ? 1 : 0));
  if (!IsWindow(mo.owner)) {
    mo.done = true;
    return;
  }
  // The handler may have destroyed this very menu.
  if (!menu(h)) return;
  HWND w = create_popup_window(mo.owner, h, at);
  if (!w) return;
  mo.levels.push_back({h, -1, w, sys_owner});
  // From now on move_bar opens the popup of each item it comes to, until Escape returns to the
  // bar.
  mo.dropped = true;
  // Opened by mouse, a popup starts with no highlight.
  if (keyboard) select_in_level(mo, mo.levels.size() - 1, first_selectable(h, 0, 1));
}

}  // namespace

Menu* bar_menu(Mode& mo) { return menu(mo.bar); }

// The pointer leads into the menu's vector of items, so it must not be kept across a message that
// lets the program change the menu.
MenuItem* bar_item(Mode& mo, int pos) {
  Menu* m = bar_menu(mo);
  return m && pos >= 0 && pos < static_cast<int>(m->items.size()) ? &m->items[static_cast<size_t>(pos)] : nullptr;
}

bool has_own_system_menu(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_SYSMENU);
}

std::vector<int> ring(Mode& mo) {
  std::vector<int> r;
  if (has_own_system_menu(mo.owner)) r.push_back(kSys);
  if (Menu* m = bar_menu(mo))
    for (size_t i = 0; i < m->items.size(); ++i)
      if (is_selectable(m->items[i])) r.push_back(static_cast<int>(i));
  return r;
}

// The first match wins, unlike in a popup, where repeated presses step through them. An item
// without a mnemonic holds 0, so a c of 0 is turned away before it could match one.
int bar_mnemonic(Mode& mo, char32_t c) {
  Menu* m = bar_menu(mo);
  if (!m || !c) return kNone;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (is_selectable(m->items[i]) && split_item_text(m->items[i].text).mnemonic == fold_char(c))
      return static_cast<int>(i);
  return kNone;
}

// Searches from `from` in steps of dir, wrapping at both ends. With 5 items, from 5 going up
// starts at 0, and from -1 going down starts at 4. Gives -1 when the menu is gone, empty or all
// separators.
int first_selectable(HMENU h, int from, int dir) {
  Menu* m = menu(h);
  if (!m || m->items.empty()) return -1;
  int n = static_cast<int>(m->items.size());
  for (int k = 0; k < n; ++k) {
    int i = ((from + dir * k) % n + n) % n;
    if (is_selectable(m->items[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

void close_levels(Mode& mo, size_t keep) {
  while (mo.levels.size() > keep) {
    HWND w = mo.levels.back().window;
    // Taken off the stack first, so that code run by the window's destruction finds no level for
    // it.
    mo.levels.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
}

void select_in_level(Mode& mo, size_t li, int sel) {
  Level& lv = mo.levels[li];
  lv.sel = sel;
  Menu* m = menu(lv.menu);
  // A selection of -1 clears the highlight without telling the owner.
  if (m && sel >= 0 && sel < static_cast<int>(m->items.size()))
    notify_select(mo, lv.menu, &m->items[static_cast<size_t>(sel)], lv.sys_owner ? MF_SYSMENU : 0);
}

void select_bar(Mode& mo, int pos) {
  mo.bar_sel = pos;
  if (Wnd* w = wnd(mo.owner)) w->nc_dirty = true;
  if (pos == kSys) {
    HMENU s = system_menu_of(mo.owner, true);
    notify_select(mo, s, nullptr, MF_SYSMENU);
  } else if (MenuItem* it = bar_item(mo, pos)) {
    notify_select(mo, mo.bar, it, 0);
  }
}

void move_bar(Mode& mo, int dir) {
  // The ring wraps: with the system menu and items 0 and 2, right from 2 reaches the system menu
  // and left from there reaches 2. A position no longer in the ring starts again at its front.
  select_bar(mo, step_ring(mo, mo.bar_sel, dir));
  // A plain command on the bar opens nothing but leaves dropped set, so the next popup item along
  // opens again.
  if (mo.dropped && !mo.done) open_at_bar(mo, true);
  else close_levels(mo, 0);
}

void open_at_bar(Mode& mo, bool keyboard) {
  close_levels(mo, 0);
  Wnd* w = wnd(mo.owner);
  if (!w) return;
  POINT o = window_origin_on_screen(*w);
  if (mo.bar_sel == kSys) {
    NcLayout l = nc_layout(*w);
    // In a framed window the popup starts one cell inside the corner: a window at (10, 5) gives
    // (11, 6). Without a frame it starts at the left edge, a row lower when there is a bar.
    POINT at = l.framed ? POINT{o.x + 1, o.y + 1} : POINT{o.x, o.y + (mo.bar ? 1 : 0)};
    open_popup(mo, system_menu_of(mo.owner, true), mo.owner, 0, at, keyboard);
    return;
  }
  MenuItem* it = bar_item(mo, mo.bar_sel);
  // Greyed popups and plain commands stay highlighted on the bar with nothing open below.
  if (!it || !(it->flags & MF_POPUP) || !is_enabled(*it)) return;
  std::vector<BarSlot> slots = bar_layout(mo.bar, w->width());
  // In a window at column 10, an item whose slot starts at 6 opens its popup at column 16.
  int x = slots[static_cast<size_t>(mo.bar_sel)].x0;
  open_popup(mo, it->popup, system_menu_owner(it->popup), mo.bar_sel, {o.x + x, o.y + 1}, keyboard);
}

void open_cascade(Mode& mo, bool keyboard) {
  Level& lv = mo.levels.back();
  Menu* m = menu(lv.menu);
  if (!m || lv.sel < 0 || lv.sel >= static_cast<int>(m->items.size())) return;
  const MenuItem& it = m->items[static_cast<size_t>(lv.sel)];
  RECT r;
  GetWindowRect(lv.window, &r);
  int width = popup_layout(it.popup).width;
  // Goes to the right if it fits, else to the left. On a desktop 80 wide, a popup spanning 50 to
  // 70 with a submenu of width 15 would reach 85, so the submenu starts at 35.
  int x = r.right + width > desktop().width() ? std::max(r.left - width, 0) : r.right;
  // Its first item beside the one that opens it.
  int row = std::max(popup_item_row(lv.window, lv.sel), 1);
  // Arguments go by value, as open_popup adds a level and may move the one lv refers to; lv must
  // not be used afterwards.
  open_popup(mo, it.popup, system_menu_owner(it.popup), lv.sel, {x, r.top + row - 1}, keyboard);
}

void choose_command(Mode& mo, UINT msg, HWND target, WPARAM id) {
  mo.msg = msg;
  mo.target = target;
  mo.id = id;
  mo.done = true;
}

// The item at `sel` of the top popup is chosen: a command ends menu mode, a submenu opens.
void choose_in_top(Mode& mo, bool keyboard) {
  Level& lv = mo.levels.back();
  Menu* m = menu(lv.menu);
  if (!m || lv.sel < 0 || lv.sel >= static_cast<int>(m->items.size())) return;
  const MenuItem& it = m->items[static_cast<size_t>(lv.sel)];
  if (!is_enabled(it)) return;  // greyed items may be highlighted, never chosen
  if (it.flags & MF_POPUP) {
    open_cascade(mo, keyboard);
    return;
  }
  // The level remembers whose system menu it shows, which may be a maximised child's, so the
  // command goes to that window and not to the owner of the bar.
  if (lv.sys_owner) choose_command(mo, WM_SYSCOMMAND, lv.sys_owner, it.id);
  else choose_command(mo, WM_COMMAND, mo.owner, it.id);
}

// The bar item at the selection is chosen: a popup opens, a command ends menu mode.
void choose_on_bar(Mode& mo, bool keyboard) {
  // The system menu is no item of the bar, so bar_item below would find nothing for it.
  if (mo.bar_sel == kSys) {
    open_at_bar(mo, keyboard);
    return;
  }
  MenuItem* it = bar_item(mo, mo.bar_sel);
  if (!it || !is_enabled(*it)) return;
  if (it->flags & MF_POPUP) open_at_bar(mo, keyboard);
  else if (is_restore_box(*it)) choose_command(mo, WM_SYSCOMMAND, restore_target(mo), it->id);
  else choose_command(mo, WM_COMMAND, mo.owner, it->id);
}

}  // namespace platform::menumode
