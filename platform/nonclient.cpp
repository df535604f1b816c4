// Non-client parts: the frame box, the caption with its boxes, the menu bar row, scroll bars;
// their layout, painting and hit testing.
#include <algorithm>

#include "platform/wnd.h"

namespace platform {

namespace {

// Each window's non-client geometry is worked out afresh by nc_layout from its style, menu and
// size, and painting, hit testing and client_rect_in_window all start from that result. Rectangles
// are in window cells, with (0, 0) at the window's top left and right and bottom exclusive.
// paint_nonclient writes box, caption, menu row and scroll bars into the window's own surface,
// while nc_hit_test turns a screen point into a hit code. The caption's boxes have no rectangle in
// NcLayout: both of these place them by their own arithmetic.
bool is_frame(const Wnd& w) { return !w.parent && !(w.style & (WS_CHILD | WS_POPUP)); }

// Child controls of one or two rows have no room for a box: their border is left to them.
bool has_box(const Wnd& w) {
  if (is_frame(w)) return false;
  // A maximized child gives its whole area to the client, so its caption and border go.
  if ((w.style & WS_CHILD) && (w.style & WS_MAXIMIZE)) return false;
  if (w.style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME)) return w.width() >= 2 && w.height() >= 2;
  // Three cells is the least that leaves one client cell inside a plain border. The styles above
  // accept 2 by 2, where the client is {1, 1, 1, 1}, which is empty.
  if (w.style & WS_BORDER) return w.width() >= 3 && w.height() >= 3;
  return false;
}

struct Box {
  char32_t h, v, tl, tr, bl, br;
};
constexpr Box kSingle{U'─', U'│', U'┌', U'┐', U'└', U'┘'};
constexpr Box kDouble{U'═', U'║', U'╔', U'╗', U'╚', U'╝'};

// Cells outside the surface are dropped, so callers need not clip.
void put(Screen& s, int x, int y, char32_t c, uint32_t fg, uint32_t bg) {
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
  Cell cell;
  cell.ch = c;
  cell.fg = fg;
  cell.bg = bg;
  s.set(x, y, cell);
}

bool caption_active(const Wnd& w) { return w.nc_active || state().active == w.self; }

}  // namespace

NcLayout nc_layout(const Wnd& w) {
  NcLayout l;
  int W = w.width(), H = w.height();
  l.client = {0, 0, W, H};
  if (is_frame(w)) {
    l.menubar = w.menu != 0 && H > 0;
    if (l.menubar) l.client.top = 1;
  } else if (has_box(w)) {
    l.framed = true;
    l.client = {1, 1, std::max(W - 1, 1), std::max(H - 1, 1)};
  }
  if (w.style & WS_VSCROLL) {
    l.vbar = true;
    // In a box the bar replaces the border between the corners and costs the client nothing;
    // without one it takes the client's last column.
    if (l.framed) {
      l.vbar_rect = {W - 1, 1, W, H - 1};
    } else {
      l.vbar_rect = {W - 1, l.client.top, W, l.client.bottom};
      l.client.right = std::max(l.client.left, W - 1);
    }
  }
  if (w.style & WS_HSCROLL) {
    l.hbar = true;
    if (l.framed) {
      l.hbar_rect = {1, H - 1, W - 1, H};
    } else {
      // The client's right edge already excludes a vertical bar, which keeps the shared corner.
      // Unframed at 20 by 10 with both bars: vertical {19, 0, 20, 10}, horizontal {0, 9, 19, 10},
      // client {0, 0, 19, 9}.
      l.hbar_rect = {l.client.left, H - 1, l.client.right, H};
      l.client.bottom = std::max(l.client.top, H - 1);
    }
  }
  return l;
}

RECT client_rect_in_window(const Wnd& w) { return nc_layout(w).client; }

void draw_scroll_bar(Wnd& w, int bar, const RECT& r) {
  Screen& s = w.surface;
  const ScrollBar& sb = bar == SB_VERT ? w.vscroll : w.hscroll;
  uint32_t fg = to_rgb(GetSysColor(COLOR_WINDOWTEXT));
  uint32_t bg = to_rgb(GetSysColor(COLOR_SCROLLBAR));
  bool vert = bar == SB_VERT;
  int len = vert ? r.bottom - r.top : r.right - r.left;
  if (len <= 0) return;
  int thumb = -1;
  int track = len - 2;
  // An empty range has no thumb, which also keeps the division below from dividing by zero.
  if (track >= 1 && sb.max > sb.min) {
    // The thumb moves over track - 1 steps, so the maximum lands just before the end arrow. With
    // len 12, range 0 to 100 and pos 50, off is 50 * 9 / 100 = 4 and the thumb is cell 5.
    long off = static_cast<long>(std::clamp(sb.pos, sb.min, sb.max) - sb.min) * (track - 1) /
               (sb.max - sb.min);
    thumb = 1 + static_cast<int>(off);
  }
  // Each cell written once, so that a bar drawn as it was marks no row as changed.
  for (int i = 0; i < len; ++i) {
    char32_t c = i == thumb ? U'█' : U'░';
    // A bar of one cell has no arrows, and one of two cells is arrows alone.
    if (len >= 2 && i == 0) c = vert ? U'▲' : U'◄';
    if (len >= 2 && i == len - 1) c = vert ? U'▼' : U'►';
    if (vert) put(s, r.left, r.top + i, c, fg, bg);
    else put(s, r.left + i, r.top, c, fg, bg);
  }
}

void paint_nonclient(Wnd& w) {
  // Cleared before the size check, so that a window without cells does not stay pending.
  w.nc_dirty = false;
  NcLayout l = nc_layout(w);
  Screen& s = w.surface;
  int W = w.width(), H = w.height();
  if (W <= 0 || H <= 0) return;
  bool active = caption_active(w);
  if (l.framed) {
    const Box& b = active ? kDouble : kSingle;
    // The box is drawn in the frame colour; double lines tell the active window.
    uint32_t fg = to_rgb(GetSysColor(COLOR_WINDOWFRAME));
    uint32_t bg = to_rgb(GetSysColor((w.style & WS_CHILD) ? COLOR_WINDOW : COLOR_BTNFACE));
    for (int x = 1; x < W - 1; ++x) {
      put(s, x, 0, b.h, fg, bg);
      put(s, x, H - 1, b.h, fg, bg);
    }
    for (int y = 1; y < H - 1; ++y) {
      put(s, 0, y, b.v, fg, bg);
      put(s, W - 1, y, b.v, fg, bg);
    }
    put(s, 0, 0, b.tl, fg, bg);
    put(s, W - 1, 0, b.tr, fg, bg);
    put(s, 0, H - 1, b.bl, fg, bg);
    put(s, W - 1, H - 1, b.br, fg, bg);
    // WS_CAPTION has more than one bit, as in Win32, so all are compared: a border alone gives no
    // title row.
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
      // left and right bound the free cells of the row; each box drawn takes three. At width 20
      // with all three boxes they end as 4 and 13, so room is 8.
      int left = 1, right = W - 1;
      if ((w.style & WS_SYSMENU) && W >= 8) {
        draw_text(s, 1, 0, "[■]", fg, bg, 0, {0, 0, W, 1});
        left = 4;
      }
      if ((w.style & WS_MAXIMIZEBOX) && right - left >= 6) {
        draw_text(s, right - 3, 0, "[↑]", fg, bg, 0, {0, 0, W, 1});
        right -= 3;
      }
      if ((w.style & WS_MINIMIZEBOX) && !(w.style & WS_CHILD) && right - left >= 6) {
        draw_text(s, right - 3, 0, "[↓]", fg, bg, 0, {0, 0, W, 1});
        right -= 3;
      }
      int room = right - left - 1;
      // Too narrow a caption keeps the title's end, where a path has its file name.
      std::string title = " " + tail_fitting(w.text, room - 2) + " ";
      if (room > 2 && !w.text.empty()) {
        // Centred in what is left: with left 4 and room 8, " Memo " is 6 wide and starts at column
        // 5.
        int tw = std::min(text_width(title), room);
        int x = left + std::max(0, (room - tw) / 2);
        uint32_t tfg = to_rgb(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        uint32_t tbg = to_rgb(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        draw_text(s, x, 0, title, tfg, tbg, 0, {x, 0, x + tw, 1});
      }
    }
  }
  if (l.menubar) {
    uint32_t fg = to_rgb(GetSysColor(COLOR_MENUTEXT)), bg = to_rgb(GetSysColor(COLOR_MENU));
    fill_cells(s, {0, 0, W, 1}, fg, bg, {0, 0, W, 1});
    // The hook paints over the filled row, which is there even when no hook is set.
    if (hooks().paint_menu_bar) hooks().paint_menu_bar(w.self, s, 0, W);
  }
  if (l.vbar) draw_scroll_bar(w, SB_VERT, l.vbar_rect);
  if (l.hbar) draw_scroll_bar(w, SB_HORZ, l.hbar_rect);
  if (is_frame(w) && has_backend() && state().active == w.self) backend().set_title(w.text);
}

LRESULT nc_hit_test(const Wnd& w, POINT screen) {
  POINT o = window_origin_on_screen(w);
  int x = screen.x - o.x, y = screen.y - o.y;
  int W = w.width(), H = w.height();
  if (x < 0 || y < 0 || x >= W || y >= H) return HTNOWHERE;
  NcLayout l = nc_layout(w);
  auto in = [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
  if (in(l.client)) return HTCLIENT;
  if (l.menubar && y == 0) return HTMENU;
  // The bars come before the edges: in a box they lie on border cells, which would otherwise
  // answer as border or sizing edge.
  if (l.vbar && in(l.vbar_rect)) return HTVSCROLL;
  if (l.hbar && in(l.hbar_rect)) return HTHSCROLL;
  if (!l.framed) return HTNOWHERE;
  bool sizing = w.style & WS_THICKFRAME;
  if (y == 0) {
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
      if ((w.style & WS_SYSMENU) && W >= 8 && x >= 1 && x <= 3) return HTSYSMENU;
      int right = W - 1;
      // At width 20 this box answers for columns 16 to 18, and the minimize box then for 13 to 15.
      if ((w.style & WS_MAXIMIZEBOX) && W >= 10) {
        if (x >= right - 3 && x < right) return HTMAXBUTTON;
        right -= 3;
      }
      if ((w.style & WS_MINIMIZEBOX) && !(w.style & WS_CHILD) && W >= 13 && x >= right - 3 &&
          x < right)
        return HTMINBUTTON;
      // The corners are left out, so with WS_THICKFRAME they still size the window.
      if (x > 0 && x < W - 1) return HTCAPTION;
    }
    // Under a caption only the corners get this far; HTTOP is for boxes without one.
    if (sizing) return x == 0 ? HTTOPLEFT : x == W - 1 ? HTTOPRIGHT : HTTOP;
    return HTBORDER;
  }
  if (!sizing) return HTBORDER;
  if (y == H - 1) return x == 0 ? HTBOTTOMLEFT : x == W - 1 ? HTBOTTOMRIGHT : HTBOTTOM;
  // Client, top and bottom rows are already answered, so x is the first or last column.
  return x == 0 ? HTLEFT : HTRIGHT;
}

}  // namespace platform
