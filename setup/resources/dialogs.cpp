// The setup program's dialogs, in cells: 1 the destination, 3 the status window.
#include "setup/resources/setupres.h"

// The four numbers that end each item are x, y, width and height in cells. The layout is
// symmetrical within 60 cells, two fewer than welcome.cx: OK starts at 14 and Cancel ends at 34 +
// 12 = 46, leaving 14 on either side. A change of width means moving the items as well.
void REGISTER_SETUP_DIALOGS() {
  constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
  DialogTemplate welcome;
  welcome.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN;
  welcome.cx = 62;
  welcome.cy = 13;
  welcome.items = {
      {"static",
       "Setup will install the demo in the following directory, which it will create on your hard disk.", -1,
       CHILD | SS_LEFT, 2, 1, 56, 2},
      {"static",
       "If you want to install the demo in a different directory, enter the name of the directory below.", -1,
       CHILD | SS_LEFT, 2, 4, 56, 2},
      {"edit", "", IDC_DESTINATION, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 2, 7, 56, 1},
      {"button", "&OK", IDOK, CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 14, 9, 12, 1},
      {"button", "&Cancel", IDCANCEL, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 34, 9, 12, 1},
  };
  RegisterDialogResource(IDD_WELCOME, welcome);

  DialogTemplate status;
  status.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN;  // shown when copying
  status.cx = 46;
  status.cy = 7;
  // The status text starts empty, to be filled in through its id. SS_NOPREFIX makes an ampersand
  // in it show as itself instead of underlining the next letter.
  status.items = {
      {"static", "", IDC_STATUSTEXT, CHILD | SS_CENTER | SS_NOPREFIX, 1, 1, 42, 1},
      {"button", "Cancel", IDCANCEL, CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 17, 3, 10, 1},
  };
  RegisterDialogResource(IDD_STATUS, status);
}

void REGISTER_SETUP_RESOURCES() {
  REGISTER_SETUP_STRINGS();
  REGISTER_SETUP_DIALOGS();
}
