// Dialog templates, in cells: Open File (9), Insert File (11) and About (30).
#include "kel/resources/resources.h"
#include "kel/resources/dialog_items.h"

namespace {

using namespace templates;

// Dialog 9, and 11 without its read-only box.
DialogTemplate FILEDIALOG(const char* caption, bool readonly_box) {
  // Both file dialogs come from this one body, so a change of position or style here reaches the
  // two alike.
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 62;
  t.cy = 19;
  t.caption = caption;
  // Item order is the tab order, and a label's mnemonic moves the focus to the next control that
  // can take it, so each label must stay directly before its control. The combobox's height of 9
  // counts its dropped list. Closed, it fills one row, which is why the directory line can sit in
  // row 3.
  t.items = {
      {"static", "File&name:", -1, CHILD | SS_LEFT, 1, 1, 10, 1},
      {"combobox", "", 501, CHILD | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
       12, 1, 34, 9},
      {"static", "Directory:", -1, CHILD | SS_LEFT, 1, 3, 10, 1},
      LABEL("", 503, 12, 3, 34),
      {"static", "&Files:", -1, CHILD | SS_LEFT, 1, 5, 20, 1},
      {"listbox", "", 502, CHILD | WS_TABSTOP | WS_GROUP | LBS_STANDARD, 1, 6, 22, 9},
      {"static", "&Directories:", -1, CHILD | SS_LEFT, 24, 5, 22, 1},
      {"listbox", "", 504, CHILD | WS_TABSTOP | WS_GROUP | LBS_STANDARD, 24, 6, 22, 9},
      LABEL("", 509, 1, 16, 45),
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 48, 1, 10),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 48, 3, 10),
      BUTTON("&Help", 642, BS_PUSHBUTTON, 48, 5, 10),
  };
  // Appended last, the box follows Help in the tab order. In dialog 11 a lookup of control 505
  // finds nothing.
  if (readonly_box) t.items.push_back(BUTTON("&Read only", 505, BS_AUTOCHECKBOX | WS_GROUP, 46, 8, 13));
  return t;
}

DialogTemplate ABOUTBOX() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 44;
  t.cy = 14;
  t.caption = "About";
  t.items = {
      {"static", "", -1, CHILD | SS_ICON, 2, 1, 3, 2},
      {"static", "Varnel Editor", -1, CHILD | SS_LEFT | SS_NOPREFIX, 8, 1, 32, 1},
      LABEL("", 802, 8, 2, 32),
      LABEL("", 801, 8, 3, 32),
      {"static", "", -1, CHILD | SS_BLACKRECT, 2, 5, 38, 1},
      LABEL("", 790, 2, 6, 38),
      LABEL("", 791, 2, 7, 38),
      LABEL("", 792, 2, 8, 38),
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 16, 10, 10),
  };
  return t;
}

}  // namespace

// FILEDIALOG runs twice, for two separate templates. No lookup comes first, so each call registers
// all three again.
void REGISTER_DIALOGS() {
  RegisterDialogResource(IDD_OPENFILE, FILEDIALOG("Open File", true));
  RegisterDialogResource(IDD_INSERTFILE, FILEDIALOG("Insert File", false));
  RegisterDialogResource(IDD_ABOUT, ABOUTBOX());
}
