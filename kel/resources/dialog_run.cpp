// Dialog 17, "Run", in cells.
#include "kel/resources/dialog_run.h"

// Builds the dialog that takes a command line, with optional redirection to an output file and
// saving of modified buffers, and registers it as dialog 17 on every call.
void REGISTER_RUNDLG() {
  constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 66;
  t.cy = 11;
  t.caption = "Run";
  // SS_NOPREFIX keeps an "&" in the directory visible. The combobox's height of 8 includes its
  // dropped list, so the closed control leaves the rows below it free for the output file.
  t.items = {
      {"static", "", IDC_RUNDIR, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 2, 1, 48, 1},
      {"static", "&Command:", -1, CHILD | SS_LEFT, 2, 3, 14, 1},
      {"combobox", "", IDC_RUNCOMMAND,
       CHILD | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 16, 3, 34, 8},
      {"button", "&Redirect output", IDC_REDIRECT, CHILD | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 2, 5, 22, 1},
      {"static", "&Output file:", -1, CHILD | SS_LEFT, 2, 6, 14, 1},
      {"edit", "", IDC_OUTPUTFILE, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 16, 6, 34, 1},
      {"button", "&Save modified buffers first", IDC_SAVERUN,
       CHILD | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 2, 8, 34, 1},
      {"button", "OK", IDOK, CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 53, 1, 10, 1},
      {"button", "Cancel", IDCANCEL, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 53, 3, 10, 1},
      {"button", "&Help", 642, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 53, 5, 10, 1},
  };
  RegisterDialogResource(IDD_RUN, t);
}
