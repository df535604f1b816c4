// Popup menus: their size, how they are drawn, and the windows that show them.
//
//   ┌──────────────────┐
//   │  &Open...     F3 │   a check column, the label, the key name right-aligned
//   │✓ Word Wrap       │
//   ├──────────────────┤
//   │  Recent         ►│   a submenu
//   └──────────────────┘
#include <algorithm>

#include "platform/menu/menu_impl.h"

namespace platform {

namespace {

constexpr const char* kClass = "#menupopup";
constexpr int kMenuSlot = 0, kSelSlot = 1, kAtXSlot = 2, kAtYSlot = 3;  // window extra slots

uint32_t colour(int index) { return to_rgb(GetSysColor(index)); }

void draw_item(Screen& s, const MenuItem& it, int y, int width, bool sel) {
  uint32_t bg = colour(sel ? COLOR_HIGHLIGHT : COLOR_MENU);
  uint32_t fg = colour(!is_enabled(it) ? COLOR_GRAYTEXT : sel ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  RECT clip{1, y, width - 1, y + 1};
  fill_cells(s, clip, fg, bg, clip);
  if (it.flags & MF_CHECKED) draw_text(s, 1, y, "✓", fg, bg, 0, clip);
  ItemText t = split_item_text(it.text);
  draw_text(s, 3, y, t.label, fg, bg, 0, clip);
  if (t.mnemonic_cell >= 0 && 3 + t.mnemonic_cell < width - 1) s.at(3 + t.mnemonic_cell, y).attrs |= ATTR_UNDERLINE;
  if (!t.key.empty()) draw_text(s, width - 2 - text_width(t.key), y, t.key, fg, bg, 0, clip);
  if (it.flags & MF_POPUP) draw_text(s, width - 2, y, "►", fg, bg, 0, clip);
}

LRESULT popup_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      if (Wnd* w = wnd(h))
        draw_popup(w->surface, static_cast<HMENU>(GetWindowLongPtr(h, kMenuSlot)),
                   static_cast<int>(GetWindowLongPtr(h, kSelSlot)));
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
  wc.cbWndExtra = 4;
  RegisterClass(&wc);
}

RECT placed(POINT at, const PopupLayout& l) {
  Wnd& d = desktop();
  int x = std::clamp(at.x, 0, std::max(d.width() - l.width, 0));
  int y = at.y + l.height > d.height() ? std::max(d.height() - l.height, 0) : at.y;
  return {x, y, x + l.width, y + l.height};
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

void draw_popup(Screen& s, HMENU h, int selected) {
  Menu* m = menu(h);
  int W = s.width, H = s.height;
  if (!m || W < 2 || H < 2) return;
  uint32_t fg = colour(COLOR_MENUTEXT), bg = colour(COLOR_MENU);
  RECT all{0, 0, W, H};
  fill_cells(s, all, fg, bg, all);
  std::string across;
  for (int x = 1; x < W - 1; ++x) across += "─";
  draw_text(s, 0, 0, "┌" + across + "┐", fg, bg, 0, all);
  draw_text(s, 0, H - 1, "└" + across + "┘", fg, bg, 0, all);
  for (int y = 1; y < H - 1; ++y) {
    size_t i = static_cast<size_t>(y - 1);
    if (i < m->items.size() && (m->items[i].flags & MF_SEPARATOR)) {
      draw_text(s, 0, y, "├" + across + "┤", fg, bg, 0, all);
      continue;
    }
    draw_text(s, 0, y, "│", fg, bg, 0, all);
    draw_text(s, W - 1, y, "│", fg, bg, 0, all);
    if (i < m->items.size()) draw_item(s, m->items[i], y, W, static_cast<int>(i) == selected);
  }
}

HWND create_popup_window(HWND owner, HMENU m, POINT at) {
  register_class();
  PopupLayout l = popup_layout(m);
  RECT r = placed(at, l);
  HWND h = CreateWindow(kClass, "", WS_POPUP, r.left, r.top, l.width, l.height, owner, 0, 0, nullptr);
  if (!h) return 0;
  SetWindowLongPtr(h, kMenuSlot, m);
  SetWindowLongPtr(h, kSelSlot, -1);
  SetWindowLongPtr(h, kAtXSlot, at.x);
  SetWindowLongPtr(h, kAtYSlot, at.y);
  ShowWindow(h, SW_SHOWNA);
  return h;
}

void show_popup(HWND h, int selected) {
  Wnd* w = wnd(h);
  if (!w) return;
  auto m = static_cast<HMENU>(GetWindowLongPtr(h, kMenuSlot));
  SetWindowLongPtr(h, kSelSlot, selected);
  PopupLayout l = popup_layout(m);
  // Always placed from where it was asked for, not from where it is: a popup pushed up by a
  // small terminal goes back under its bar item once the terminal has room again.
  POINT at{static_cast<LONG>(GetWindowLongPtr(h, kAtXSlot)), static_cast<LONG>(GetWindowLongPtr(h, kAtYSlot))};
  RECT r = placed(at, l);
  if (r.left != w->rect.left || r.top != w->rect.top || l.width != w->width() || l.height != w->height()) {
    MoveWindow(h, r.left, r.top, l.width, l.height, FALSE);
    if ((w = wnd(h)) == nullptr) return;
  }
  draw_popup(w->surface, m, selected);
  ValidateRect(h, nullptr);
}

}  // namespace platform
