// Menu mode and the mouse: presses, drags and releases on the bar, in popups and outside, and
// a double click on a system-menu box.
#include "platform/menu/menu_mode.h"

namespace platform::menumode {

namespace {

// Turns mouse messages into changes of the shared Mode. on_mouse passes on a press, drag or
// release with its screen point, hit_test finds what lies there, and the handler then moves the
// highlight, opens or closes popups, or records a choice. Setting mo.done is how a handler ends
// the mode. A selection can set it too, so it is tested after one before anything more is opened
// or chosen.
struct Hit {
  int level = -1;  // the popup under the point, from the bottom one; -1: none
  int item = -1;   // the item of that popup, -1 on its border
  int arrow = 0;   // -1, 1: on the arrow row that scrolls it up, down
  int bar = kNone;  // the bar position under the point
};

Hit hit_test(Mode& mo, POINT pt) {
  Hit h;
  // Popups are searched from the last opened down, so where two overlap the upper one gets the
  // point.
  for (size_t i = mo.levels.size(); i-- > 0;) {
    RECT r;
    if (!GetWindowRect(mo.levels[i].window, &r)) continue;
    if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
    h.level = static_cast<int>(i);
    Menu* m = menu(mo.levels[i].menu);
    int item = popup_item_at(mo.levels[i].window, pt.y - r.top);
    if (item == kArrowUp || item == kArrowDown) h.arrow = item == kArrowUp ? -1 : 1;
    // Both border columns are left out: with left 10 and right 30, only columns 11 to 28 can name
    // an item.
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
    for (size_t i = 0; i < slots.size(); ++i)
      if (pt.x - o.x >= slots[i].x0 && pt.x - o.x < slots[i].x1) h.bar = static_cast<int>(i);
  } else if (l.framed && nc_hit_test(*w, pt) == HTSYSMENU) {
    h.bar = kSys;
  }
  return h;
}

bool is_system_position(Mode& mo, int pos) {
  if (pos == kSys) return true;
  MenuItem* it = bar_item(mo, pos);
  return it && is_system_box(*it);
}

HWND system_position_owner(Mode& mo, int pos) {
  if (pos == kSys) return mo.owner;
  MenuItem* it = bar_item(mo, pos);
  return it ? system_menu_owner(it->popup) : 0;
}

// Popups above the one under the point close first, so a submenu is opened afresh each time the
// point is tracked over its item. Staying on the bar's selected item changes nothing.
void track_point(Mode& mo, const Hit& h) {
  if (h.level >= 0) {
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
    mo.levels.back().sel = -1;
  }
}

void on_press(Mode& mo, POINT pt) {
  Hit h = hit_test(mo, pt);
  uint32_t t = now();
  // The unsigned subtraction survives a wrap of the clock: a press at 0xFFFFFFF0 and one at 0x10
  // are 0x20 apart.
  bool dbl = h.bar != kNone && h.bar == mo.press_pos && pt.x == mo.press_pt.x && pt.y == mo.press_pt.y &&
             t - mo.press_time <= GetDoubleClickTime();
  mo.press_pos = h.bar;
  mo.press_pt = pt;
  mo.press_time = t;
  mo.button_down = true;
  if (h.bar != kNone) mo.straight = true;
  // Arrow rows come first: scrolling keeps the popup open and selects nothing.
  if (h.arrow) {
    scroll_popup(mo.levels[static_cast<size_t>(h.level)].window, h.arrow);
    return;
  }
  if (dbl && is_system_position(mo, h.bar)) {
    // A double click on a system-menu box closes its window.
    if (HWND target = system_position_owner(mo, h.bar)) choose_command(mo, WM_SYSCOMMAND, target, SC_CLOSE);
    return;
  }
  if (h.level < 0 && h.bar == kNone) {
    mo.done = true;  // a click outside ends menu mode and is not passed on
    return;
  }
  // Tested before track_point, which would ignore a press on the item already selected.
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
    if (h.item < 0) return;
    Level& lv = mo.levels[static_cast<size_t>(h.level)];
    if (lv.sel != h.item) select_in_level(mo, static_cast<size_t>(h.level), h.item);
    if (!mo.done) choose_in_top(mo, false);
  } else if (h.bar != kNone) {
    // A release acts on a bar item only if it is the selected one and a plain command; over an
    // item with a popup the popup stays open, so one click can open it and the next choose from
    // it.
    MenuItem* it = h.bar == mo.bar_sel ? bar_item(mo, h.bar) : nullptr;
    if (it && !(it->flags & MF_POPUP)) choose_on_bar(mo, false);
  } else {
    mo.done = true;
  }
}

}  // namespace

int bar_position_at(Mode& mo, POINT screen) { return hit_test(mo, screen).bar; }

void on_wheel(Mode& mo, const MSG& m) {
  if (m.wParam != SB_LINEUP && m.wParam != SB_LINEDOWN) return;
  for (const Level& lv : mo.levels)
    if (lv.window == m.hwnd) scroll_popup(lv.window, m.wParam == SB_LINEUP ? -1 : 1);
}

void on_mouse(Mode& mo, const MSG& m) {
  switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: on_press(mo, m.pt); break;
    case WM_LBUTTONUP: on_release(mo, m.pt); break;
    case WM_MOUSEMOVE:
      // Without a held button, movement leaves the highlight where it is.
      if (mo.button_down) track_point(mo, hit_test(mo, m.pt));
      break;
    case WM_RBUTTONDOWN:
      if (Hit h = hit_test(mo, m.pt); h.level < 0 && h.bar == kNone) mo.done = true;
      break;
  }
}

}  // namespace platform::menumode
