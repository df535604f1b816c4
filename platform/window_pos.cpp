// Where windows are and whether they show: rectangles and origins, moving and sizing, the
// z-order, showing, maximising and restoring, enabling.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "platform/wnd.h"

namespace platform {

namespace {

// False when the window cannot have the cells of its new size: it moves, and keeps its size.
bool set_rect(Wnd& w, int x, int y, int cx, int cy) {
  // The old size is noted first because resize_surface works from w.rect, which must already hold
  // the new one. Negative sizes become 0: x 10 with cx -5 gives a right edge of 10.
  const int old_cx = w.width(), old_cy = w.height();
  w.rect = {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  if (resize_surface(w)) return true;
  // The new place with the old size: a 20 by 5 window that was to move to (3, 2) and grow ends as
  // {3, 2, 23, 7}.
  w.rect = {x, y, x + old_cx, y + old_cy};
  return false;
}

}  // namespace

bool resize_surface(Wnd& w) {
  if (w.surface.width != w.width() || w.surface.height != w.height()) {
    try {
      w.surface.resize(w.width(), w.height());
    } catch (const std::bad_alloc&) {
      return false;  // the old cells stay
    } catch (const std::length_error&) {
      return false;
    }
    // Reached when the size changed: frame, client area and background are all marked for painting
    // again. A plain move skips this and keeps its cells.
    w.nc_dirty = true;
    invalidate_client(w, nullptr);
    w.erase = true;
  }
  return true;
}

}  // namespace platform

using namespace platform;

BOOL GetWindowRect(HWND h, RECT* r) {
  Wnd* w = wnd(h);
  if (!w || !r) return FALSE;
  POINT o = window_origin_on_screen(*w);
  *r = {o.x, o.y, o.x + w->width(), o.y + w->height()};
  return TRUE;
}

BOOL GetClientRect(HWND h, RECT* r) {
  Wnd* w = wnd(h);
  if (!w || !r) return FALSE;
  RECT c = client_rect_in_window(*w);
  *r = {0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

// This and client_origin_on_screen call each other up the chain of parents, until a window has no
// parent or its parent is gone. With a top-level window at (10, 5) whose client area starts at (1,
// 1), a child at (2, 3) is at (13, 9) on the screen.
POINT platform::window_origin_on_screen(const Wnd& w) {
  if (!w.parent) return {w.rect.left, w.rect.top};
  Wnd* p = wnd(w.parent);
  if (!p) return {w.rect.left, w.rect.top};
  POINT o = client_origin_on_screen(*p);
  return {o.x + w.rect.left, o.y + w.rect.top};
}

POINT platform::client_origin_on_screen(const Wnd& w) {
  POINT o = window_origin_on_screen(w);
  RECT c = client_rect_in_window(w);
  return {o.x + c.left, o.y + c.top};
}

BOOL ClientToScreen(HWND h, POINT* p) {
  Wnd* w = wnd(h);
  if (!w || !p) return FALSE;
  POINT o = client_origin_on_screen(*w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
  Wnd* w = wnd(h);
  if (!w || !p) return FALSE;
  POINT o = client_origin_on_screen(*w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

// A child keeps its own WS_VISIBLE while an ancestor is hidden, so the whole chain has to be
// checked.
bool platform::visible_on_screen(const Wnd& w) {
  for (const Wnd* p = &w; p; p = wnd(p->parent))
    if (!(p->style & WS_VISIBLE)) return false;
  return true;
}

// Works on a WINDOWPOS that the window may alter while handling WM_WINDOWPOSCHANGING; then come
// the rectangle, the z-order, showing or hiding, and the closing messages. Handlers can destroy
// the window, so its record is looked up again by handle.
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  // With SWP_NOMOVE or SWP_NOSIZE the present values replace the caller's, so the handler sees
  // real numbers and the comparisons below find no change unless it makes one.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->width();
    wp.cy = w->height();
  }
  SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = wnd(h);
  if (!w) return FALSE;
  // Top-level windows are kept in the desktop's children, so one piece of code orders them and
  // child windows alike.
  Wnd* p = w->parent ? wnd(w->parent) : &desktop();
  bool moved = wp.x != w->rect.left || wp.y != w->rect.top;
  bool sized = wp.cx != w->width() || wp.cy != w->height();
  bool kept = false;
  if (moved || sized) {
    if (!set_rect(*w, wp.x, wp.y, wp.cx, wp.cy)) {
      // No memory for a window of that size: it says so, and the program hears the size it has.
      kept = true;
      // Puts the size the window really has into wp, which WM_WINDOWPOSCHANGED passes on below.
      wp.cx = w->width();
      wp.cy = w->height();
      MessageBeep(0);
    }
    if (p) invalidate_client(*p, nullptr);
  }
  if (!(flags & SWP_NOZORDER) && p) {
    auto& z = p->children;
    // Taken out first, so that the handle is not listed twice. A window placed after itself is
    // then not found and goes on top.
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
    if (wp.hwndInsertAfter == HWND_BOTTOM) {
      z.insert(z.begin(), h);
    } else {
      // The list runs from bottom to top. To put A after C in [A, B, C], A is removed and inserted
      // before C, giving [B, A, C] with A just below C.
      auto it = std::find(z.begin(), z.end(), wp.hwndInsertAfter);
      // "After" a window in the z-order is below it.
      if (wp.hwndInsertAfter == HWND_TOP || it == z.end()) z.push_back(h);
      else z.insert(it, h);
    }
    if (p) invalidate_client(*p, nullptr);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  if (moved || sized) SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // A child raised without SWP_NOACTIVATE is told, so that an MDI document activates.
  if (!(flags & (SWP_NOZORDER | SWP_NOACTIVATE)) && (w = wnd(h)) != nullptr && (w->style & WS_CHILD))
    SendMessage(h, WM_CHILDACTIVATE, 0, 0);
  return kept ? FALSE : TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  BOOL ok = SetWindowPos(h, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (ok && repaint && has_backend()) flush();
  return ok;
}

BOOL BringWindowToTop(HWND h) {
  if (!wnd(h)) return FALSE;
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Owned popups stay above their owner.
  if (!wnd(h)->parent) {
    // The handles are gathered first because SetWindowPos reorders desktop().children, which would
    // upset a loop over it. Raising them from the lowest up keeps their order among themselves.
    std::vector<HWND> owned;
    for (HWND c : desktop().children)
      if (Wnd* cw = wnd(c); cw && cw->owner == h) owned.push_back(c);
    for (HWND c : owned) SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return TRUE;
}

// Returns whether the window was visible before the call, not whether the call worked.
BOOL ShowWindow(HWND h, int cmd) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  bool was = w->style & WS_VISIBLE;
  Wnd* p = w->parent ? wnd(w->parent) : &desktop();
  switch (cmd) {
    case SW_HIDE:
      if (!was) return FALSE;
      SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
      // The WM_SHOWWINDOW handler may have destroyed the window, so the record is fetched again
      // before its style is changed.
      if ((w = wnd(h)) == nullptr) return FALSE;
      w->style &= ~WS_VISIBLE;
      if (p) invalidate_client(*p, nullptr);
      // The focus may be in this window or in anything inside it. It passes to the parent, or to
      // no window when there is none.
      if (contains(h, state().focus)) {
        if (w->parent) SetFocus(w->parent);
        else state().focus = 0;
      }
      if (state().active == h) {
        state().active = 0;
        if (Wnd* o = wnd(w->owner); o && (o->style & WS_VISIBLE)) SetActiveWindow(o->self);
      }
      // What lay under it shows again, though nothing under it needs painting.
      if (has_backend()) flush();
      break;
    case SW_SHOWMAXIMIZED:
      // Child windows are the ones maximised here, to the size of their parent's client area; a
      // top-level window is just shown. The rectangle is saved before SetWindowPos replaces it,
      // and a window already maximised skips this, so its saved place is not overwritten with the
      // large one.
      if (w->parent && p && !(w->style & WS_MAXIMIZE)) {
        w->restore_rect = w->rect;
        w->style |= WS_MAXIMIZE;
        RECT pc;
        GetClientRect(p->self, &pc);
        w->nc_dirty = true;
        SetWindowPos(h, 0, 0, 0, pc.right, pc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
      // SW_RESTORE alone undoes maximising. SW_SHOWNORMAL and the others show the window at
      // whatever size it has.
      if (cmd == SW_RESTORE && (w->style & WS_MAXIMIZE)) {
        w->style &= ~WS_MAXIMIZE;
        w->nc_dirty = true;
        RECT r = w->restore_rect;
        SetWindowPos(h, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if ((w = wnd(h)) == nullptr) return FALSE;
      if (!was) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if ((w = wnd(h)) == nullptr) return FALSE;
        w->style |= WS_VISIBLE;
        invalidate_client(*w, nullptr);
        w->erase = true;
        w->nc_dirty = true;
      }
      // The two no-activate commands and child windows leave the active window as it is.
      if (!w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE) SetActiveWindow(h);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // A terminal has nowhere to put an icon: windows are never minimised.
      break;
  }
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND h) {
  Wnd* w = wnd(h);
  return w && visible_on_screen(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before, so a caller can put the old state back.
BOOL EnableWindow(HWND h, BOOL enable) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  bool was_disabled = w->style & WS_DISABLED;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  // True when the state really changes; enabling a window that is already enabled sends no message
  // and repaints nothing.
  if (was_disabled != !enable) {
    w->nc_dirty = true;
    invalidate_client(*w, nullptr);
    if (!enable && state().focus == h) SetFocus(0);  // it hears that it lost the focus
    SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h) {
  Wnd* w = wnd(h);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
