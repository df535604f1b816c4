// Popup menus: their size, how they are drawn, and the windows that show them.
//
//   ┌──────────────────┐
//   │  &Open...     F3 │   a check column, the label, the key name right-aligned
//   │✓ Word Wrap       │
//   ├──────────────────┤
//   │  Recent         ►│   a submenu
//   └──────────────────┘
//
// A popup taller than the room below the menu bar is cut to it and scrolls: an arrow row at its
// top and bottom, the items between them.
#include <algorithm>

#include "platform/menu/menu_impl.h"

namespace platform {

namespace {

constexpr const char* kClass = "#menupopup";
// Window extra slots: the menu, the highlighted item, where it was asked to open, the first
// row of the screen it may use, and the first item shown when it scrolls.
constexpr int kMenuSlot = 0, kSelSlot = 1, kAtXSlot = 2, kAtYSlot = 3, kLimitSlot = 4, kTopSlot = 5;
constexpr int kSlots = 6;

uint32_t colour(int index) { return to_rgb(GetSysColor(index)); }

void draw_item(Screen& s, const MenuItem& it, int y, int width, bool sel) {
  uint32_t bg = colour(sel ? COLOR_HIGHLIGHT : COLOR_MENU);
  uint32_t fg = colour(!is_enabled(it) ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  RECT clip{1, y, width - 1, y + 1};
  fill_cells(s, clip, fg, bg, clip);
  if (it.flags & MF_CHECKED) draw_text(s, 1, y, "✓", fg, bg, 0, clip);
  ItemText t = split_item_text(it.text);
  // A popup cut to the screen cuts its labels, never the key names beside them.
  const int key_x = width - 2 - text_width(t.key);
  const int label_cells = (t.key.empty() ? width - 2 : key_x - 1) - 3;
  const std::string label = head_fitting(t.label, label_cells);
  draw_text(s, 3, y, label, fg, bg, 0, clip);
  // Under a letter that shows, not under the ellipsis.
  const int shown = text_width(label) - (label != t.label);
  if (t.mnemonic_cell >= 0 && t.mnemonic_cell < shown) s.at(3 + t.mnemonic_cell, y).attrs |= ATTR_UNDERLINE;
  if (!t.key.empty()) draw_text(s, key_x, y, t.key, fg, bg, 0, clip);
  if (it.flags & MF_POPUP) draw_text(s, width - 2, y, "►", fg, bg, 0, clip);
}

// The rows of a popup `height` rows high with n items: whether it scrolls, how many items show.
struct Rows {
  bool scrolls = false;
  int shown = 0;
  int first_item_row = 1;
};
Rows rows_of(int height, int n) {
  Rows r;
  r.scrolls = height < n + 2;
  r.shown = r.scrolls ? std::max(height - 4, 0) : n;
  r.first_item_row = r.scrolls ? 2 : 1;
  return r;
}

int clamp_top(int top, int n, const Rows& r) { return std::clamp(top, 0, std::max(n - r.shown, 0)); }

HMENU menu_of(HWND h) { return static_cast<HMENU>(GetWindowLongPtr(h, kMenuSlot)); }
int item_count(HWND h) {
  Menu* m = menu(menu_of(h));
  return m ? static_cast<int>(m->items.size()) : 0;
}

LRESULT popup_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      if (Wnd* w = wnd(h))
        draw_popup(w->surface, menu_of(h), static_cast<int>(GetWindowLongPtr(h, kSelSlot)),
                   static_cast<int>(GetWindowLongPtr(h, kTopSlot)));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

void register_class() {
  WNDCLASS probe;
  if (GetClassInfo(0, kClass, &probe)) return;
  WNDCLASS wc;
  wc.lpfnWndProc = popup_proc;
  wc.lpszClassName = kClass;
  wc.cbWndExtra = kSlots;
  RegisterClass(&wc);
}

// Where a popup goes: at `at` when it fits, else moved up, but never above `limit` (the row
// below its owner's menu bar); one taller than the room left is cut to it, and scrolls; one wider
// than the screen is cut to its width.
RECT placed(POINT at, const PopupLayout& l, int limit) {
  Wnd& d = desktop();
  int H = d.height();
  constexpr int kLeast = 5;  // borders, arrow rows and one item
  if (H - limit < std::min(l.height, kLeast)) limit = std::max(H - std::min(l.height, kLeast), 0);
  int height = std::min(l.height, H - limit);
  int width = std::min(l.width, d.width());
  int x = std::clamp(at.x, 0, d.width() - width);
  int y = std::max(at.y, limit);
  if (y + height > H) y = std::max(H - height, limit);
  return {x, y, x + width, y + height};
}

// The first row a popup of owner's may use: the one below its menu bar, if it has one.
int limit_for(HWND owner) {
  Wnd* w = wnd(owner);
  if (!w || !nc_layout(*w).menubar) return 0;
  return window_origin_on_screen(*w).y + 1;
}

}  // namespace

PopupLayout popup_layout(HMENU h) {
  PopupLayout l;
  Menu* m = menu(h);
  size_t n = m ? m->items.size() : 0;
  for (size_t i = 0; i < n; ++i) {
    ItemText t = split_item_text(m->items[i].text);
    l.label_cells = std::max(l.label_cells, text_width(t.label));
    l.key_cells = std::max(l.key_cells, text_width(t.key));
  }
  // Border, check column and a blank; the label; two blanks and the key; the submenu arrow
  // column and the border.
  l.width = std::max(3 + l.label_cells + (l.key_cells ? 2 + l.key_cells : 0) + 2, 8);
  l.height = static_cast<int>(n) + 2;
  return l;
}

void draw_popup(Screen& s, HMENU h, int selected, int top) {
  Menu* m = menu(h);
  int W = s.width, H = s.height;
  if (!m || W < 2 || H < 2) return;
  int n = static_cast<int>(m->items.size());
  Rows rows = rows_of(H, n);
  top = rows.scrolls ? clamp_top(top, n, rows) : 0;
  uint32_t fg = colour(COLOR_MENUTEXT), bg = colour(COLOR_MENU);
  RECT all{0, 0, W, H};
  fill_cells(s, all, fg, bg, all);
  std::string across;
  for (int x = 1; x < W - 1; ++x) across += "─";
  draw_text(s, 0, 0, "┌" + across + "┐", fg, bg, 0, all);
  draw_text(s, 0, H - 1, "└" + across + "┘", fg, bg, 0, all);
  for (int y = 1; y < H - 1; ++y) {
    draw_text(s, 0, y, "│", fg, bg, 0, all);
    draw_text(s, W - 1, y, "│", fg, bg, 0, all);
  }
  if (rows.scrolls) {
    // The arrows are dim where nothing more lies that way.
    bool more_up = top > 0, more_down = top + rows.shown < n;
    draw_text(s, W / 2, 1, "▲", colour(more_up ? COLOR_MENUTEXT : COLOR_GRAYTEXT), bg, 0, all);
    draw_text(s, W / 2, H - 2, "▼", colour(more_down ? COLOR_MENUTEXT : COLOR_GRAYTEXT), bg, 0, all);
  }
  for (int k = 0; k < rows.shown; ++k) {
    int i = top + k, y = rows.first_item_row + k;
    if (i >= n || y >= H - 1) break;
    const MenuItem& it = m->items[static_cast<size_t>(i)];
    if (it.flags & MF_SEPARATOR) draw_text(s, 0, y, "├" + across + "┤", fg, bg, 0, all);
    else draw_item(s, it, y, W, i == selected);
  }
}

HWND create_popup_window(HWND owner, HMENU m, POINT at) {
  register_class();
  PopupLayout l = popup_layout(m);
  int limit = limit_for(owner);
  RECT r = placed(at, l, limit);
  HWND h = CreateWindow(kClass, "", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, 0, 0, nullptr);
  if (!h) return 0;
  SetWindowLongPtr(h, kMenuSlot, m);
  SetWindowLongPtr(h, kSelSlot, -1);
  SetWindowLongPtr(h, kAtXSlot, at.x);
  SetWindowLongPtr(h, kAtYSlot, at.y);
  SetWindowLongPtr(h, kLimitSlot, limit);
  SetWindowLongPtr(h, kTopSlot, 0);
  ShowWindow(h, SW_SHOWNA);
  return h;
}

void show_popup(HWND h, int selected) {
  Wnd* w = wnd(h);
  if (!w) return;
  HMENU m = menu_of(h);
  PopupLayout l = popup_layout(m);
  // Always placed from where it was asked for, not from where it is: a popup cut or moved by a
  // small terminal goes back under its bar item, whole, once the terminal has room again.
  POINT at{static_cast<LONG>(GetWindowLongPtr(h, kAtXSlot)), static_cast<LONG>(GetWindowLongPtr(h, kAtYSlot))};
  RECT r = placed(at, l, static_cast<int>(GetWindowLongPtr(h, kLimitSlot)));
  if (r.left != w->rect.left || r.top != w->rect.top || r.right - r.left != w->width() || r.bottom - r.top != w->height()) {
    MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    if ((w = wnd(h)) == nullptr) return;
  }
  int n = item_count(h);
  Rows rows = rows_of(w->height(), n);
  int top = static_cast<int>(GetWindowLongPtr(h, kTopSlot));
  // A highlight that moved is brought into view; the wheel's scrolling stays otherwise.
  if (selected >= 0 && selected != static_cast<int>(GetWindowLongPtr(h, kSelSlot))) {
    if (selected < top) top = selected;
    else if (selected >= top + rows.shown) top = selected - rows.shown + 1;
  }
  top = rows.scrolls ? clamp_top(top, n, rows) : 0;
  SetWindowLongPtr(h, kTopSlot, top);
  SetWindowLongPtr(h, kSelSlot, selected);
  draw_popup(w->surface, m, selected, top);
  ValidateRect(h, nullptr);
}

int popup_item_at(HWND h, int row) {
  Wnd* w = wnd(h);
  if (!w) return -1;
  int n = item_count(h);
  Rows rows = rows_of(w->height(), n);
  if (rows.scrolls && row == 1) return kArrowUp;
  if (rows.scrolls && row == w->height() - 2) return kArrowDown;
  int k = row - rows.first_item_row;
  if (k < 0 || k >= rows.shown) return -1;
  int i = static_cast<int>(GetWindowLongPtr(h, kTopSlot)) + k;
  return i < n ? i : -1;
}

int popup_item_row(HWND h, int item) {
  Wnd* w = wnd(h);
  if (!w || item < 0) return -1;
  Rows rows = rows_of(w->height(), item_count(h));
  int k = item - static_cast<int>(GetWindowLongPtr(h, kTopSlot));
  return k >= 0 && k < rows.shown ? rows.first_item_row + k : -1;
}

void scroll_popup(HWND h, int by) {
  Wnd* w = wnd(h);
  if (!w) return;
  int n = item_count(h);
  Rows rows = rows_of(w->height(), n);
  if (!rows.scrolls) return;
  int top = clamp_top(static_cast<int>(GetWindowLongPtr(h, kTopSlot)) + by, n, rows);
  SetWindowLongPtr(h, kTopSlot, top);
  draw_popup(w->surface, menu_of(h), static_cast<int>(GetWindowLongPtr(h, kSelSlot)), top);
  ValidateRect(h, nullptr);
}

}  // namespace platform
