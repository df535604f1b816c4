// The Key Assignments dialog, in cells.
#include "kel/resources/dialog_keys.h"

namespace {

// Lays out one dialog that shows key bindings from both sides: a function with its keys on the
// left, a key with its function on the right. Below them come the menu accelerator switch, the
// configuration file's name with Load and Save, and the closing buttons. PUSH makes the push
// buttons, and the finished template is registered once.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;

DialogItem PUSH(const char* text, int id, DWORD kind, int x, int y) {
  return {"button", text, id, CHILD | WS_TABSTOP | kind, x, y, 11, 1};
}

}  // namespace

void REGISTER_ASSIGNKEYDLG() {
  // A repeated call ends here, before a second template is built.
  if (FindDialogResource(IDD_ASSIGNKEY)) return;
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.cx = 66;
  t.cy = 19;
  t.caption = "Key Assignments";
  // Comboboxes and listboxes share these window styles. Each item adds the bits of its own class,
  // since CBS_ and LBS_ values overlap in meaning.
  constexpr DWORD LIST = CHILD | WS_TABSTOP | WS_GROUP | WS_VSCROLL;
  // Only the function list is sorted, so its indexes do not follow the order of adding.
  t.items = {
      {"static", "&Function:", -1, CHILD | SS_LEFT, 2, 1, 24, 1},
      {"combobox", "", IDC_FUNCTION, LIST | CBS_DROPDOWNLIST | CBS_SORT, 2, 2, 26, 10},
      {"static", "Current Keys:", -1, CHILD | SS_LEFT, 2, 4, 24, 1},
      {"listbox", "", IDC_CURRENTKEYS, LIST | WS_BORDER | LBS_NOTIFY, 2, 5, 26, 6},
      {"static", "&Key:", -1, CHILD | SS_LEFT, 31, 1, 33, 1},
      {"combobox", "", IDC_KEY, LIST | CBS_DROPDOWNLIST, 31, 2, 33, 10},
      {"static", "Current Function:", -1, CHILD | SS_LEFT, 31, 4, 33, 1},
      {"static", "", IDC_CURRENTFUNCTION, CHILD | SS_LEFT, 31, 5, 33, 1},
      PUSH("&Assign", IDC_ASSIGN, BS_PUSHBUTTON | WS_GROUP, 31, 7),
      PUSH("&Unassign", IDC_UNASSIGN, BS_PUSHBUTTON, 45, 7),
      {"button", "&Enable menu accelerators", IDC_MENUACCEL,
       CHILD | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 2, 12, 40, 1},
      {"static", "&Name of keyboard configuration file:", -1, CHILD | SS_LEFT, 2, 13, 40, 1},
      {"edit", "", IDC_KEYMAPNAME, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 2, 14, 48, 1},
      PUSH("&Load", IDC_LOADKEYS, BS_PUSHBUTTON | WS_GROUP, 52, 13),
      PUSH("&Save", IDC_SAVEKEYS, BS_PUSHBUTTON, 52, 14),
      PUSH("OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 12, 16),
      PUSH("Cancel", IDCANCEL, BS_PUSHBUTTON, 27, 16),
      PUSH("&Help", IDC_KEYSHELP, BS_PUSHBUTTON, 42, 16),
  };
  RegisterDialogResource(IDD_ASSIGNKEY, t);
}
