// The Find, Replace and Confirm Replacement dialogs, in cells.
#include "kel/resources/dialog_search.h"
#include "kel/resources/dialog_items.h"

namespace {

using namespace templates;

// Builds the three search dialogs as data and hands them to the window system. Each builder fills
// a fresh template with a frame, a size and a list of controls, and keeps no state between calls.
// REGISTER_SEARCHDLGS looks each dialog up first and runs a builder only for one that is not there
// yet.
constexpr DWORD COMBO = CHILD | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;

DialogTemplate FINDDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 56;
  t.cy = 9;
  t.caption = "Find";
  // A label stands right before its field, because the dialog manager passes the label's mnemonic
  // on to the next control. The combo box's height of 8 counts its dropped list: from row 1 it
  // ends at 9, the dialog's own height.
  t.items = {
      TEXT("&Pattern:", 2, 1, 9),
      {"combobox", "", IDC_PATTERN, COMBO, 12, 1, 41, 8},
      BUTTON("&Ignore case", IDC_IGNORECASE, BS_AUTOCHECKBOX | WS_GROUP, 12, 3, 16),
      BUTTON("&Regular expression", IDC_REGEXP, BS_AUTOCHECKBOX, 30, 3, 23),
      BUTTON("&Next", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 2, 5, 10),
      BUTTON("Pre&vious", IDC_PREVIOUS, BS_PUSHBUTTON, 15, 5, 12),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 30, 5, 10),
      BUTTON("&Help", IDC_HELP, BS_PUSHBUTTON, 43, 5, 10),
  };
  return t;
}

DialogTemplate REPLACEDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 60;
  t.cy = 11;
  t.caption = "Replace";
  // Both lists drop to the same row: 1 + 8 and 3 + 6 give 9.
  t.items = {
      TEXT("&Pattern:", 2, 1, 13),
      {"combobox", "", IDC_PATTERN, COMBO, 16, 1, 41, 8},
      TEXT("R&eplacement:", 2, 3, 13),
      {"combobox", "", IDC_REPLACEMENT, COMBO, 16, 3, 41, 6},
      BUTTON("&Ignore case", IDC_IGNORECASE, BS_AUTOCHECKBOX | WS_GROUP, 2, 5, 16),
      BUTTON("&Regular expressions", IDC_REGEXP, BS_AUTOCHECKBOX, 19, 5, 24),
      BUTTON("&Confirm changes", IDC_CONFIRM, BS_AUTOCHECKBOX, 2, 6, 20),
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 8, 8, 10),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 24, 8, 10),
      BUTTON("&Help", IDC_HELP, BS_PUSHBUTTON, 40, 8, 10),
  };
  return t;
}

// Modeless: no modal frame; the question mark is painted by the dialog's procedure in the top
// row, left of the question.
DialogTemplate CONFIRMDIALOG() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t.cx = 50;
  t.cy = 5;
  t.caption = "Confirm Replacement";
  t.items = {
      TEXT("", 11, 0, 30),
      BUTTON("&Yes", IDYES, BS_DEFPUSHBUTTON | WS_GROUP, 2, 2, 9),
      BUTTON("&No", IDNO, BS_PUSHBUTTON, 13, 2, 9),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 24, 2, 10),
      BUTTON("&Confirm", IDC_CONFIRM, BS_AUTOCHECKBOX | WS_GROUP, 36, 2, 12),
  };
  // TEXT takes no id, so the question gets its own here; it has to stay first in the list.
  t.items[0].id = IDC_QUESTION;
  return t;
}

}  // namespace

void REGISTER_SEARCHDLGS() {
  if (!FindDialogResource(IDD_FIND)) RegisterDialogResource(IDD_FIND, FINDDIALOG());
  if (!FindDialogResource(IDD_REPLACE)) RegisterDialogResource(IDD_REPLACE, REPLACEDIALOG());
  // Looked up by name, so a template known only by number 1 does not stop this one.
  if (!FindDialogResource(SZCONFIRMREPLACE))
    RegisterDialogResource(IDD_CONFIRMREPLACE, SZCONFIRMREPLACE, CONFIRMDIALOG());
}
