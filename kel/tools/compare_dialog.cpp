// The Compare dialog (the two files, their start lines, the layout) and the modeless compare
// window that steps from difference to match and back.
#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/files/filedlg.h"
#include "kel/tools/compare.h"

namespace {

// Collects the settings of a compare and then drives its steps from a small window. COMPDLG puts
// the files and start lines into the shared variables before it closes with IDOK, and COMPARE
// reads them from there. DIFFDLG opens with a difference already on show, so the first step looks
// for a match; STEP then switches between RESYNC and COMPAREFROMHERE after each success. A step
// that finds nothing ends the compare.
int NEXTSTEP = 1;  // 1: the next match; 2: the next difference

void ENABLE_OK(HWND dlg) {
  EnableWindow(GetDlgItem(dlg, IDOK), !DLG_TEXT(dlg, IDC_FILE1).empty() && !DLG_TEXT(dlg, IDC_FILE2).empty());
}

// The number typed, or 1 when it is 0 or no number.
uint16_t START_LINE(HWND dlg, int id) {
  BOOL ok = FALSE;
  UINT n = GetDlgItemInt(dlg, id, &ok, FALSE);
  // The upper bound keeps the cast from wrapping: 70000 gives 1, not 4464.
  return ok && n > 0 && n <= 65535 ? static_cast<uint16_t>(n) : 1;
}

void STEP(HWND dlg) {
  bool found = NEXTSTEP == 1 ? RESYNC() : COMPAREFROMHERE();
  if (!found) {
    // Shown before END_COMPARE, which destroys dlg, the owner of this box.
    MessageBox(dlg, NEXTSTEP == 1 ? "No match found." : "No more differences.", "Compare", MB_OK | MB_ICONEXCLAMATION);
    END_COMPARE();
    return;
  }
  // Switched before the button is labelled, so the label names what the next press will do.
  NEXTSTEP = NEXTSTEP == 1 ? 2 : 1;
  SetDlgItemText(dlg, IDC_DIFFTEXT, SZCOMPAREMSG.c_str());
  SetDlgItemText(dlg, IDC_DIFFSTEP, NEXTSTEP == 1 ? "&Next Match" : "&Next Difference");
}

}  // namespace

BOOL COMPDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      // A name left from an earlier compare is kept; only an empty one is filled from the current
      // buffer.
      if (FILE1.empty() && CURBP) FILE1 = CURBP->fname;
      SetDlgItemText(dlg, IDC_FILE1, FILE1.c_str());
      SetDlgItemText(dlg, IDC_FILE2, FILE2.c_str());
      SetDlgItemInt(dlg, IDC_LINE1, LINE1, FALSE);
      SetDlgItemInt(dlg, IDC_LINE2, LINE2, FALSE);
      CheckRadioButton(dlg, IDC_HORIZONTAL, IDC_VERTICAL, ORIENTATION);
      ENABLE_OK(dlg);
      SendDlgItemMessage(dlg, IDC_FILE1, EM_SETSEL, 0, MAKELONG(0, 32767));
      SetFocus(GetDlgItem(dlg, IDC_FILE1));
      // FALSE tells the dialog manager to leave the focus where it was just set.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_FILE1:
        case IDC_FILE2:
          if (HIWORD(static_cast<uintptr_t>(lp)) == EN_CHANGE) ENABLE_OK(dlg);
          break;
        case IDC_HORIZONTAL:
        case IDC_VERTICAL:
          CheckRadioButton(dlg, IDC_HORIZONTAL, IDC_VERTICAL, LOWORD(wp));
          // Holds the control's id itself, and takes effect at the click, whereas files and lines
          // wait for OK.
          ORIENTATION = LOWORD(wp);
          return TRUE;
        case IDOK:
          FILE1 = DLG_TEXT(dlg, IDC_FILE1);
          FILE2 = DLG_TEXT(dlg, IDC_FILE2);
          LINE1 = START_LINE(dlg, IDC_LINE1);
          LINE2 = START_LINE(dlg, IDC_LINE2);
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case 642: CONTEXT_HELP(112); return TRUE;
      }
      break;
  }
  return FALSE;
}

BOOL DIFFDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      // Centred over the frame, at its top.
      RECT f{}, d{};
      GetWindowRect(HWNDFRAME, &f);
      GetWindowRect(dlg, &d);
      // A frame 800 wide and a dialog 300 wide give an offset of 250 from the frame's left edge.
      int x = f.left + ((f.right - f.left) - (d.right - d.left)) / 2;
      int y = f.top + GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYBORDER);
      SetWindowPos(dlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      NEXTSTEP = 1;
      SetDlgItemText(dlg, IDC_DIFFSTEP, "&Next Match");
      SetDlgItemText(dlg, IDC_DIFFTEXT, SZCOMPAREMSG.c_str());
      // From here on END_COMPARE knows HDLGMODELESS as this window and will destroy it.
      FCOMPARING = 1;
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDC_DIFFSTEP) STEP(dlg);
      if (LOWORD(wp) == IDCANCEL) END_COMPARE();
      return TRUE;
    case WM_CLOSE:
      // Closing goes through END_COMPARE so that the highlights in both views go with the window.
      END_COMPARE();
      return TRUE;
  }
  return FALSE;
}
