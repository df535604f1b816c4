// Menu mode: a modal loop of its own that walks the menu bar and its popups by keyboard and
// mouse, sends the owner what it must know, and posts the choice once the loop has ended.
#include <algorithm>

#include "platform/menu/menu_mode.h"

namespace platform {

using namespace menumode;

namespace {

// Runs the menus as a modal loop: enter_menu_mode picks a starting position, sends WM_INITMENU and
// then calls run, which takes messages off the queue and lets the key and mouse handlers change
// one Mode record on the stack. Setting done in that record ends the loop. A choice waits in it as
// msg, target and id until Session has closed the popups and given back the capture. g_mode points
// at the record for as long as the session lasts; it bars a second entry and lets the bar's
// painter ask for the selection.
Mode* g_mode = nullptr;

// With Alt, or with no popup open, the letter is looked up on the bar; otherwise it is looked up
// in the deepest open popup. A letter nobody answers to beeps and changes nothing.
void on_letter(Mode& mo, char32_t c, bool alt) {
  if (alt || mo.levels.empty()) {
    if (alt) mo.straight = true;
    int pos = bar_mnemonic(mo, c);
    if (pos == kNone) {
      MessageBeep(0);
      return;
    }
    close_levels(mo, 0);
    select_bar(mo, pos);
    // select_bar sends WM_MENUSELECT, and a handler that destroys the owner sets done, so nothing
    // may be opened after that.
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
  // With matches at 1, 4 and 6, a highlight on 4 moves to 6, one on 6 wraps to 1, and no highlight
  // (-1) gives 1.
  int sel = next == matches.end() ? matches.front() : *next;
  select_in_level(mo, mo.levels.size() - 1, sel);
  // A letter that fits one item chooses it at once; a shared letter only moves the highlight and
  // leaves the choice to Enter.
  if (matches.size() == 1 && !mo.done) choose_in_top(mo, true);
}

void on_key(Mode& mo, const MSG& m) {
  bool open = !mo.levels.empty();
  switch (m.wParam) {
    case VK_ESCAPE:
      // Escape goes back one step: a submenu closes to its parent, and a first popup closes to the
      // bar. When straight is set there is no step on the bar, so the first popup's Escape ends
      // menu mode.
      if (mo.levels.size() > 1) {
        close_levels(mo, mo.levels.size() - 1);
      } else if (open && !mo.straight) {
        close_levels(mo, 0);
        mo.dropped = false;
      } else {
        mo.done = true;
      }
      return;
    case VK_F10: mo.done = true; return;
    case VK_LEFT:
      if (mo.levels.size() > 1) close_levels(mo, mo.levels.size() - 1);
      else move_bar(mo, -1);
      return;
    case VK_RIGHT:
      // An enabled submenu under the highlight opens; anything else moves on along the bar, even
      // from deep inside a cascade.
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
        if (!mo.levels.empty() && m.wParam == VK_UP)
          select_in_level(mo, 0, first_selectable(mo.levels[0].menu, -1, -1));
        return;
      }
      Level& lv = mo.levels.back();
      // first_selectable wraps, so Down from the last item reaches the first. Up without a
      // highlight must start at -1, the last item: -1 - 1 would start at the one before it.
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
  if (m.ch >= U' ') on_letter(mo, m.ch, m.mods & MOD_ALT);
}

// What the screen shows follows the menus as they are now, changed by the program or not.
void refresh(Mode& mo) {
  // A bar that existed and was destroyed ends menu mode, while a session begun without a bar (bar
  // is 0) goes on with the system menu alone.
  if (!bar_menu(mo) && mo.bar) mo.done = true;
  for (size_t i = 0; i < mo.levels.size(); ++i) {
    Level& lv = mo.levels[i];
    Menu* m = menu(lv.menu);
    // A popup whose menu or window has gone takes every deeper one with it, so there is nothing
    // left to visit after the break.
    if (!m || !IsWindow(lv.window)) {
      close_levels(mo, i);
      break;
    }
    // The program may have removed items, which would leave the highlight past the end.
    if (lv.sel >= static_cast<int>(m->items.size())) lv.sel = -1;
    show_popup(lv.window, lv.sel);
  }
  flush();
}

void run(Mode& mo) {
  std::string who = describe(mo.owner) + " waits for input in menu mode";
  while (!mo.done) {
    refresh(mo);
    if (mo.done) break;
    MSG m;
    if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      take_input(next_deadline(), who.c_str());
      continue;
    }
    if (m.message == WM_QUIT) {
      // The quit is posted again with its exit code, because the program's own message loop must
      // still see it.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) on_key(mo, m);
    else if (is_mouse_message(m.message)) on_mouse(mo, m);
    else if (m.message == WM_PASTETEXT) drop_message(m);  // no choice, nor text for the window behind
    else if (m.message == WM_VSCROLL) on_wheel(mo, m);
    else if (!is_key_message(m.message)) DispatchMessage(&m);
    if (!IsWindow(mo.owner)) break;
  }
}

// Ends menu mode however the loop is left, an exception included.
struct Session {
  Mode& mo;
  explicit Session(Mode& m) : mo(m) {
    g_mode = &mo;
    state().menu_mode = true;
    SetCapture(mo.owner);
  }
  ~Session() {
    close_levels(mo, 0);
    // Another window may have taken the capture meanwhile, and it must keep it.
    if (GetCapture() == mo.owner) ReleaseCapture();
    // Cleared before the flush below, so that bar_selection gives -1 and the bar is repainted
    // without its highlight.
    g_mode = nullptr;
    state().menu_mode = false;
    if (Wnd* w = wnd(mo.owner)) w->nc_dirty = true;
    flush();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace

int bar_selection(HWND hwnd) {
  return g_mode && g_mode->owner == hwnd && g_mode->bar_sel >= 0 ? g_mode->bar_sel : -1;
}

// For a mouse start, lp holds the point and the low four bits of sc the hit code. For a keyboard
// start, lp is 0 for the bar alone, a blank for the system menu, or the letter pressed.
void enter_menu_mode(HWND hwnd, WPARAM sc, LPARAM lp) {
  Wnd* w = wnd(hwnd);
  if (!w || g_mode) return;
  Mode mo;
  mo.owner = hwnd;
  auto current_bar = [&] {
    Wnd* ow = wnd(hwnd);
    return ow && !(ow->style & WS_CHILD) && menu(ow->menu) ? ow->menu : HMENU(0);
  };
  mo.bar = current_bar();
  bool mouse = (sc & 0xFFF0) == SC_MOUSEMENU;
  mo.straight = mouse || (lp != 0 && lp != ' ');
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  int start = kNone;
  if (mouse) {
    start = static_cast<LRESULT>(sc & 0xF) == HTSYSMENU ? kSys : bar_position_at(mo, pt);
  } else if (lp == ' ') {
    start = kSys;
  } else if (lp == 0) {
    // The ring may begin with the system menu, which is skipped here: the bar alone starts on its
    // first selectable item.
    std::vector<int> r = ring(mo);
    auto it = std::find_if(r.begin(), r.end(), [](int p) { return p >= 0; });
    start = it == r.end() ? kNone : *it;
  } else {
    start = bar_mnemonic(mo, static_cast<char32_t>(lp));
  }
  if (start == kSys && !has_own_system_menu(hwnd)) start = kNone;
  // Leaving here, before the session begins, means the owner hears of no menu mode at all.
  if (start == kNone) {
    if (!mouse && lp != 0) MessageBeep(0);
    return;
  }
  {
    Session session(mo);
    SendMessage(hwnd, WM_INITMENU, mo.bar ? mo.bar : system_menu_of(hwnd, true), 0);
    if (!IsWindow(hwnd)) return;
    mo.bar = current_bar();  // the program may have put another menu up
    // The position found earlier may be stale after WM_INITMENU, so the letter is looked up again
    // in the bar as it is now.
    if (!mouse && lp != 0 && lp != ' ') start = bar_mnemonic(mo, static_cast<char32_t>(lp));
    if (start != kSys && !bar_item(mo, start)) return;
    select_bar(mo, start);
    if (mouse) {
      mo.button_down = true;
      mo.press_pos = start;
      mo.press_pt = pt;
      mo.press_time = now();
      open_at_bar(mo, false);
    } else if (lp != 0 && !mo.done) {
      // A letter that names a plain command sets done here, and run then returns without reading a
      // message.
      choose_on_bar(mo, true);
    }
    run(mo);
  }
  if (!IsWindow(hwnd)) return;
  SendMessage(hwnd, WM_MENUSELECT, 0, MAKELONG(0xFFFF, 0));
  // msg is 0 when menu mode was cancelled. The block above has already ended the session, so the
  // handler of the choice may start menu mode itself.
  if (mo.msg) PostMessage(mo.target, mo.msg, mo.id, 0);
}

}  // namespace platform
