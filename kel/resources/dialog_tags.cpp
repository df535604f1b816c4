// Dialog 19, "Goto Tag", in cells.
#include "kel/resources/dialog_tags.h"

// Builds the Goto Tag template in one pass, two labelled fields, a check box and a row of buttons,
// and registers it under its number without looking for an earlier one.
void REGISTER_TAGDLG() {
  constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 56;
  t.cy = 9;
  t.caption = "Goto Tag";
  // Each label precedes its field so that its mnemonic leads there. The fields end at column 53
  // (13 + 40) of 56.
  t.items = {
      {"static", "&Tag:", -1, CHILD | SS_LEFT, 2, 1, 11, 1},
      {"edit", "", IDC_TAGNAME, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 13, 1, 40, 1},
      {"static", "Tag &File:", -1, CHILD | SS_LEFT, 2, 3, 11, 1},
      {"edit", "", IDC_TAGFILE, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 13, 3, 40, 1},
      {"button", "&Ignore case", IDC_TAGIGNORECASE, CHILD | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 13, 4, 18, 1},
      {"button", "OK", IDOK, CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 6, 6, 10, 1},
      {"button", "Cancel", IDCANCEL, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 22, 6, 10, 1},
      {"button", "&Help", IDC_TAGHELP, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 38, 6, 10, 1},
  };
  RegisterDialogResource(IDD_GOTOTAG, t);
}
