// Dialog 16 "Compare" and the compare window "Diff2" (4), in cells.
#include "kel/resources/dialog_compare.h"

namespace {

// Builds the template that asks for two files with a starting line each, and the small window that
// steps through the matches. ITEM makes every control, and REGISTER_COMPAREDLGS hands both results
// to the resource registry. The templates hold layout only, and code reaches the controls through
// the identifiers in the header.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;

// Every item is one cell high. Unlike BUTTON in dialog_items.h, this adds no WS_TABSTOP, so
// callers must pass it.
DialogItem ITEM(const char* cls, const char* text, int id, DWORD style, int x, int y, int cx) {
  return {cls, text, id, CHILD | style, x, y, cx, 1};
}

DialogTemplate COMPAREDIALOG() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 64;
  t.cy = 11;
  t.caption = "Compare";
  constexpr DWORD EDIT = WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL;
  // BS_RADIOBUTTON does not check itself, so the dialog procedure must set both buttons on a
  // click. WS_GROUP on Horizontal and on OK bounds the pair for the arrow keys.
  t.items = {
      ITEM("static", "File &1:", -1, SS_LEFT, 2, 1, 8),
      ITEM("edit", "", IDC_FILE1, EDIT, 10, 1, 26),
      ITEM("static", "&Line:", -1, SS_LEFT, 38, 1, 6),
      ITEM("edit", "", IDC_LINE1, EDIT, 44, 1, 6),
      ITEM("static", "File &2:", -1, SS_LEFT, 2, 3, 8),
      ITEM("edit", "", IDC_FILE2, EDIT, 10, 3, 26),
      ITEM("static", "L&ine:", -1, SS_LEFT, 38, 3, 6),
      ITEM("edit", "", IDC_LINE2, EDIT, 44, 3, 6),
      ITEM("button", "H&orizontal", IDC_HORIZONTAL, WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, 10, 5, 16),
      ITEM("button", "&Vertical", IDC_VERTICAL, BS_RADIOBUTTON, 28, 5, 14),
      ITEM("button", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 8, 8, 10),
      ITEM("button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 24, 8, 10),
      ITEM("button", "&Help", 642, WS_TABSTOP | BS_PUSHBUTTON, 40, 8, 10),
  };
  return t;
}

DialogTemplate DIFFWINDOW() {
  DialogTemplate t;
  // WS_VISIBLE shows the window as soon as it is created.
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t.cx = 44;
  t.cy = 6;
  t.caption = "Compare";
  t.items = {
      ITEM("static", "", IDC_DIFFTEXT, SS_CENTER | SS_NOPREFIX, 1, 1, 40),
      ITEM("button", "&Next Match", IDC_DIFFSTEP, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 4, 3, 20),
      ITEM("button", "&Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 28, 3, 12),
  };
  return t;
}

}  // namespace

void REGISTER_COMPAREDLGS() {
  RegisterDialogResource(IDD_COMPARE, COMPAREDIALOG());
  // The lookup goes by name, so a repeated call leaves the earlier "Diff2" in place.
  if (!FindDialogResource(SZDIFF2)) RegisterDialogResource(IDD_DIFF, SZDIFF2, DIFFWINDOW());
}
