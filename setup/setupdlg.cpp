// The destination dialog and the status window.
#include <vector>

#include "setup/resources/setupres.h"
#include "setup/setup.h"
#include "setup/setupinf.h"
#include "setup/setuppm.h"

namespace {

std::string ITEM_TEXT(HWND dlg, int id) {
  HWND item = GetDlgItem(dlg, id);
  // One more than the text length leaves room for the closing zero, so a path of any length is
  // read whole and an empty field gives an empty string.
  std::vector<char> buf(static_cast<size_t>(GetWindowTextLength(item)) + 1);
  GetWindowText(item, buf.data(), static_cast<int>(buf.size()));
  return buf.data();
}

// Places dlg at x = (screen width - its width) / 2, y = (screen height - its height) / divisor.
void PLACE(HWND dlg, int divisor) {
  RECT r;
  GetWindowRect(dlg, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // On a 1024 by 768 screen a 300 by 168 dialog with divisor 3 goes to x = 362, y = 200, above the
  // middle; divisor 2 would centre it at y = 300.
  SetWindowPos(dlg, 0, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / divisor, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

BOOL WELCOMEDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      std::string t;
      SETUPINFOSYS(INF_APPNAME, 0, t);
      SetWindowText(dlg, t.c_str());
      PLACE(dlg, 3);
      SendDlgItemMessage(dlg, IDC_DESTINATION, EM_LIMITTEXT, 0, 0);  // any length
      SETUPINFOSYS(INF_DEFDIR, 0, t);
      SetDlgItemText(dlg, IDC_DESTINATION, t.c_str());
      EnableWindow(GetDlgItem(dlg, IDOK), !t.empty());
      // The low word is the start and the high word the end, 0xFFFF standing for the end of the
      // text: all of it is selected, so typing replaces the default.
      SendDlgItemMessage(dlg, IDC_DESTINATION, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DESTINATION:
          EnableWindow(GetDlgItem(dlg, IDOK), GetWindowTextLength(GetDlgItem(dlg, IDC_DESTINATION)) > 0);
          return TRUE;
        case IDOK: {
          const std::string full = DESTINATION_PATH(ITEM_TEXT(dlg, IDC_DESTINATION));
          // Blanks alone are enough to enable OK, but they are stripped to an empty path, and the
          // dialog then stays open.
          if (full.empty()) return TRUE;
          // The destination goes into the menu entries' commands as the full path it becomes:
          // the home or the current directory may bring the characters in.
          if (!PMVALUEFITS(full)) {
            MsgBox(HINST, dlg, IDS_BADDSTCHARS, SZAPPNAME, MB_OK | MB_ICONINFORMATION, full.c_str());
            SetFocus(GetDlgItem(dlg, IDC_DESTINATION));
            return TRUE;
          }
          // Set only for an accepted path and before the dialog ends, since CHOOSE_DESTINATION
          // reads it as soon as it sees IDOK.
          SZDSTDIR = full;
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
      }
      break;
  }
  return FALSE;
}

BOOL STATUSDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowText(dlg, SZAPPNAME);
      PLACE(dlg, 2);
      return TRUE;
    case WM_SHOWWINDOW:
      if (wp) {
        EnableWindow(GetDlgItem(dlg, IDCANCEL), TRUE);
        SetDlgItemText(dlg, IDC_STATUSTEXT, "");
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDCANCEL || LOWORD(wp) == IDOK) {
        // Once the cancellation is confirmed the question is not asked again.
        if (COPY_CANCELLED(dlg)) return TRUE;
        // The disabled button is the only record of the answer. COPYALLFILES looks at it before
        // each attempt at a file, so a file already being copied is finished first.
        if (MsgBox(HINST, dlg, IDS_CANCELASK, SZAPPNAME, MB_YESNO | MB_ICONQUESTION) == IDYES)
          EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
