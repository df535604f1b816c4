// Menu mode: a modal loop of its own that walks the menu bar and its popups by keyboard and
// mouse, sends the owner what it must know, and posts the choice once the loop has ended.
//
// The bar positions form a ring: the window's own system menu (no cell of its own on the
// frame's bar, so Alt+Space is the way to it), then the bar's items; Left and Right walk it.
#include <algorithm>

#include "platform/menu_impl.h"

namespace platform {

namespace {

// Runs menu mode from start to posted choice. enter_menu_mode works out the bar position to start
// at, a Session takes the mouse capture, and run feeds keys and mouse messages to handlers that
// change one shared Mode. Its levels are a stack of open popups, each opened from the bar or from
// the popup below it. Messages sent to the owner run program code that may destroy windows or
// menus, so handles are looked up again and mo.done is tested after them. A choice is only
// recorded during the loop and posted when the session is over.
constexpr int kNone = -1;
// Negative like kNone, so bar_item gives null for both and they need tests of their own.
constexpr int kSys = -2;  // the bar position of the owner's own system menu

// One open popup. A sel of -1 means that nothing in it is highlighted.
struct Level {
  HMENU menu = 0;
  int sel = -1;
  HWND window = 0;
  HWND sys_owner = 0;  // the window whose system menu this popup is
};

// Lives on the stack of enter_menu_mode for one run of menu mode and outlasts the Session, so the
// choice can still be read after the popups are gone.
struct Mode {
  HWND owner = 0;
  HMENU bar = 0;
  int bar_sel = kNone;
  bool dropped = false;  // popups open as the bar selection moves
  std::vector<Level> levels;
  bool button_down = false;
  // Ends the loop at its next test; code that has just sent a message checks it before opening or
  // choosing anything.
  bool done = false;
  // The last press, for a double click on a system-menu box.
  int press_pos = kNone;
  POINT press_pt;
  uint32_t press_time = 0;
  // The choice.
  UINT msg = 0;
  // Has a meaning only when msg is not 0.
  WPARAM id = 0;
  HWND target = 0;
};

// Set only while a Session lives. It keeps a second menu mode from starting inside the first and
// lets bar_selection answer from outside.
Mode* g_mode = nullptr;

Menu* bar_menu(Mode& mo) { return menu(mo.bar); }

// The pointer leads into the menu's own item list, so fetch it again after any message that lets
// the program change the menu.
MenuItem* bar_item(Mode& mo, int pos) {
  Menu* m = bar_menu(mo);
  return m && pos >= 0 && pos < static_cast<int>(m->items.size()) ? &m->items[static_cast<size_t>(pos)] : nullptr;
}

bool has_own_system_menu(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_SYSMENU);
}

// Built anew at each step, so items the program adds, removes or greys meanwhile are taken into
// account.
std::vector<int> ring(Mode& mo) {
  std::vector<int> r;
  if (has_own_system_menu(mo.owner)) r.push_back(kSys);
  if (Menu* m = bar_menu(mo))
    for (size_t i = 0; i < m->items.size(); ++i)
      if (is_selectable(m->items[i])) r.push_back(static_cast<int>(i));
  return r;
}

int step_ring(Mode& mo, int from, int dir) {
  std::vector<int> r = ring(mo);
  if (r.empty()) return kNone;
  auto it = std::find(r.begin(), r.end(), from);
  // A position no longer in the ring restarts at its front, whichever the direction.
  if (it == r.end()) return r.front();
  int n = static_cast<int>(r.size());
  int i = static_cast<int>(it - r.begin());
  // Adding n before the second remainder keeps the index from going negative: in a ring of 3, one
  // step left from index 0 gives (-1 + 3) % 3 = 2, the last position.
  return r[static_cast<size_t>(((i + dir) % n + n) % n)];
}

// The bar item whose mnemonic is c, or kNone.
int bar_mnemonic(Mode& mo, char32_t c) {
  Menu* m = bar_menu(mo);
  if (!m || !c) return kNone;
  // The first match wins when two selectable items share a letter.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (is_selectable(m->items[i]) && split_item_text(m->items[i].text).mnemonic == fold_char(c))
      return static_cast<int>(i);
  return kNone;
}

// The window whose system menu the bar holds (a maximised child's), else the owner.
HWND restore_target(Mode& mo) {
  if (Menu* m = bar_menu(mo))
    for (const MenuItem& it : m->items)
      if (is_system_box(it))
        if (HWND o = system_menu_owner(it.popup)) return o;
  return mo.owner;
}

// Tells the owner what is highlighted. With no item the menu itself is reported, as a popup, which
// select_bar uses for the system menu.
void notify_select(Mode& mo, HMENU in, const MenuItem* it, UINT extra) {
  // An item with a submenu is named by the submenu's handle, a command by its id.
  WPARAM wp = it ? ((it->flags & MF_POPUP) ? it->popup : it->id) : in;
  UINT flags = (it ? it->flags & kItemFlags : MF_POPUP) | MF_HILITE | extra;
  SendMessage(mo.owner, WM_MENUSELECT, wp, MAKELONG(flags, in));
  // The owner may have destroyed itself while handling the message.
  if (!IsWindow(mo.owner)) mo.done = true;
}

// Closes popups from the top until keep are left; 0 closes them all. It leaves mo.dropped alone,
// so a caller that wants the bar to stop opening popups must clear that itself.
void close_levels(Mode& mo, size_t keep) {
  while (mo.levels.size() > keep) {
    HWND w = mo.levels.back().window;
    // Taken off the stack before its window is destroyed, so code run by the destruction finds no
    // level for a dying window.
    mo.levels.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
}

// Looks at each item once, starting at from and wrapping round, and gives -1 if none can be
// selected. From may lie just outside the list: with 5 items, -1 going backwards starts at 4, and
// 5 going forwards starts at 0.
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

// A sel of -1 clears the highlight and sends the owner nothing.
void select_in_level(Mode& mo, size_t li, int sel) {
  Level& lv = mo.levels[li];
  lv.sel = sel;
  Menu* m = menu(lv.menu);
  if (m && sel >= 0 && sel < static_cast<int>(m->items.size()))
    notify_select(mo, lv.menu, &m->items[static_cast<size_t>(sel)], lv.sys_owner ? MF_SYSMENU : 0);
}

// Opens popup h below or beside the place given, after the program has had its say.
void open_popup(Mode& mo, HMENU h, HWND sys_owner, int index, POINT at, bool keyboard) {
  if (!menu(h)) return;
  if (sys_owner) grey_system_menu(sys_owner, h);
  // Sent before the window is made, so that the popup is measured and placed with the items the
  // program has just put in or changed.
  SendMessage(mo.owner, WM_INITMENUPOPUP, h, MAKELONG(static_cast<unsigned>(index), sys_owner ? 1 : 0));
  if (!IsWindow(mo.owner)) {
    mo.done = true;
    return;
  }
  // The program may have destroyed this menu while handling the message.
  if (!menu(h)) return;
  HWND w = create_popup_window(mo.owner, h, at);
  if (!w) return;
  // Growing the vector can move its elements, so a Level reference taken before this call must not
  // be used after it.
  mo.levels.push_back({h, -1, w, sys_owner});
  mo.dropped = true;
  // The keyboard needs a highlight to start from; with the mouse none is set until the pointer is
  // over an item.
  if (keyboard) select_in_level(mo, mo.levels.size() - 1, first_selectable(h, 0, 1));
}

void open_at_bar(Mode& mo, bool keyboard) {
  // Whatever was open goes first, even if the selected position then turns out to have no popup to
  // open.
  close_levels(mo, 0);
  Wnd* w = wnd(mo.owner);
  if (!w) return;
  POINT o = window_origin_on_screen(*w);
  if (mo.bar_sel == kSys) {
    NcLayout l = nc_layout(*w);
    // In a framed window the popup starts one cell in and one down from the corner; without a
    // frame it starts at the left edge, under the bar if there is one.
    POINT at = l.framed ? POINT{o.x + 1, o.y + 1} : POINT{o.x, o.y + (mo.bar ? 1 : 0)};
    open_popup(mo, system_menu_of(mo.owner, true), mo.owner, 0, at, keyboard);
    return;
  }
  MenuItem* it = bar_item(mo, mo.bar_sel);
  // A command on the bar, or a greyed item, is only highlighted and opens nothing.
  if (!it || !(it->flags & MF_POPUP) || !is_enabled(*it)) return;
  std::vector<BarSlot> slots = bar_layout(mo.bar, w->width());
  int x = slots[static_cast<size_t>(mo.bar_sel)].x0;
  // The popup hangs under its item: with the window at column 10 and the slot starting at 6, it is
  // asked for at column 16, one row below the bar.
  open_popup(mo, it->popup, system_menu_owner(it->popup), mo.bar_sel, {o.x + x, o.y + 1}, keyboard);
}

void select_bar(Mode& mo, int pos) {
  mo.bar_sel = pos;
  // The bar is drawn with the window's non-client area, so a new selection shows only once that is
  // redrawn.
  if (Wnd* w = wnd(mo.owner)) w->nc_dirty = true;
  if (pos == kSys) {
    HMENU s = system_menu_of(mo.owner, true);
    notify_select(mo, s, nullptr, MF_SYSMENU);
  } else if (MenuItem* it = bar_item(mo, pos)) {
    notify_select(mo, mo.bar, it, 0);
  }
}

void move_bar(Mode& mo, int dir) {
  select_bar(mo, step_ring(mo, mo.bar_sel, dir));
  // Dropped stays true while passing a command that has no popup, so the next item along opens its
  // popup again.
  if (mo.dropped && !mo.done) open_at_bar(mo, true);
  else close_levels(mo, 0);
}

// Nothing is sent from here: the loop ends first, and enter_menu_mode posts the message once
// popups and capture are gone.
void choose_command(Mode& mo, UINT msg, HWND target, WPARAM id) {
  mo.msg = msg;
  mo.target = target;
  mo.id = id;
  mo.done = true;
}

// Opens the submenu of the highlighted item in the top popup. At least one popup must be open.
void open_cascade(Mode& mo, bool keyboard) {
  Level& lv = mo.levels.back();
  Menu* m = menu(lv.menu);
  if (!m || lv.sel < 0 || lv.sel >= static_cast<int>(m->items.size())) return;
  const MenuItem& it = m->items[static_cast<size_t>(lv.sel)];
  RECT r;
  GetWindowRect(lv.window, &r);
  int width = popup_layout(it.popup).width;
  // Goes to the right if it fits, else to the left. On a screen 80 wide, with the parent at
  // columns 50 to 70 and a submenu 15 wide, 70 + 15 is too far, so it starts at 50 - 15 = 35.
  int x = r.right + width > desktop().width() ? std::max(r.left - width, 0) : r.right;
  open_popup(mo, it.popup, system_menu_owner(it.popup), lv.sel, {x, r.top + lv.sel}, keyboard);
}

// The item at `sel` of the top popup is chosen: a command ends menu mode, a submenu opens.
void choose_in_top(Mode& mo, bool keyboard) {
  // Callers make sure that a popup is open; back() on an empty stack is undefined.
  Level& lv = mo.levels.back();
  Menu* m = menu(lv.menu);
  if (!m || lv.sel < 0 || lv.sel >= static_cast<int>(m->items.size())) return;
  const MenuItem& it = m->items[static_cast<size_t>(lv.sel)];
  if (!is_enabled(it)) return;  // greyed items may be highlighted, never chosen
  if (it.flags & MF_POPUP) {
    open_cascade(mo, keyboard);
    return;
  }
  // A system menu's command goes to the window that menu belongs to, which may be a child rather
  // than the owner of this menu mode.
  if (lv.sys_owner) choose_command(mo, WM_SYSCOMMAND, lv.sys_owner, it.id);
  else choose_command(mo, WM_COMMAND, mo.owner, it.id);
}

// The bar item at the selection is chosen: a popup opens, a command ends menu mode.
void choose_on_bar(Mode& mo, bool keyboard) {
  // Handled first because the system menu has no item on the bar to look up.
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

void on_letter(Mode& mo, char32_t c, bool alt) {
  // With Alt, or with no popup open, the letter is meant for the bar; otherwise for the top popup
  // alone.
  if (alt || mo.levels.empty()) {
    int pos = bar_mnemonic(mo, c);
    if (pos == kNone) {
      MessageBeep(0);
      return;
    }
    close_levels(mo, 0);
    select_bar(mo, pos);
    // Selecting has sent a message, and the owner may be gone by now.
    if (!mo.done) choose_on_bar(mo, true);
    return;
  }
  Level& lv = mo.levels.back();
  Menu* m = menu(lv.menu);
  std::vector<int> matches;
  for (size_t i = 0; m && i < m->items.size(); ++i)
    if (is_selectable(m->items[i]) && split_item_text(m->items[i].text).mnemonic == fold_char(c))
      matches.push_back(static_cast<int>(i));
  if (matches.empty()) {
    MessageBeep(0);
    return;
  }
  // Several items with one letter: each press moves to the next of them.
  auto next = std::upper_bound(matches.begin(), matches.end(), lv.sel);
  // With matches at 1 and 4, the highlight goes from none to 1, then to 4, then back to 1.
  int sel = next == matches.end() ? matches.front() : *next;
  select_in_level(mo, mo.levels.size() - 1, sel);
  // A letter that fits one item chooses it at once; a shared letter only moves the highlight, and
  // Enter has to follow.
  if (matches.size() == 1 && !mo.done) choose_in_top(mo, true);
}

void on_key(Mode& mo, const MSG& m) {
  bool open = !mo.levels.empty();
  switch (m.wParam) {
    case VK_ESCAPE:
      // Esc goes back one step at a time: a submenu closes, then the last popup, and then menu
      // mode ends.
      if (mo.levels.size() > 1) {
        close_levels(mo, mo.levels.size() - 1);
      } else if (open) {
        close_levels(mo, 0);
        // The bar stays highlighted, but Left and Right no longer open popups.
        mo.dropped = false;
      } else {
        mo.done = true;
      }
      return;
    case VK_F10: mo.done = true; return;
    case VK_LEFT:
      // In a submenu Left only returns to its parent; in the first popup, or with none open, it
      // walks the bar.
      if (mo.levels.size() > 1) close_levels(mo, mo.levels.size() - 1);
      else move_bar(mo, -1);
      return;
    case VK_RIGHT:
      // Right enters an enabled submenu under the highlight; in all other cases it moves along the
      // bar.
      if (open) {
        Level& lv = mo.levels.back();
        Menu* pm = menu(lv.menu);
        if (pm && lv.sel >= 0 && lv.sel < static_cast<int>(pm->items.size()) &&
            (pm->items[static_cast<size_t>(lv.sel)].flags & MF_POPUP) && is_enabled(pm->items[static_cast<size_t>(lv.sel)])) {
          open_cascade(mo, true);
          return;
        }
      }
      move_bar(mo, 1);
      return;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: {
      if (!open) {
        open_at_bar(mo, true);  // opens a popup; a command on the bar waits for Enter
        // Opening has already selected the first item; Up is to start from the last one instead.
        if (!mo.levels.empty() && m.wParam == VK_UP)
          select_in_level(mo, 0, first_selectable(mo.levels[0].menu, -1, -1));
        return;
      }
      Level& lv = mo.levels.back();
      // Both directions wrap: Down with no highlight starts at 0, and Up from item 0 passes -1 and
      // so lands at the end.
      int sel = m.wParam == VK_DOWN ? first_selectable(lv.menu, lv.sel + 1, 1)
                : m.wParam == VK_UP ? first_selectable(lv.menu, lv.sel < 0 ? -1 : lv.sel - 1, -1)
                : m.wParam == VK_HOME ? first_selectable(lv.menu, 0, 1)
                                      : first_selectable(lv.menu, -1, -1);
      select_in_level(mo, mo.levels.size() - 1, sel);
      return;
    }
    case VK_RETURN:
      if (open) choose_in_top(mo, true);
      else choose_on_bar(mo, true);
      return;
  }
  // Control characters are ignored, so they neither match a mnemonic nor beep.
  if (m.ch >= U' ') on_letter(mo, m.ch, m.mods & MOD_ALT);
}

// Mouse.

struct Hit {
  int level = -1;  // the popup under the point, from the bottom one; -1: none
  int item = -1;   // the item of that popup, -1 on its border
  int bar = kNone;  // the bar position under the point
};

Hit hit_test(Mode& mo, POINT pt) {
  Hit h;
  // The last opened popup is tried first, as it lies over the others. A point on a popup is never
  // tested against the bar, even if no item is hit.
  for (size_t i = mo.levels.size(); i-- > 0;) {
    RECT r;
    if (!GetWindowRect(mo.levels[i].window, &r)) continue;
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
    h.level = static_cast<int>(i);
    Menu* m = menu(mo.levels[i].menu);
    int item = pt.y - r.top - 1;
    if (m && item >= 0 && item < static_cast<int>(m->items.size()) && pt.x > r.left && pt.x < r.right - 1 &&
        is_selectable(m->items[static_cast<size_t>(item)]))
      h.item = item;
    return h;
  }
  Wnd* w = wnd(mo.owner);
  if (!w) return h;
  POINT o = window_origin_on_screen(*w);
  NcLayout l = nc_layout(*w);
  if (l.menubar && pt.y == o.y) {
    std::vector<BarSlot> slots = bar_layout(mo.bar, w->width());
    // Slots are half-open: one from 6 to 12 takes columns 6 to 11, so neighbours never both claim
    // a cell.
    for (size_t i = 0; i < slots.size(); ++i)
      if (pt.x - o.x >= slots[i].x0 && pt.x - o.x < slots[i].x1) h.bar = static_cast<int>(i);
  } else if (l.framed && nc_hit_test(*w, pt) == HTSYSMENU) {
    h.bar = kSys;
  }
  return h;
}

// True for the owner's own system menu and for a system box on the bar, the two places where a
// double click closes a window.
bool is_system_position(Mode& mo, int pos) {
  if (pos == kSys) return true;
  MenuItem* it = bar_item(mo, pos);
  return it && is_system_box(*it);
}

// The window a double click would close: the owner itself, or the one whose system menu the box on
// the bar opens. It is 0 when the item is gone.
HWND system_position_owner(Mode& mo, int pos) {
  if (pos == kSys) return mo.owner;
  MenuItem* it = bar_item(mo, pos);
  return it ? system_menu_owner(it->popup) : 0;
}

void track_point(Mode& mo, const Hit& h) {
  if (h.level >= 0) {
    // Submenus of the popup under the point close before the highlight moves, so none is left
    // beside an item it does not belong to.
    close_levels(mo, static_cast<size_t>(h.level) + 1);
    Level& lv = mo.levels[static_cast<size_t>(h.level)];
    if (h.item != lv.sel) select_in_level(mo, static_cast<size_t>(h.level), h.item);
    Menu* m = menu(lv.menu);
    if (!mo.done && m && h.item >= 0 && (m->items[static_cast<size_t>(h.item)].flags & MF_POPUP) &&
        is_enabled(m->items[static_cast<size_t>(h.item)]))
      open_cascade(mo, false);
  } else if (h.bar != kNone && h.bar != mo.bar_sel) {
    select_bar(mo, h.bar);
    if (!mo.done) open_at_bar(mo, false);
  } else if (h.bar == kNone && !mo.levels.empty()) {
    // Off the bar and all popups the highlight goes out, yet the popups stay open while the button
    // is held.
    mo.levels.back().sel = -1;
  }
}

void on_press(Mode& mo, POINT pt) {
  Hit h = hit_test(mo, pt);
  uint32_t t = now();
  bool dbl = h.bar != kNone && h.bar == mo.press_pos && pt.x == mo.press_pt.x && pt.y == mo.press_pt.y &&
             t - mo.press_time <= GetDoubleClickTime();
  // Remembered only after the comparison above, which needs the press before this one.
  mo.press_pos = h.bar;
  mo.press_pt = pt;
  mo.press_time = t;
  mo.button_down = true;
  if (dbl && is_system_position(mo, h.bar)) {
    // A double click on a system-menu box closes its window.
    if (HWND target = system_position_owner(mo, h.bar)) choose_command(mo, WM_SYSCOMMAND, target, SC_CLOSE);
    return;
  }
  if (h.level < 0 && h.bar == kNone) {
    mo.done = true;  // a click outside ends menu mode and is not passed on
    return;
  }
  if (h.level < 0 && h.bar == mo.bar_sel && !mo.levels.empty()) {
    mo.done = true;  // the open item's second click closes it
    return;
  }
  track_point(mo, h);
}

void on_release(Mode& mo, POINT pt) {
  mo.button_down = false;
  Hit h = hit_test(mo, pt);
  if (h.level >= 0) {
    close_levels(mo, static_cast<size_t>(h.level) + 1);
    // On a border or an item that cannot be selected, the release chooses nothing and the popup
    // stays open.
    if (h.item < 0) return;
    Level& lv = mo.levels[static_cast<size_t>(h.level)];
    if (lv.sel != h.item) select_in_level(mo, static_cast<size_t>(h.level), h.item);
    if (!mo.done) choose_in_top(mo, false);
  } else if (h.bar != kNone) {
    // A popup opened by the press stays open after the release; only a plain command on the bar is
    // carried out here, and only if it is still the selected item.
    MenuItem* it = h.bar == mo.bar_sel ? bar_item(mo, h.bar) : nullptr;
    if (it && !(it->flags & MF_POPUP)) choose_on_bar(mo, false);
  } else {
    mo.done = true;
  }
}

void on_mouse(Mode& mo, const MSG& m) {
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: on_press(mo, m.pt); break;
    case WM_LBUTTONUP: on_release(mo, m.pt); break;
    case WM_MOUSEMOVE:
      if (mo.button_down) track_point(mo, hit_test(mo, m.pt));
      break;
    case WM_RBUTTONDOWN:
      // A right press counts only outside popups and bar, where it ends menu mode.
      if (Hit h = hit_test(mo, m.pt); h.level < 0 && h.bar == kNone) mo.done = true;
      break;
  }
}

// What the screen shows follows the menus as they are now, changed by the program or not.
void refresh(Mode& mo) {
  // There was a bar and the program has destroyed it, so nothing is left to walk.
  if (!bar_menu(mo) && mo.bar) mo.done = true;
  for (size_t i = 0; i < mo.levels.size(); ++i) {
    Level& lv = mo.levels[i];
    Menu* m = menu(lv.menu);
    if (!m || !IsWindow(lv.window)) {
      // The popups above this one were opened from it, so they go with it.
      close_levels(mo, i);
      break;
    }
    // The program may have removed items since the highlight was set.
    if (lv.sel >= static_cast<int>(m->items.size())) lv.sel = -1;
    show_popup(lv.window, lv.sel);
  }
  if (Wnd* w = wnd(mo.owner)) w->nc_dirty = true;
  flush();
}

void run(Mode& mo) {
  std::string who = describe(mo.owner) + " waits for input in menu mode";
  while (!mo.done) {
    refresh(mo);
    if (mo.done) break;
    MSG m;
    // Only with the queue empty does it wait for input, until the next deadline at the latest;
    // then it looks at the queue again.
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      take_input(next_deadline(), who.c_str());
      continue;
    }
    if (m.message == WM_QUIT) {
      // Put back for the program's own message loop, which has to see it in order to end.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Key and mouse messages are used up here and never reach a window. Other key messages, such
    // as key releases, are dropped; the rest is dispatched, so timers and painting go on.
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) on_key(mo, m);
    else if (is_mouse_message(m.message)) on_mouse(mo, m);
    else if (!is_key_message(m.message)) DispatchMessage(&m);
    if (!IsWindow(mo.owner)) break;
  }
}

// Ends menu mode however the loop is left, an exception included.
struct Session {
  Mode& mo;
  explicit Session(Mode& m) : mo(m) {
    g_mode = &mo;
    // With the capture, mouse messages come to this loop even when the pointer is outside the
    // owner.
    SetCapture(mo.owner);
  }
  ~Session() {
    close_levels(mo, 0);
    // The program may have given the capture to another window meanwhile, and that one keeps it.
    if (GetCapture() == mo.owner) ReleaseCapture();
    // Cleared before the redraw below, so that bar_selection reports none and the bar is drawn
    // without its highlight.
    g_mode = nullptr;
    if (Wnd* w = wnd(mo.owner)) w->nc_dirty = true;
    flush();
  }
  // A copy would end menu mode a second time when destroyed.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace

// Gives -1 for other windows, outside menu mode, and also when the system menu is selected, as it
// has no cell on the bar to highlight.
int bar_selection(HWND hwnd) {
  return g_mode && g_mode->owner == hwnd && g_mode->bar_sel >= 0 ? g_mode->bar_sel : -1;
}

void enter_menu_mode(HWND hwnd, WPARAM sc, LPARAM lp) {
  Wnd* w = wnd(hwnd);
  if (!w || g_mode) return;
  Mode mo;
  mo.owner = hwnd;
  // Looks the window up at every call, since it is used again after the program has run. A child
  // window never supplies a bar.
  auto current_bar = [&] {
    Wnd* ow = wnd(hwnd);
    return ow && !(ow->style & WS_CHILD) && menu(ow->menu) ? ow->menu : HMENU(0);
  };
  mo.bar = current_bar();
  bool mouse = (sc & 0xFFF0) == SC_MOUSEMENU;
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  int start = kNone;
  if (mouse) {
    // The low four bits of the command carry the hit-test code, which is why they are masked off
    // in the comparison above.
    start = static_cast<LRESULT>(sc & 0xF) == HTSYSMENU ? kSys : hit_test(mo, pt).bar;
  } else if (lp == ' ') {
    start = kSys;
  } else if (lp == 0) {
    // No letter was given, so the first selectable bar item is taken, and the system menu is
    // passed over.
    std::vector<int> r = ring(mo);
    auto it = std::find_if(r.begin(), r.end(), [](int p) { return p >= 0; });
    start = it == r.end() ? kNone : *it;
  } else {
    start = bar_mnemonic(mo, static_cast<char32_t>(lp));
  }
  if (start == kSys && !has_own_system_menu(hwnd)) start = kNone;
  if (start == kNone) {
    // Only a letter or a space that leads nowhere beeps.
    if (!mouse && lp != 0) MessageBeep(0);
    return;
  }
  {
    // This block ends the session before the closing message and the choice go out, so the program
    // gets them with popups closed and capture released.
    Session session(mo);
    SendMessage(hwnd, WM_INITMENU, mo.bar ? mo.bar : system_menu_of(hwnd, true), 0);
    if (!IsWindow(hwnd)) return;
    mo.bar = current_bar();  // the program may have put another menu up
    // The letter is looked up again, because in a new bar it may belong to another position or to
    // none.
    if (!mouse && lp != 0 && lp != ' ') start = bar_mnemonic(mo, static_cast<char32_t>(lp));
    if (start != kSys && !bar_item(mo, start)) return;
    select_bar(mo, start);
    if (mouse) {
      // The press that started menu mode is recorded as if on_press had seen it, so a second press
      // at the same spot can count as a double click.
      mo.button_down = true;
      mo.press_pos = start;
      mo.press_pt = pt;
      mo.press_time = now();
      open_at_bar(mo, false);
    } else if (lp != 0 && !mo.done) {
      // A letter opens or carries out its item at once; without one the bar is only highlighted.
      choose_on_bar(mo, true);
    }
    run(mo);
  }
  if (!IsWindow(hwnd)) return;
  // Flags of 0xFFFF with no menu tell the owner that the menu has closed.
  SendMessage(hwnd, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
  // Posted, not sent, so the command runs from the program's own loop after this function has
  // returned.
  if (mo.msg) PostMessage(mo.target, mo.msg, mo.id, 0);
}

}  // namespace platform
