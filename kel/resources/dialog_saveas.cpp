// Dialog 10, in cells: the name to save a buffer under, or to write a block to.
#include "kel/resources/resources.h"

namespace {

// Builds and registers the one template for dialog 10. The name is typed into an edit field, with
// a list of files and a list of directories beside each other below it.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;

DialogTemplate SAVEASBOX() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 62;
  t.cy = 18;
  t.caption = "Save File As...";
  // Identifiers 502, 503 and 504 mean the same as in the Open File template, but the name field is
  // 507, not 501. LBS_STANDARD already brings the border, scroll bar, sorting and notifications.
  t.items = {
      {"static", "File&name:", -1, CHILD | SS_LEFT, 1, 1, 10, 1},
      {"edit", "", 507, CHILD | WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL, 12, 1, 34, 1},
      {"static", "Directory:", -1, CHILD | SS_LEFT, 1, 3, 10, 1},
      {"static", "", 503, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 12, 3, 34, 1},
      {"static", "&Files:", -1, CHILD | SS_LEFT, 1, 5, 20, 1},
      {"listbox", "", 502, CHILD | WS_TABSTOP | WS_GROUP | LBS_STANDARD, 1, 6, 22, 10},
      {"static", "&Directories:", -1, CHILD | SS_LEFT, 24, 5, 22, 1},
      {"listbox", "", 504, CHILD | WS_TABSTOP | WS_GROUP | LBS_STANDARD, 24, 6, 22, 10},
      {"button", "OK", IDOK, CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 48, 1, 10, 1},
      {"button", "Cancel", IDCANCEL, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 48, 3, 10, 1},
      {"button", "&Help", 642, CHILD | WS_TABSTOP | BS_PUSHBUTTON, 48, 5, 10, 1},
  };
  return t;
}

}  // namespace

void REGISTER_SAVEAS_DIALOG() {
  // The lookup makes repeated calls harmless: the first template stays.
  if (!FindDialogResource(IDD_SAVEAS)) RegisterDialogResource(IDD_SAVEAS, SAVEASBOX());
}
