// The MDI client's subclass: a right click on its empty area is the editor's.
#include "kel/core/init.h"
#include "kel/screen/document.h"

namespace {

WNDPROC OLDCLIENTPROC = nullptr;

}  // namespace

void SUBCLASS_CLIENT() {
  OLDCLIENTPROC = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(HWNDCLIENT, GWL_WNDPROC, reinterpret_cast<intptr_t>(CLIENTWNDPROC)));
}

LRESULT CLIENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The right button opens the window list, which comes with the status line's module; until
  // then it does nothing.
  if (message == WM_RBUTTONDOWN) return 0;
  return OLDCLIENTPROC ? CallWindowProc(OLDCLIENTPROC, hwnd, message, wParam, lParam)
                       : DefWindowProc(hwnd, message, wParam, lParam);
}
