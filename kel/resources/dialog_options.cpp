// The Editing Defaults, File Defaults and Preferences dialogs, in cells.
#include "kel/resources/dialog_options.h"
#include "kel/resources/dialog_items.h"

namespace {

using namespace templates;

// OK, Cancel and Help in row y.
void BUTTONS(DialogTemplate& t, int y) {
  // The row is 38 cells wide: three buttons of 10 and two gaps of 4. For a width of 44, x is 3 and
  // the buttons start at 3, 17 and 31, ending before column 41. The caller must therefore set t.cx
  // first, to at least 38, and add its other items before the call so that these come last in the
  // tab order.
  int x = (t.cx - 38) / 2;
  t.items.push_back(BUTTON("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, x, y, 10));
  t.items.push_back(BUTTON("Cancel", IDCANCEL, BS_PUSHBUTTON, x + 14, y, 10));
  t.items.push_back(BUTTON("&Help", IDC_OPTIONSHELP, BS_PUSHBUTTON, x + 28, y, 10));
}

DialogTemplate EDITOPTIONS() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 44;
  t.cy = 10;
  t.caption = "Editing Defaults";
  // The range 1-16 is only text in the label. The field takes any input, so the limit has to be
  // checked where the value is read.
  t.items = {
      TEXT("&Tab spacing (1-16):", 2, 1, 21),
      FIELD(IDC_TABSIZE, 24, 1, 6),
      BUTTON("&Expand tabs with spaces", IDC_EXPANDTABS, BS_AUTOCHECKBOX | WS_GROUP, 2, 2, 30),
      BUTTON("&Autoindent", IDC_AUTOINDENT, BS_AUTOCHECKBOX, 2, 3, 30),
      TEXT("Right &margin:", 2, 5, 21),
      FIELD(IDC_RMARGIN, 24, 5, 7),
  };
  BUTTONS(t, 7);
  return t;
}

DialogTemplate FILEOPTIONS() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 66;
  t.cy = 17;
  t.caption = "File Defaults";
  // Mnemonics are kept distinct within the dialog: the two autosave lines use A and S, and the
  // help file uses P because H belongs to the Help button. The units after the number fields have
  // none, as their mnemonic would jump to the next field.
  t.items = {
      TEXT("&Keyboard configuration file:", 2, 1, 30),
      FIELD(IDC_KEYFILE, 32, 1, 31),
      TEXT("Start-up &directory:", 2, 2, 30),
      FIELD(IDC_STARTDIR, 32, 2, 31),
      TEXT("Default &extension:", 2, 3, 30),
      FIELD(IDC_DEFEXT, 32, 3, 6),
      TEXT("Default &tag file:", 2, 4, 30),
      FIELD(IDC_DEFTAGFILE, 32, 4, 31),
      TEXT("Alternate hel&p file:", 2, 5, 30),
      FIELD(IDC_ALTHELP, 32, 5, 31),
      BUTTON("&Remove trailing spaces", IDC_STRIPTRAILING, BS_AUTOCHECKBOX | WS_GROUP, 2, 7, 28),
      BUTTON("Make &backup files", IDC_BACKUP, BS_AUTOCHECKBOX, 2, 8, 28),
      BUTTON("File &locking", IDC_LOCKING, BS_AUTOCHECKBOX, 2, 9, 28),
      TEXT("&Autosave every", 2, 11, 16),
      FIELD(IDC_ASMINUTES, 19, 11, 7),
      TEXT("minutes", 27, 11, 9),
      TEXT("Auto&save every", 2, 12, 16),
      FIELD(IDC_ASCHANGES, 19, 12, 7),
      TEXT("changes", 27, 12, 9),
  };
  BUTTONS(t, 14);
  return t;
}

DialogTemplate PREFERENCES() {
  DialogTemplate t;
  t.style = BOXSTYLE;
  t.cx = 60;
  t.cy = 16;
  t.caption = "Preferences";
  constexpr DWORD RADIO = BS_AUTORADIOBUTTON;
  // An automatic radio button clears the others in its group, and a group runs from one WS_GROUP
  // to the next. Block must carry it, or choosing a cursor would clear the chosen font. Blink
  // carries it to end the cursor group. The group boxes are only frames and do not separate the
  // buttons.
  t.items = {
      {"button", "Font", -1, CHILD | BS_GROUPBOX, 1, 0, 28, 5},
      BUTTON("&System Fixed Font", IDC_SYSTEMFONT, RADIO | WS_GROUP, 3, 1, 24),
      BUTTON("&ANSI Fixed Font", IDC_ANSIFONT, RADIO, 3, 2, 24),
      BUTTON("&OEM Fixed Font", IDC_OEMFONT, RADIO, 3, 3, 24),
      {"button", "Cursor", -1, CHILD | BS_GROUPBOX, 31, 0, 27, 6},
      BUTTON("&Block", IDC_BLOCK, RADIO | WS_GROUP, 33, 1, 20),
      BUTTON("&Underline", IDC_UNDERLINE, RADIO, 33, 2, 20),
      BUTTON("&Vertical Bar", IDC_BAR, RADIO, 33, 3, 20),
      BUTTON("Blin&k", IDC_BLINK, BS_AUTOCHECKBOX | WS_GROUP, 33, 4, 20),
      BUTTON("Typing &replaces selection", IDC_TYPEREPLACES, BS_AUTOCHECKBOX | WS_GROUP, 2, 7,
              50),
      BUTTON("&Cut/copy current line if no text is selected", IDC_CUTLINE, BS_AUTOCHECKBOX, 2,
              8, 50),
      BUTTON("R&estore session", IDC_RESTORESESSION, BS_AUTOCHECKBOX, 2, 9, 50),
      TEXT("Undo &levels (0-300):", 2, 11, 22),
      FIELD(IDC_UNDOLEVELS, 25, 11, 6),
  };
  BUTTONS(t, 13);
  return t;
}

}  // namespace

// Each template is looked up by itself, so one that is registered already stays as it is while a
// missing one is still added.
void REGISTER_OPTIONSDLGS() {
  if (!FindDialogResource(IDD_EDITOPTIONS)) RegisterDialogResource(IDD_EDITOPTIONS, EDITOPTIONS());
  if (!FindDialogResource(IDD_FILEOPTIONS)) RegisterDialogResource(IDD_FILEOPTIONS, FILEOPTIONS());
  if (!FindDialogResource(IDD_PREFERENCES)) RegisterDialogResource(IDD_PREFERENCES, PREFERENCES());
}
