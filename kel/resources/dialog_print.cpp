// Dialogs of printing, in cells: the cancel window "AbortDlg" (3), "Printer Setup" (7, also
// named "PrinterSetup"), "Page Setup" (13) and "Printer Font" (14).
#include "kel/kel.h"
#include "kel/resources/dialog_print.h"
#include "kel/resources/dialog_items.h"

namespace {

using namespace templates;

// Modeless, with no box to close it by: only Cancel ends the job.
DialogTemplate ABORTDIALOG() {
  // Without WS_VISIBLE a modeless window starts hidden, so the code that creates it must also show
  // it.
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION;
  t.cx = 40;
  t.cy = 7;
  t.caption = SZAPPNAME;
  t.items = {
      {"static", "", IDC_ABORTTEXT, CHILD | SS_CENTER | SS_NOPREFIX, 1, 1, 36, 1},
      BUTTON("Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_GROUP, 14, 3, 10),
  };
  return t;
}

DialogTemplate PRINTERDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 60;
  t.cy = 13;
  t.caption = "Printer Setup";
  // LBS_USETABSTOPS expands tab characters, so an entry can be laid out in columns. The list is
  // not sorted and keeps the order of adding.
  t.items = {
      TEXT("&Printer:", 1, 1, 20),
      {"listbox", "", IDC_PRINTERS,
       CHILD | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER, 1, 2, 44, 9},
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 47, 2, 10),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 47, 4, 10),
      BUTTON("&Setup...", IDC_PRINTERSETUP, BS_PUSHBUTTON, 47, 6, 10),
  };
  return t;
}

DialogTemplate PAGEDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 62;
  t.cy = 12;
  t.caption = "Page Setup";
  // The margin fields run top, bottom, left, right, as the table in print_setup.cpp does, but
  // their identifiers are 784, 785, 782 and 783. Go through that table rather than counting up
  // from the first one. Header uses D and Font uses N, because Help and Footer take H and F.
  t.items = {
      TEXT("Hea&der:", 1, 1, 9),
      FIELD(IDC_HEADER, 11, 1, 36),
      TEXT("&Footer:", 1, 3, 9),
      FIELD(IDC_FOOTER, 11, 3, 36),
      {"button", "Margins", -1, CHILD | BS_GROUPBOX, 1, 5, 46, 5},
      TEXT("&Top:", 3, 6, 8),
      FIELD(IDC_TOP, 12, 6, 9),
      TEXT("&Bottom:", 24, 6, 8),
      FIELD(IDC_BOTTOM, 33, 6, 9),
      TEXT("&Left:", 3, 8, 8),
      FIELD(IDC_LEFT, 12, 8, 9),
      TEXT("&Right:", 24, 8, 8),
      FIELD(IDC_RIGHT, 33, 8, 9),
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 49, 1, 11),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 49, 3, 11),
      BUTTON("Fo&nt...", IDC_PRINTFONT, BS_PUSHBUTTON, 49, 5, 11),
      BUTTON("&Help", 642, BS_PUSHBUTTON, 49, 7, 11),
  };
  return t;
}

DialogTemplate FONTDIALOG() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 58;
  t.cy = 15;
  t.caption = "Printer Font";
  // Neither list is sorted. For the sizes this matters, since sorting as text would put "10"
  // before "8".
  t.items = {
      TEXT("&Typeface:", 1, 1, 20),
      {"listbox", "", IDC_FACES, CHILD | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 1, 2, 30, 11},
      TEXT("&Size:", 33, 1, 8),
      {"listbox", "", IDC_SIZES, CHILD | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 33, 2, 8, 11},
      BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 44, 2, 11),
      BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, 44, 4, 11),
      BUTTON("&Help", 642, BS_PUSHBUTTON, 44, 6, 11),
  };
  return t;
}

}  // namespace

// PAGE_SETUP calls this when it finds no IDD_PAGESETUP, and its Font button then opens
// IDD_PRINTERFONT without a lookup. The two must therefore stay registered together.
void REGISTER_PRINT_DIALOGS() {
  RegisterDialogResource(IDD_ABORT, SZABORTDLG, ABORTDIALOG());
  RegisterDialogResource(IDD_PRINTERSETUP, SZPRINTERSETUPDLG, PRINTERDIALOG());
  RegisterDialogResource(IDD_PAGESETUP, PAGEDIALOG());
  RegisterDialogResource(IDD_PRINTERFONT, FONTDIALOG());
}
