// Focus and activation of document windows: the view with the focus is the current one, a
// click that activates a document only activates it, and a document hidden under a maximised
// one paints nothing.
#include "kel/core/window.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/move.h"

HWND HWNDACTIVE = 0;

namespace {

HWND HWNDMOUSEACT = 0;  // the window most recently told of the mouse, or the one deactivated

}  // namespace

void DOCUMENT_FOCUS(HWND hwnd, Window* view) {
  // Only the current view shows its block.
  if (CURWP && CURWP != view && CURWP->marked && CURWP->hwnd) InvalidateRect(CURWP->hwnd, nullptr, FALSE);
  SETCURRENTWINDOW(view);
  if (view->dotp && view->doto > view->dotp->used) view->doto = view->dotp->used;
  GETCARET(hwnd);
  view->flags |= WFHARD;
  UPDATE_DISPLAY();
  if (!view->marked) ShowCaret(hwnd);
}

void DOCUMENT_BLUR(HWND hwnd) {
  HideCaret(hwnd);
  DestroyCaret();
  BLBUTTONPRESSED = 0;
}

void DOCUMENT_ACTIVATE(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (wParam) {
    HWNDACTIVE = hwnd;
    HWND lost = HIWORD(static_cast<uintptr_t>(lParam));
    HWNDMOUSEACT = lost ? lost : hwnd;
  } else {
    HWNDMOUSEACT = 0;
    // A paint still due (a window just tiled) is done first; validated away, it would leave
    // the window blank until something else repainted it.
    UpdateWindow(hwnd);
    ValidateRect(hwnd, nullptr);
    if (HWNDACTIVE == hwnd) HWNDACTIVE = 0;
  }
}

void DOCUMENT_SETCURSOR(HWND hwnd) { HWNDMOUSEACT = hwnd; }

LRESULT DOCUMENT_MOUSEACTIVATE(HWND hwnd, LPARAM lParam) {
  // A click that activates another document only activates it; one into the active document
  // always counts.
  if (hwnd != HWNDMOUSEACT && hwnd != HWNDACTIVE && LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT)
    return MA_ACTIVATEANDEAT;
  return MA_ACTIVATE;
}

void DOCUMENT_NCACTIVATE(HWND hwnd) {
  SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~static_cast<LONG>(WS_MINIMIZEBOX));
}

void DOCUMENT_POSCHANGING(LPARAM lParam) {
  // A window to go behind that no longer exists: the window goes on top instead.
  auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
  if (pos && pos->hwndInsertAfter > HWND_BOTTOM && !IsWindow(pos->hwndInsertAfter)) pos->hwndInsertAfter = HWND_TOP;
}

void DOCUMENT_PAINT(HWND hwnd, Window* view) {
  if (hwnd != HWNDACTIVE && HWNDACTIVE && IsZoomed(HWNDACTIVE))
    ValidateRect(hwnd, nullptr);
  else
    view->PAINT();
}
