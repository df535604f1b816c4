// Scroll bars: their state, and the mouse on them (arrows and track repeat while held, the
// thumb tracks cell by cell); moving and sizing windows with the mouse.
#include <algorithm>

#include "platform/wnd.h"

namespace platform {

namespace {

// Keeps each window's scroll bar range and position, turns mouse presses on a bar into scroll
// messages, and drags window frames. A click does not move the thumb itself: scroll_bar_click
// sends WM_VSCROLL or WM_HSCROLL, and the position changes when the window answers with
// SetScrollPos. The mouse loops therefore read the bar again at each step. Setters that change
// something mark the frame dirty and draw at once only if asked. Any bar value but SB_HORZ selects
// the vertical bar here.
ScrollBar* bar_of(HWND h, int bar) {
  Wnd* w = wnd(h);
  if (!w) return nullptr;
  return bar == SB_HORZ ? &w->hscroll : &w->vscroll;
}

void redraw_bar(HWND h) {
  if (Wnd* w = wnd(h)) {
    w->nc_dirty = true;
    flush();
  }
}

}  // namespace

void scroll_bar_click(HWND h, int bar, POINT screen) {
  Wnd* w = wnd(h);
  if (!w) return;
  NcLayout l = nc_layout(*w);
  RECT r = bar == SB_VERT ? l.vbar_rect : l.hbar_rect;
  POINT o = window_origin_on_screen(*w);
  bool vert = bar == SB_VERT;
  int len = vert ? r.bottom - r.top : r.right - r.left;
  auto index = [&](POINT p) { return vert ? p.y - o.y - r.top : p.x - o.x - r.left; };
  int at = index(screen);
  UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
  ScrollBar sb = *bar_of(h, bar);
  // The cells between the two arrows. In a bar of 12 cells the arrows are 0 and 11 and the thumb
  // moves over 1 to 10.
  int track = len - 2;
  // The thumb's cell, or -1 if there is no track or nothing to scroll. With a track of 10 and a
  // range of 0 to 100, position 50 gives 1 + 50 * 9 / 100 = 5. The long keeps the product from
  // overflowing an int.
  auto thumb_cell = [&](const ScrollBar& s) {
    if (track < 1 || s.max <= s.min) return -1;
    return 1 + static_cast<int>(static_cast<long>(std::clamp(s.pos, s.min, s.max) - s.min) * (track - 1) /
                                (s.max - s.min));
  };
  WPARAM code;
  if (at <= 0) code = SB_LINEUP;
  else if (at >= len - 1) code = SB_LINEDOWN;
  else if (at == thumb_cell(sb)) code = SB_THUMBTRACK;
  else code = at < thumb_cell(sb) ? SB_PAGEUP : SB_PAGEDOWN;

  if (code == SB_THUMBTRACK) {
    int pos = sb.pos;
    modal_mouse_loop(h, [&](const MSG& m) {
      // Escape leaves the loop before SB_THUMBPOSITION is sent; SB_ENDSCROLL still follows below.
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) return false;
      if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        ClientToScreen(h, &p);
        // A pointer dragged past either end counts as the end cell, and how far it strays sideways
        // does not matter.
        int cell = std::clamp(index(p), 1, std::max(track, 1));
        ScrollBar now_sb = *bar_of(h, bar);
        // The way back from cell to position: cell 1 gives the minimum and, with a track of 10,
        // cell 10 gives 9 * range / 9, the exact maximum.
        int np = track > 1 ? now_sb.min + static_cast<int>(static_cast<long>(cell - 1) * (now_sb.max - now_sb.min) / (track - 1))
                           : now_sb.min;
        // Moves within one cell give the same position and send nothing.
        if (m.message == WM_MOUSEMOVE && np != pos) {
          pos = np;
          SendMessage(h, msg, SB_THUMBTRACK, MAKELONG(static_cast<unsigned>(pos), 0));
        }
        if (m.message == WM_LBUTTONUP) {
          if (np != pos) pos = np;
          SendMessage(h, msg, SB_THUMBPOSITION, MAKELONG(static_cast<unsigned>(pos), 0));
          return false;
        }
      }
      return true;
    }, 0, {});
  } else {
    // The first step at once, then repeats while the button is held over the same part.
    SendMessage(h, msg, code, 0);
    bool over = true;
    modal_mouse_loop(h, [&](const MSG& m) {
      if (m.message == WM_LBUTTONUP) return false;
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) return false;
      if (m.message == WM_MOUSEMOVE) {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        ClientToScreen(h, &p);
        int i = index(p);
        int across = vert ? p.x - o.x - r.left : p.y - o.y - r.top;
        // True anywhere along the bar's single row or column. The code stays that of the first
        // press, so a pointer that slides from an arrow onto the track goes on stepping by lines,
        // and one that leaves and returns resumes.
        over = across == 0 && i >= 0 && i < len;
      }
      return true;
    }, 50, [&] {
      if (!over || !IsWindow(h)) return;
      if (code == SB_PAGEUP || code == SB_PAGEDOWN) {
        // The track repeats until the thumb reaches the pointer.
        int th = thumb_cell(*bar_of(h, bar));
        // Paging up ends once the thumb is at or before the clicked cell, paging down once it is
        // at or after it. No thumb means no repeat.
        if (th < 0 || (code == SB_PAGEUP && th <= at) || (code == SB_PAGEDOWN && th >= at)) return;
      }
      SendMessage(h, msg, code, 0);
    });
  }
  // The window may have been destroyed by its own answer to one of the messages, hence the test.
  if (IsWindow(h)) SendMessage(h, msg, SB_ENDSCROLL, 0);
}

void track_move_size(HWND h, LRESULT ht, POINT start) {
  Wnd* w = wnd(h);
  if (!w || (w->style & WS_MAXIMIZE)) return;
  // Each step is worked out from this rectangle and the whole distance from start, so steps held
  // back by the minimum size do not add up to an error, and Escape can restore it.
  RECT r0 = w->rect;
  modal_mouse_loop(h, [&](const MSG& m) {
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      MoveWindow(h, r0.left, r0.top, r0.right - r0.left, r0.bottom - r0.top, TRUE);
      return false;
    }
    if (m.message != WM_MOUSEMOVE && m.message != WM_LBUTTONUP) return true;
    POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    ClientToScreen(h, &p);
    int dx = p.x - start.x, dy = p.y - start.y;
    RECT r = r0;
    if (ht == HTCAPTION) {
      r = {r0.left + dx, r0.top + dy, r0.right + dx, r0.bottom + dy};
    } else {
      // The opposite edge stays put and the window keeps at least 8 columns and 3 rows. With edges
      // 10 and 40, dragging the left one by 30 stops at 32. Corners match one horizontal and one
      // vertical test.
      if (ht == HTLEFT || ht == HTTOPLEFT || ht == HTBOTTOMLEFT) r.left = std::min(r0.left + dx, r0.right - 8);
      if (ht == HTRIGHT || ht == HTTOPRIGHT || ht == HTBOTTOMRIGHT) r.right = std::max(r0.right + dx, r0.left + 8);
      if (ht == HTTOP || ht == HTTOPLEFT || ht == HTTOPRIGHT) r.top = std::min(r0.top + dy, r0.bottom - 3);
      if (ht == HTBOTTOM || ht == HTBOTTOMLEFT || ht == HTBOTTOMRIGHT) r.bottom = std::max(r0.bottom + dy, r0.top + 3);
    }
    MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    return m.message != WM_LBUTTONUP;
  }, 0, {});
}

}  // namespace platform

using namespace platform;

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
  ScrollBar* sb = bar_of(h, bar);
  if (!sb) return 0;
  int old = sb->pos;
  // The inner max gives clamp a lower bound that does not exceed the upper, as it requires.
  sb->pos = std::clamp(pos, sb->min, std::max(sb->min, sb->max));
  // A bar that shows what it showed is not drawn again.
  if (sb->pos == old) return old;
  if (redraw) redraw_bar(h);
  else if (Wnd* w = wnd(h)) w->nc_dirty = true;
  return old;
}

int GetScrollPos(HWND h, int bar) {
  ScrollBar* sb = bar_of(h, bar);
  return sb ? sb->pos : 0;
}

void SetScrollRange(HWND h, int bar, int min, int max, BOOL redraw) {
  ScrollBar* sb = bar_of(h, bar);
  if (!sb) return;
  const ScrollBar before = *sb;
  sb->min = min;
  // A maximum below the minimum is raised to it, which leaves an empty range. The position follows
  // the new range: 80 becomes 50 when the range shrinks to 0 to 50.
  sb->max = std::max(min, max);
  sb->pos = std::clamp(sb->pos, sb->min, sb->max);
  if (sb->min == before.min && sb->max == before.max && sb->pos == before.pos) return;
  if (redraw) redraw_bar(h);
  else if (Wnd* w = wnd(h)) w->nc_dirty = true;
}

void GetScrollRange(HWND h, int bar, int* min, int* max) {
  ScrollBar* sb = bar_of(h, bar);
  if (min) *min = sb ? sb->min : 0;
  if (max) *max = sb ? sb->max : 0;
}

void ShowScrollBar(HWND h, int bar, BOOL show) {
  Wnd* w = wnd(h);
  if (!w) return;
  // Any value other than the two single bars means both.
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : (WS_VSCROLL | WS_HSCROLL);
  DWORD old = w->style;
  if (show) w->style |= bits;
  else w->style &= ~bits;
  // Without a real change no WM_SIZE goes out, so a window that calls this from its WM_SIZE
  // handler with the same answer does not loop.
  if (old != w->style) {
    w->nc_dirty = true;
    RECT c;
    // Read after the style has changed, so that WM_SIZE carries the client area as it is with the
    // new set of bars.
    GetClientRect(h, &c);
    invalidate_client(*w, nullptr);
    SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELONG(c.right, c.bottom));
  }
}
