// The menu bar: row 0 of the frame, its layout and painting; attaching menus to windows.
#include <algorithm>

#include "platform/menu/menu_impl.h"

namespace platform {

namespace {

constexpr const char* kSystemBox = "[■]";
constexpr const char* kRestoreBox = "[↕]";

int slot_width(const MenuItem& it) {
  if (it.flags & MF_SEPARATOR) return 0;
  if (is_system_box(it)) return text_width(kSystemBox);
  if (is_restore_box(it)) return text_width(kRestoreBox);
  return text_width(split_item_text(it.text).label) + 2;  // a blank either side
}

void paint_bar(HWND hwnd, Screen& s, int row, int width) {
  Wnd* w = wnd(hwnd);
  Menu* m = w ? menu(w->menu) : nullptr;
  if (!m) return;
  set_attached(w->menu, hwnd);
  std::vector<BarSlot> slots = bar_layout(w->menu, width);
  int sel = bar_selection(hwnd);
  RECT clip{0, row, width, row + 1};
  for (size_t i = 0; i < slots.size(); ++i) {
    const MenuItem& it = m->items[i];
    const BarSlot& sl = slots[i];
    if (sl.x1 <= sl.x0) continue;
    bool hilite = static_cast<int>(i) == sel || (it.flags & MF_HILITE);
    int fg_index = hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    if (!is_enabled(it)) fg_index = COLOR_GRAYTEXT;
    uint32_t fg = to_rgb(GetSysColor(fg_index));
    uint32_t bg = to_rgb(GetSysColor(hilite ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (is_system_box(it) || is_restore_box(it)) {
      draw_text(s, sl.x0, row, is_system_box(it) ? kSystemBox : kRestoreBox, fg, bg, 0, clip);
      continue;
    }
    ItemText t = split_item_text(it.text);
    draw_text(s, sl.x0, row, " " + t.label + " ", fg, bg, 0, clip);
    int mx = sl.x0 + 1 + t.mnemonic_cell;
    if (t.mnemonic_cell >= 0 && mx < sl.x1 && mx < s.width && row < s.height) s.at(mx, row).attrs |= ATTR_UNDERLINE;
  }
  // The title between the items on the left and those on the right, against the right ones,
  // a blank from each; its start goes when it does not fit.
  if (w->bar_title.empty()) return;
  int left_end = 0, right_start = width;
  std::vector<std::pair<int, int>> shown;
  for (const BarSlot& sl : slots)
    if (sl.x1 > sl.x0) shown.push_back({sl.x0, sl.x1});
  std::sort(shown.begin(), shown.end());
  // The widest gap between shown items (or the bar's ends) is the free part.
  int prev = 0, best = 0;
  for (const auto& [x0, x1] : shown) {
    if (x0 - prev > best) {
      best = x0 - prev;
      left_end = prev;
      right_start = x0;
    }
    prev = std::max(prev, x1);
  }
  if (width - prev > best) {
    left_end = prev;
    right_start = width;
  }
  int room = right_start - left_end - 2;
  if (room < 4) return;
  std::string title = tail_fitting(w->bar_title, room);
  int x = right_start - 1 - text_width(title);
  uint32_t fg = to_rgb(GetSysColor(COLOR_GRAYTEXT)), bg = to_rgb(GetSysColor(COLOR_MENU));
  draw_text(s, x, row, title, fg, bg, 0, {x, row, right_start - 1, row + 1});
}

}  // namespace

std::vector<BarSlot> bar_layout(HMENU bar, int width) {
  Menu* m = menu(bar);
  if (!m) return {};
  size_t n = m->items.size();
  std::vector<BarSlot> slots(n);
  // From the first MF_HELP item on, and the restore box, items sit at the right end.
  size_t help = n;
  for (size_t i = 0; i < n; ++i)
    if (m->items[i].flags & MF_HELP) {
      help = i;
      break;
    }
  auto on_right = [&](size_t i) { return i >= help || is_restore_box(m->items[i]); };
  int right = width;
  for (size_t i = n; i-- > 0;)
    if (on_right(i)) {
      int wd = slot_width(m->items[i]);
      if (right - wd >= 0) {
        slots[i] = {right - wd, right};
        right -= wd;
      }
    }
  int x = 0;
  for (size_t i = 0; i < n; ++i)
    if (!on_right(i)) {
      int wd = slot_width(m->items[i]);
      if (x + wd <= right) slots[i] = {x, x + wd};
      else slots[i] = {right, right};  // no room: hidden
      x += wd;
    }
  return slots;
}

void install_menu_hooks() {
  Hooks& h = hooks();
  if (!h.paint_menu_bar) h.paint_menu_bar = paint_bar;
  if (!h.enter_menu) h.enter_menu = enter_menu_mode;
}

}  // namespace platform

using namespace platform;

BOOL SetMenu(HWND hwnd, HMENU m) {
  Wnd* w = wnd(hwnd);
  if (!w || (w->style & WS_CHILD) || (m && !menu(m))) return FALSE;
  install_menu_hooks();
  HMENU old = w->menu;
  if (Menu* om = menu(old); om && om->attached == hwnd) set_attached(old, 0);
  w->menu = m;
  set_attached(m, hwnd);
  w->nc_dirty = true;
  if ((old == 0) != (m == 0)) {
    // The bar's row comes or goes: the client area changes its size.
    invalidate_client(*w, nullptr);
    w->erase = true;
    RECT c;
    GetClientRect(hwnd, &c);
    SendMessage(hwnd, WM_SIZE, IsZoomed(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELONG(static_cast<unsigned>(c.right), static_cast<unsigned>(c.bottom)));
  }
  flush();
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Wnd* w = wnd(hwnd);
  if (!w || (w->style & WS_CHILD)) return 0;
  if (!menu(w->menu)) return 0;
  set_attached(w->menu, hwnd);
  return w->menu;
}

BOOL DrawMenuBar(HWND hwnd) {
  Wnd* w = wnd(hwnd);
  if (!w) return FALSE;
  w->nc_dirty = true;
  flush();
  return TRUE;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU m, UINT item, UINT flags) {
  ItemRef r = find_item(m, item, flags & MF_BYPOSITION);
  if (!r.item) return FALSE;
  r.item->flags = (r.item->flags & ~MF_HILITE) | (flags & MF_HILITE);
  DrawMenuBar(hwnd);
  return TRUE;
}
