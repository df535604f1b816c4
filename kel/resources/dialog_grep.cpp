// Dialogs 23 "Find Files Containing...", 24 "List Files Containing..." and the status window
// "GrepStatus" (2), in cells.
#include "kel/resources/dialog_grep.h"
#include "kel/resources/dialog_items.h"

namespace {

using namespace templates;

// The default button, Cancel and Help down the right-hand side.
void RIGHT_BUTTONS(DialogTemplate& t, const char* ok) {
  // Callers add their own items first, which puts these three last in the tab order. IDOK stays
  // the identifier whatever the caption, so "&Open" in the list dialog also arrives as IDOK.
  // Columns 51 to 60 fit the 64 cells of both callers.
  t.items.push_back(BUTTON(ok, IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 51, 1, 10));
  t.items.push_back(BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 51, 3, 10));
  t.items.push_back(BUTTON("&Help", 642, BS_PUSHBUTTON, 51, 5, 10));
}

DialogTemplate GREPDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 64;
  t.cy = 17;
  t.caption = "Find Files Containing...";
  // "Directory:" has no mnemonic because the label after it cannot take the focus, which leaves D
  // to the list of directories. That list is sorted, so an entry's index need not match the order
  // of adding.
  t.items = {
      {"static", "&Pattern:", -1, CHILD | SS_LEFT, 2, 1, 12, 1},
      {"combobox", "", IDC_GREPPATTERN, CHILD | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
       14, 1, 34, 8},
      {"static", "&Files:", -1, CHILD | SS_LEFT, 2, 3, 12, 1},
      {"edit", "", IDC_GREPFILES, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 14, 3, 34, 1},
      {"static", "Directory:", -1, CHILD | SS_LEFT, 2, 5, 11, 1},
      LABEL("", IDC_GREPDIR, 14, 5, 34),
      {"static", "&Directories", -1, CHILD | SS_LEFT, 2, 7, 14, 1},
      {"listbox", "", IDC_GREPDIRS, CHILD | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
       2, 8, 24, 7},
      BUTTON("&Ignore case", IDC_GREPIGNORECASE, BS_AUTOCHECKBOX | WS_GROUP, 28, 8, 20),
      BUTTON("&Regular expression", IDC_GREPREGEXP, BS_AUTOCHECKBOX, 28, 9, 22),
  };
  RIGHT_BUTTONS(t, "OK");
  return t;
}

DialogTemplate LISTDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 64;
  t.cy = 16;
  t.caption = "List Files Containing...";
  // The pattern goes into a LABEL, so an "&" in it is shown rather than turned into an underline.
  // The file list has no LBS_SORT and keeps its entries in the order they are added.
  t.items = {
      {"static", "Pattern:", -1, CHILD | SS_LEFT, 2, 1, 9, 1},
      LABEL("", IDC_LISTPATTERN, 11, 1, 37),
      {"static", "&Files", -1, CHILD | SS_LEFT, 2, 3, 10, 1},
      {"listbox", "", IDC_LISTFILES, CHILD | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 2, 4, 46, 10},
  };
  RIGHT_BUTTONS(t, "&Open");
  return t;
}

// Modeless: no modal frame.
DialogTemplate STATUSDIALOG() {
  // Cancel is the default button here, so Enter stops the search just as Escape does. Without
  // WS_SYSMENU the caption has no close box.
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t.cx = 50;
  t.cy = 9;
  t.caption = "Find Files Containing...";
  t.items = {
      {"static", "Searching", -1, CHILD | SS_LEFT, 2, 1, 20, 1},
      LABEL("", IDC_SEARCHING, 2, 2, 44),
      LABEL("", IDC_FOUNDLABEL, 2, 3, 44),
      LABEL("", IDC_FOUNDFILE, 2, 4, 44),
      BUTTON("Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_GROUP, 19, 6, 10),
  };
  return t;
}

}  // namespace

// Only the status window is looked up first, by its name. The other two templates are registered
// again on every call.
void REGISTER_GREPDLGS() {
  RegisterDialogResource(IDD_GREP, GREPDIALOG());
  RegisterDialogResource(IDD_FILELIST, LISTDIALOG());
  if (!FindDialogResource(SZGREPSTATUS)) RegisterDialogResource(IDD_GREPSTATUS, SZGREPSTATUS, STATUSDIALOG());
}
