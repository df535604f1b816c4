// The MDI client's subclass: a right click on its empty area is the editor's.
#include "kel/core/init.h"
#include "kel/screen/client.h"

#include "kel/options/status.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"

namespace {

WNDPROC OLDCLIENTPROC = nullptr;

}  // namespace

void SUBCLASS_CLIENT() {
  OLDCLIENTPROC = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(HWNDCLIENT, GWL_WNDPROC, reinterpret_cast<intptr_t>(CLIENTWNDPROC)));
}

LRESULT CLIENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A right click on the empty area opens the window list.
  if (message == WM_RBUTTONDOWN) {
    if (Window::nCount > 0) {
      WINDOW_LIST();
      UPDATE_DISPLAY();
    }
    return 0;
  }
  return OLDCLIENTPROC ? CallWindowProc(OLDCLIENTPROC, hwnd, message, wParam, lParam)
                       : DefWindowProc(hwnd, message, wParam, lParam);
}
