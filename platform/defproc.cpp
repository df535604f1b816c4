// The default handling of messages.
#include <algorithm>
#include <cstring>

#include "platform/wnd.h"

using namespace platform;

namespace {

// Messages that a window procedure leaves unhandled end here, and DefWindowProc answers them from
// the window's own record or turns them into further messages. A press on the frame goes to
// on_nc_button, which scrolls, starts a move or resize, or sends WM_SYSCOMMAND; on_syscommand then
// acts on it. Those steps are sent through the window procedure again, so a program can step in at
// each one. Switching redraw off stores a picture of the window, and switching it on drops that
// picture.
void freeze(Wnd& w) {
  // The screen keeps showing what it shows now, until redrawing is switched on again.
  Screen now;
  compose(now);
  POINT o = window_origin_on_screen(w);
  int x0 = std::max(o.x, 0), y0 = std::max(o.y, 0);
  int x1 = std::min(o.x + w.width(), now.width), y1 = std::min(o.y + w.height(), now.height);
  // The part outside the screen is left out: a window at x = -3 and 10 wide keeps columns 0 to 6.
  // One wholly outside gives a negative size, raised here to 0.
  w.frozen.resize(std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) w.frozen.at(x - x0, y - y0) = now.at(x, y);
  w.frozen_x = x0;
  w.frozen_y = y0;
  w.has_frozen = true;
}

LRESULT on_syscommand(HWND h, WPARAM wp, LPARAM lp) {
  // The low four bits are not part of the command: on_nc_button puts the hit code there for
  // SC_MOUSEMENU, and enter_menu gets the value with them.
  switch (wp & 0xFFF0) {
    case SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); return 0;
    case SC_MAXIMIZE: ShowWindow(h, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      if (hooks().enter_menu) hooks().enter_menu(h, wp, lp);
      return 0;
    case SC_MOVE:
    case SC_SIZE: {
      POINT p;
      GetCursorPos(&p);
      // A size command names no edge, so the bottom right corner is taken, starting from the
      // pointer's present place.
      track_move_size(h, (wp & 0xFFF0) == SC_MOVE ? HTCAPTION : HTBOTTOMRIGHT, p);
      return 0;
    }
  }
  return 0;
}

LRESULT on_nc_button(HWND h, WPARAM ht, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  switch (ht) {
    case HTVSCROLL: scroll_bar_click(h, SB_VERT, p); break;
    case HTHSCROLL: scroll_bar_click(h, SB_HORZ, p); break;
    case HTCAPTION:
    case HTLEFT: case HTRIGHT: case HTTOP: case HTBOTTOM:
    case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      track_move_size(h, static_cast<LRESULT>(ht), p);
      break;
    case HTMAXBUTTON:
      SendMessage(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lp);
      break;
    case HTMINBUTTON: SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, lp); break;
    case HTSYSMENU:
    case HTMENU: SendMessage(h, WM_SYSCOMMAND, SC_MOUSEMENU | static_cast<WPARAM>(ht), lp); break;
  }
  return 0;
}

}  // namespace

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: {
      w->text = lp ? reinterpret_cast<const char*>(lp) : "";
      w->nc_dirty = true;
      // The backend's title follows only the active top-level window, and not a popup.
      if (!w->parent && !(w->style & WS_POPUP) && has_backend() && state().active == h)
        backend().set_title(w->text);
      flush();
      return TRUE;
    }
    case WM_GETTEXT: {
      if (!lp || wp == 0) return 0;
      // The count in wp includes the terminator: "Hello" with wp = 4 copies "Hel" and returns 3.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wp) - 1);
      std::memcpy(reinterpret_cast<char*>(lp), w->text.data(), n);
      reinterpret_cast<char*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The empty pair marks the window as painted; without it WM_PAINT would come again and
      // again.
      BeginPaint(h, &ps);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      bool ok = false;
      COLORREF c = brush_color(w->cls->background, &ok);
      if (!ok) return 0;
      HBRUSH b = CreateSolidBrush(c);
      RECT r;
      GetClientRect(h, &r);
      FillRect(static_cast<HDC>(wp), &r, b);
      DeleteObject(b);
      return 1;
    }
    case WM_NCPAINT: paint_nonclient(*w); return 0;
    case WM_NCACTIVATE:
      w->nc_active = wp != 0;
      w->nc_dirty = true;
      return TRUE;
    case WM_ACTIVATE:
      // Focus already on the window or one of its children is left there.
      if (LOWORD(wp) != WA_INACTIVE && !IsChild(h, state().focus) && state().focus != h) SetFocus(h);
      return 0;
    case WM_SETREDRAW:
      // Only a real change counts, so a second "off" does not replace the stored picture. It is
      // taken while redraw is still on.
      if (!wp && w->redraw) {
        freeze(*w);
        w->redraw = false;
      } else if (wp && !w->redraw) {
        w->redraw = true;
        w->has_frozen = false;
        w->frozen = Screen{};
      }
      return 0;
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_NCHITTEST: return nc_hit_test(*w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCLBUTTONDOWN: return on_nc_button(h, wp, lp);
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        SendMessage(h, WM_SYSCOMMAND, IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lp);
      else if (wp == HTSYSMENU)
        SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, lp);
      else
        return on_nc_button(h, wp, lp);
      return 0;
    case WM_MOUSEACTIVATE:
      // A child asks its parent first, as the parent may decide for the whole family.
      if (w->parent) {
        LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wp, lp);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      // Parents are asked first, and one that answers TRUE has the last word. The default sets the
      // class cursor yet returns FALSE, so a child's own cursor replaces its parent's.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
      if (LOWORD(lp) == HTCLIENT && w->cls->cursor) SetCursor(w->cls->cursor);
      return FALSE;
    case WM_WINDOWPOSCHANGED: {
      RECT c;
      GetClientRect(h, &c);
      // WM_MOVE and WM_SIZE arise here, so a procedure that keeps this message to itself gets
      // neither.
      SendMessage(h, WM_MOVE, 0, MAKELONG(static_cast<unsigned>(w->rect.left), static_cast<unsigned>(w->rect.top)));
      SendMessage(h, WM_SIZE, IsZoomed(h) ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELONG(static_cast<unsigned>(c.right), static_cast<unsigned>(c.bottom)));
      return 0;
    }
    case WM_SYSCOMMAND: return on_syscommand(h, wp, lp);
    case WM_SYSKEYDOWN:
      // Bit 29 of lp says that Alt was down when the key was pressed.
      if (wp == VK_F4 && (GetKeyState(VK_MENU) < 0 || (lp & (1L << 29)))) {
        HWND top = top_level(h);
        // The close is posted, so the window is not destroyed while its key message is still being
        // handled.
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      if (wp == VK_F10 && !(GetKeyState(VK_MENU) < 0)) {
        SendMessage(top_level(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
      }
      return 0;
    case WM_SYSCHAR:
      // Alt with a letter or Space opens the menus, where a menu bar exists to take it.
      if (!(GetKeyState(VK_CONTROL) < 0)) {
        HWND top = top_level(h);
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wp));
      }
      return 0;
    case WM_CTLCOLOR: return 0;
    case WM_GETDLGCODE: return 0;
  }
  return 0;
}
