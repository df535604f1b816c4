// Dialogs 12, "Current Buffer", and 29, "Window List", in cells.
#include "kel/resources/dialog_status.h"
#include "kel/resources/dialog_items.h"

using namespace templates;

// Fills two templates, one after the other, and registers each as soon as its controls are listed.
// Places and sizes are in cells, in the order left, top, width, height. No lookup comes first,
// unlike in the search dialogs, so a second call registers both again.
void REGISTER_STATUS_DIALOGS() {
  DialogTemplate b;
  b.style = BOXSTYLE;
  b.cx = 62;
  b.cy = 15;
  b.caption = "Current Buffer";
  // SS_NOPREFIX shows an ampersand in a file name as it is instead of underlining the next letter.
  // The two top lines end at column 48 (2 + 46), one short of the buttons at 49.
  b.items = {
      {"static", "", IDC_BUFFERFILE, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 2, 1, 46, 1},
      {"static", "", IDC_BUFFERSTATE, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 2, 2, 46, 1},
      {"static", "&Tab spacing (1-16):", -1, CHILD | SS_LEFT, 2, 4, 21, 1},
      {"edit", "", IDC_TABSPACING, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 24, 4, 6, 1},
      BUTTON("&Expand tabs with spaces", IDC_EXPANDTABS, BS_AUTOCHECKBOX | WS_GROUP, 2, 6, 30),
      BUTTON("&Word wrap", IDC_WORDWRAP, BS_AUTOCHECKBOX, 2, 7, 30),
      {"static", "Right &margin:", -1, CHILD | SS_LEFT, 2, 9, 21, 1},
      {"edit", "", IDC_RIGHTMARGIN, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 24, 9, 8, 1},
      BUTTON("&Autoindent", IDC_AUTOINDENT, BS_AUTOCHECKBOX | WS_GROUP, 2, 11, 30),
      BUTTON("&Read only", IDC_BUFFERREADONLY, BS_AUTOCHECKBOX, 2, 12, 30),
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 49, 1, 10),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 49, 3, 10),
      BUTTON("&Help", 642, BS_PUSHBUTTON, 49, 5, 10),
  };
  RegisterDialogResource(IDD_CURRENTBUFFER, b);

  DialogTemplate w;
  w.style = BOXSTYLE;
  w.cx = 66;
  w.cy = 16;
  w.caption = "Window List";
  // LBS_NOTIFY makes the list report selections and double clicks to the dialog. Switch To carries
  // IDOK and is the default button, so Enter switches.
  w.items = {
      {"listbox", "", IDC_WINDOWS, CHILD | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 1, 1, 48, 13},
      BUTTON("Switch &To", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 51, 1, 12),
      BUTTON("&Close", IDC_CLOSEWINDOW, BS_PUSHBUTTON, 51, 3, 12),
      BUTTON("&Save", IDC_SAVEWINDOW, BS_PUSHBUTTON, 51, 5, 12),
      BUTTON("Save &All", IDC_SAVEALLWINDOWS, BS_PUSHBUTTON, 51, 7, 12),
      BUTTON("&Open...", IDC_OPENWINDOW, BS_PUSHBUTTON, 51, 9, 12),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 51, 11, 12),
  };
  RegisterDialogResource(IDD_WINDOWLIST, w);
}
