// Dialog 18, "Goto Line", in cells.
#include "kel/resources/dialog_goto.h"

// Builds a box with one edit field and two buttons and registers it as dialog 18, again on each
// call. The field has no digits-only style, so whoever reads it must expect any text.
void REGISTER_GOTODLG() {
  constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 32;
  t.cy = 7;
  t.caption = "Goto Line";
  t.items = {
      {"static", "Line Number:", -1, CHILD | SS_LEFT, 2, 1, 13, 1},
      {"edit", "", IDC_LINENUMBER, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 16, 1, 12, 1},
      {"button", "OK", IDOK, CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 3, 3, 10, 1},
      {"button", "Cancel", IDCANCEL, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 17, 3, 10, 1},
  };
  RegisterDialogResource(IDD_GOTOLINE, t);
}
