// The Key Assignments dialog: binds and unbinds keys, switches the menu accelerators, loads
// and saves key-map files; Cancel puts every binding back as it was.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kel/commands/bind.h"
#include "kel/commands/bind_dialog.h"
#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/resources/dialog_keys.h"
#include "kel/screen/misc.h"

namespace {

std::string KEYFILE;  // the key-map file named last in the dialog

// Keys that many terminals send as another key, or not at all.
struct KEYNOTE {
  const char* keytext;
  const char* note;
};
const KEYNOTE NOTES[] = {
    {"Ctrl+H", "often Ctrl+BkSp"}, {"Ctrl+I", "often Tab"},     {"Ctrl+M", "often Enter"},
    {"Ctrl+[", "often Esc"},       {"Shift+BkSp", "often BkSp"}, {"Ctrl+Enter", "often Enter"},
    {"Shift+Enter", "often Enter"}, {"Ctrl+=", "often not sent"}, {"Ctrl+<", "often not sent"},
    {"Ctrl+>", "often not sent"},  {"Ctrl+0", "often not sent"}, {"Ctrl+1", "often not sent"},
    {"Ctrl+2", "often not sent"},  {"Ctrl+3", "often not sent"}, {"Ctrl+4", "often not sent"},
    {"Ctrl+5", "often not sent"},  {"Ctrl+7", "often not sent"}, {"Ctrl+8", "often not sent"},
    {"Ctrl+9", "often not sent"},  {"Alt+[", "may be lost"},
};

// The note is for display only, so an item's text need not equal the key's name: "Ctrl+H" is
// listed as "Ctrl+H (often Ctrl+BkSp)". Code that needs the key goes by the item's index, not its
// text.
std::string ITEMTEXT(const char* keytext) {
  for (const KEYNOTE& n : NOTES)
    if (strcmp(n.keytext, keytext) == 0) return std::string(keytext) + " (" + n.note + ")";
  return keytext;
}

// The key chosen in the key list (its items are the table's entries in order), or null.
const KEYTABENTRY* CHOSEN_KEY(HWND dlg) {
  // CB_GETCURSEL gives a negative value when nothing is chosen. The upper bound keeps the entry
  // that ends KEYTAB from being taken for a key.
  LRESULT i = SendDlgItemMessage(dlg, IDC_KEY, CB_GETCURSEL, 0, 0);
  return i >= 0 && i < NKEYS ? &KEYTAB[i] : nullptr;
}

std::string CHOSEN_FUNCTION(HWND dlg) {
  char name[NCMDNAME + 1] = {};
  GetDlgItemText(dlg, IDC_FUNCTION, name, sizeof name);
  return name;
}

std::string FILENAME(HWND dlg) {
  char name[128] = {};
  GetDlgItemText(dlg, IDC_KEYMAPNAME, name, sizeof name);
  return name;
}

// The menu accelerator box and the file name as the dialog shows them.
void TAKE_SETTINGS(HWND dlg) {
  CONFIG.menuaccel = IsDlgButtonChecked(dlg, IDC_MENUACCEL) == BST_CHECKED ? 1 : 0;
  KEYFILE = FILENAME(dlg);
}

}  // namespace

// Keys are added in table order because CHOSEN_KEY and the CB_SETCURSEL in ASSIGNKEYDLG use a list
// index as an index into KEYTAB. Sorting or filtering this list would bind the wrong key.
void INIT_COMBOBOXES(HWND dlg) {
  for (const NAMEENTRY* e = NAMES; e->handler; ++e)
    SendDlgItemMessage(dlg, IDC_FUNCTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->cmdname));
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
    SendDlgItemMessage(dlg, IDC_KEY, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(ITEMTEXT(k->keytext).c_str()));
}

void SHOW_CURRENT_KEYS(HWND dlg) {
  std::string f = CHOSEN_FUNCTION(dlg);
  // Emptied before the name is tested, so that with no command chosen the list doesn't keep the
  // keys of an earlier one.
  SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_RESETCONTENT, 0, 0);
  if (f.empty()) return;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
    if (strcasecmp(k->cmdname, f.c_str()) == 0)
      SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(k->keytext));
}

void SHOW_CURRENT_FUNCTION(HWND dlg) {
  const KEYTABENTRY* k = CHOSEN_KEY(dlg);
  SetDlgItemText(dlg, IDC_CURRENTFUNCTION, k ? k->cmdname : "");
}

// Assign, Unassign and Load change KEYTAB at once, not on OK; ASSIGNKEY holds the copy that Cancel
// goes back to.
BOOL ASSIGNKEYDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      INIT_COMBOBOXES(dlg);
      CheckDlgButton(dlg, IDC_MENUACCEL, CONFIG.menuaccel ? BST_CHECKED : BST_UNCHECKED);
      // The configured name is only the starting value; after that, the name last used in the
      // dialog is kept from one opening to the next.
      if (KEYFILE.empty()) KEYFILE = CONFIG.keyfile;
      // 127 characters and the closing NUL fill the 128-byte buffer in FILENAME.
      SendDlgItemMessage(dlg, IDC_KEYMAPNAME, EM_LIMITTEXT, 127, 0);
      SetDlgItemText(dlg, IDC_KEYMAPNAME, KEYFILE.c_str());
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(static_cast<uintptr_t>(lp));  // the control and its notice
      switch (id) {
        case IDC_FUNCTION:
          if (code == CBN_SELCHANGE) SHOW_CURRENT_KEYS(dlg);
          return TRUE;
        case IDC_KEY:
          if (code == CBN_SELCHANGE) SHOW_CURRENT_FUNCTION(dlg);
          return TRUE;
        case IDC_CURRENTKEYS: {
          if (code != LBN_SELCHANGE) return TRUE;
          LRESULT i = SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_GETCURSEL, 0, 0);
          char key[NKEYTEXT + 1] = {};
          // LB_GETTEXT takes no buffer size, so the length is checked first: up to NKEYTEXT (18)
          // characters and a NUL fit in key's 19 bytes.
          if (i < 0 || SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_GETTEXTLEN, i, 0) > NKEYTEXT)
            return TRUE;
          SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_GETTEXT, i, reinterpret_cast<LPARAM>(key));
          // The key itself, never another whose name merely starts with it (F1, F10).
          for (int k = 0; k < NKEYS; ++k)
            if (strcmp(KEYTAB[k].keytext, key) == 0) {
              SendDlgItemMessage(dlg, IDC_KEY, CB_SETCURSEL, k, 0);
              break;
            }
          // Setting the selection by message sends no CBN_SELCHANGE, so the function shown is
          // refreshed here.
          SHOW_CURRENT_FUNCTION(dlg);
          return TRUE;
        }
        case IDC_ASSIGN:
        case IDC_UNASSIGN: {
          const KEYTABENTRY* k = CHOSEN_KEY(dlg);
          if (k) {
            std::string keytext = k->keytext;
            if (id == IDC_ASSIGN)
              BIND_KEY(keytext.c_str(), CHOSEN_FUNCTION(dlg).c_str());
            else
              UNBIND_KEY(keytext.c_str());
          }
          // Both views are refreshed because one binding can alter both: the chosen command gains
          // or loses a key, and the chosen key gets another command or none.
          SHOW_CURRENT_KEYS(dlg);
          SHOW_CURRENT_FUNCTION(dlg);
          return TRUE;
        }
        case IDC_LOADKEYS:
          KEYFILE = FILENAME(dlg);
          // A key map carries menuaccel too, so after a load the menus and the check box must
          // follow it. A failed load changes neither, and the dialog stays as it is.
          if (LOADKEYMAP(KEYFILE.c_str(), 1)) {
            SETMENUACCEL();
            CheckDlgButton(dlg, IDC_MENUACCEL, CONFIG.menuaccel ? BST_CHECKED : BST_UNCHECKED);
            SHOW_CURRENT_KEYS(dlg);
            SHOW_CURRENT_FUNCTION(dlg);
          }
          SetFocus(GetDlgItem(dlg, IDC_LOADKEYS));
          return TRUE;
        case IDC_SAVEKEYS:
          // Must come before the save, which writes menuaccel from CONFIG and not from the check
          // box.
          TAKE_SETTINGS(dlg);
          SAVEKEYMAP(KEYFILE.c_str());
          return TRUE;
        case IDOK:
          TAKE_SETTINGS(dlg);
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        case IDC_KEYSHELP:
          CONTEXT_HELP(604);
          return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

void ASSIGNKEY() {
  // The table and the menu setting as they were, for Cancel (which also undoes a Load).
  std::vector<KEYTABENTRY> saved(std::begin(KEYTAB), std::end(KEYTAB));
  uint16_t menuaccel = CONFIG.menuaccel;
  REGISTER_ASSIGNKEYDLG();
  // Every result other than IDOK restores the bindings, not just IDCANCEL. KEYFILE is not
  // restored, so a name used for Load or Save outlasts a Cancel.
  if (DIALOGBOXINSTANCE(IDD_ASSIGNKEY, ASSIGNKEYDLG, GetFocus() ? GetFocus() : HWNDFRAME, 0) !=
      IDOK) {
    std::copy(saved.begin(), saved.end(), std::begin(KEYTAB));
    CONFIG.menuaccel = menuaccel;
  }
  // Needed after Cancel as well, since a Load may already have switched the menus, and the key
  // names shown in them must match the restored table.
  SETMENUACCEL();
}

// With the name empty, the next opening of the dialog starts from CONFIG.keyfile again.
void FORGET_KEYFILE() { KEYFILE.clear(); }
