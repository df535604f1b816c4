// The window list: every view, to switch to, close or save; Save All and Open from there.
#include <algorithm>
#include <string>

#include "kel/core/init.h"
#include "kel/core/utf8.h"
#include "kel/core/window.h"
#include "kel/files/file_open.h"
#include "kel/files/file_save.h"
#include "kel/files/filedlg_open.h"
#include "kel/options/status.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/misc.h"
#include "kel/screen/wincmds.h"

// Lists the open views and acts on the one selected. FILL writes the list box and SWITCHARRAY in
// the same order, so the index of an entry also finds its window. Closing or saving from the
// dialog fills both again, unless no view is left. WINDOW_LIST acts on the result once the dialog
// has ended: 1 brings HWNDNEXT forward, IDC_OPENWINDOW opens a file, and 2 does nothing more.
HWND SWITCHARRAY[NSWITCH];
// Carries the chosen window from the dialog procedure to WINDOW_LIST, which clears it before each
// run.
HWND HWNDNEXT = 0;

namespace {

int NSWITCHED = 0;  // the entries of SWITCHARRAY in use

void FILL(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_WINDOWS);
  RECT r{};
  GetClientRect(list, &r);
  // At least 12 cells, so the room left for a title stays positive: " modified" takes 9 of them
  // and leaves 3.
  const int width = std::max(static_cast<int>(r.right - r.left), 12);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  NSWITCHED = 0;
  // Stays -1 when the current view is not among the entries, and LB_SETCURSEL then selects
  // nothing.
  int current = -1;
  // Stops at NSWITCH entries, the size of SWITCHARRAY; views after those are not listed.
  for (Window* w = Window::wheadp; w && NSWITCHED < NSWITCH; w = w->wnextp) {
    const std::string state = w->bp->flags & BF_MODIFIED ? " modified" : "";
    std::string entry = UTF8_TAIL(w->title, width - static_cast<int>(state.size())) + state;
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (w == CURWP) current = NSWITCHED;
    SWITCHARRAY[NSWITCHED++] = w->hwnd;
  }
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  InvalidateRect(list, nullptr, TRUE);
}

// The window of the selected entry, or 0 when nothing is selected: then the buttons that act on
// one do nothing.
HWND SELECTED(HWND dialog) {
  LRESULT i = SendDlgItemMessage(dialog, IDC_WINDOWS, LB_GETCURSEL, 0, 0);
  if (i < 0 || i >= NSWITCHED) return 0;
  return SWITCHARRAY[i];
}

// The selection returns to the current view's entry, whichever one was selected before.
void REFOCUS(HWND dialog) {
  FILL(dialog);
  SetFocus(GetDlgItem(dialog, IDC_WINDOWS));
}

void CLOSE_SELECTED(HWND dialog) {
  HWND h = SELECTED(dialog);
  if (!h || !IsWindow(h)) return;
  Window* w = VIEW_OF(h);
  if (w && w == CURWP) {
    // The next view becomes current before this one closes.
    Window* next = w->wnextp ? w->wnextp : Window::wheadp;
    // The search wraps to the head of the list, so for a sole view next is w itself and no switch
    // is made.
    if (next && next != w) SETCURRENTWINDOW(next);
  }
  CLOSEWINDOW(h);
  if (Window::wheadp) {
    REFOCUS(dialog);
  } else {
    EndDialog(dialog, 2);
  }
}

}  // namespace

BOOL WINDOWLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT r;
      GetWindowRect(dialog, &r);
      const int w = r.right - r.left, h = r.bottom - r.top;
      MoveWindow(dialog, (CXFRAME - w) / 2, (CYFRAME - h) / 2, w, h, TRUE);
      REFOCUS(dialog);
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_WINDOWS:
          // Of the list's notifications only a double click counts, and it goes on as OK does.
          if (HIWORD(static_cast<uintptr_t>(lParam)) != LBN_DBLCLK) return FALSE;
          [[fallthrough]];
        case IDOK:
          // With nothing selected the dialog stays open.
          if (!(HWNDNEXT = SELECTED(dialog))) return TRUE;
          EndDialog(dialog, 1);
          return TRUE;
        case IDC_CLOSEWINDOW:
          CLOSE_SELECTED(dialog);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 2);
          return TRUE;
        case IDC_OPENWINDOW:
          // The id itself is the result, so that OPEN_FILE runs after this dialog is gone.
          EndDialog(dialog, IDC_OPENWINDOW);
          return TRUE;
        case IDC_SAVEWINDOW:
          if (HWND h = SELECTED(dialog); h && IsWindow(h)) {
            Window* v = VIEW_OF(h);
            // A buffer without a file name has nowhere to be saved yet, so it goes to SAVEAS.
            if (v && !v->bp->fname.empty()) SAVEFILE(h);
            else SAVEAS(h);
            REFOCUS(dialog);
          }
          return TRUE;
        case IDC_SAVEALLWINDOWS:
          SAVEALL();
          REFOCUS(dialog);
          return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, 2);
      return TRUE;
  }
  return FALSE;
}

void WINDOW_LIST() {
  if (!FindDialogResource(IDD_WINDOWLIST)) REGISTER_STATUS_DIALOGS();
  HWNDNEXT = 0;
  const int r = DIALOGBOXINSTANCE(IDD_WINDOWLIST, WINDOWLISTDLG, HWNDFRAME, 0);
  // The handle is tested again because it was stored while the dialog was still running.
  if (r == 1 && HWNDNEXT && IsWindow(HWNDNEXT)) BRING_FORWARD(HWNDNEXT);
  if (r == IDC_OPENWINDOW) OPEN_FILE();
}
