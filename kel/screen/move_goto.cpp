// Going to a line by its number: the Goto Line command and its dialog.
#include <string>

#include "kel/core/init.h"
#include "kel/resources/dialog_goto.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"
#include "kel/screen/move_family.h"

namespace {

uint32_t NLASTGOTO = 1;  // the number entered last, shown when the dialog opens

// Digits with blanks around them; a number past 32 bits is past every line, so it stops at
// the largest. 0 when the text is no number.
int LINE_NUMBER(const char* s, uint32_t* n) {
  while (*s == ' ') ++s;
  uint64_t v = 0;
  int digits = 0;
  for (; *s >= '0' && *s <= '9'; ++s, ++digits) v = std::min<uint64_t>(v * 10 + (*s - '0'), UINT32_MAX);
  while (*s == ' ') ++s;
  if (!digits || *s) return 0;
  *n = static_cast<uint32_t>(v);
  return 1;
}

}  // namespace

BOOL GOTOLINEDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(dlg, IDC_LINENUMBER, std::to_string(NLASTGOTO).c_str());
      SendDlgItemMessage(dlg, IDC_LINENUMBER, EM_SETSEL, 0, MAKELONG(0, 32767));
      SetFocus(GetDlgItem(dlg, IDC_LINENUMBER));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        char text[64] = {};
        GetDlgItemText(dlg, IDC_LINENUMBER, text, sizeof text);
        uint32_t k;
        if (LINE_NUMBER(text, &k)) {
          move::PLAIN();
          // Line k counts from 1; 0 wraps to the largest number, and so to the last line.
          GOTOLINE(static_cast<uint32_t>(k - 1));
          NLASTGOTO = k;
          CURWP->doto = 0;
        }
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

void GOTO_LINE() {
  if (!CURWP) return;
  if (!FindDialogResource(IDD_GOTOLINE)) REGISTER_GOTODLG();
  DIALOGBOXINSTANCE(IDD_GOTOLINE, GOTOLINEDLG, HWNDFRAME, 0);
}
