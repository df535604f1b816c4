// A document window comes and goes with its view: the first brings the editing menus and the
// status line, the last takes them away; its size gives the view's rows and columns.
#include "kel/commands/bind.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/window.h"
#include "kel/files/autosave.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/misc.h"
#include "kel/tools/compare.h"

namespace {

void FIRST_DOCUMENT() {
  SendMessage(HWNDCLIENT, WM_MDISETMENU, 0, MAKELONG(HEDITMENU, HEDITMENUWINDOW));
  DrawMenuBar(HWNDFRAME);
  HWNDSTATUS = CreateWindow(SZSTATUSCLASS, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, CYFRAME - CYSTATUS,
                            CXFRAME, CYSTATUS, HWNDFRAME, static_cast<HMENU>(2), HINST, nullptr);
  ShowWindow(HWNDSTATUS, SW_SHOW);
  PLACE_CLIENT();
}

void LAST_DOCUMENT() {
  SendMessage(HWNDCLIENT, WM_MDISETMENU, 0, MAKELONG(HNOFILEMENU, HNOFILEMENUWINDOW));
  DrawMenuBar(HWNDFRAME);
  if (HWNDSTATUS) DestroyWindow(HWNDSTATUS);
  HWNDSTATUS = 0;
  PLACE_CLIENT();  // the client takes the status line's row back
  SETCURRENTWINDOW(nullptr);
  CURBP = nullptr;
}

}  // namespace

void DOCUMENT_CREATE(HWND hwnd, LPARAM lParam) {
  if (++Window::nCount == 1) FIRST_DOCUMENT();
  auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  auto* mcs = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
  Window* view = mcs && mcs->lParam ? reinterpret_cast<Window*>(mcs->lParam) : CURWP;
  SetWindowLongPtr(hwnd, 0, reinterpret_cast<intptr_t>(view));
  if (view) view->hwnd = hwnd;
}

void DOCUMENT_DESTROY(HWND hwnd, Window* view) {
  // A compared window that goes ends the compare.
  if (FCOMPARING && (hwnd == HWNDFILE1 || hwnd == HWNDFILE2) && HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
  BUFFER* b = view->bp;
  int n = b ? b->nwindows : 0;
  if (n == 1) DELETE_AUTOSAVE(b);
  SetWindowLongPtr(hwnd, 0, 0);
  delete view;  // the buffer goes with its last view
  if (n > 1) SET_TITLES(b);
  if (--Window::nCount <= 0 && !EXITING) LAST_DOCUMENT();
}

void DOCUMENT_SIZE(Window* view, LPARAM lParam) {
  view->nrows = static_cast<uint16_t>(HIWORD(static_cast<uintptr_t>(lParam)) / NCHARHEIGHT);
  view->ncols = static_cast<uint16_t>(LOWORD(static_cast<uintptr_t>(lParam)) / NCHARWIDTH);
  // After a smaller window the cursor may lie below it: the next update or move brings it
  // back into view.
  view->flags |= WFREFRAME;
  FNEEDTOREFRAME = 1;
}

void DOCUMENT_SYSCOMMAND(WPARAM wParam) {
  // Whether documents are maximised is a setting, kept as the user leaves them.
  if ((wParam & 0xFFF0) == SC_MAXIMIZE) CONFIG.maximized = 1;
  if ((wParam & 0xFFF0) == SC_RESTORE) CONFIG.maximized = 0;
}
