// The Open File and Insert File dialogs: a name or a file pattern typed or chosen from the
// lists of files and directories; a file pattern lists its files and stays in the dialog.
#include "kel/files/filedlg_open.h"

#include <climits>

#include "kel/core/init.h"
#include "kel/editing/undo.h"
#include "kel/files/filedlg.h"
#include "kel/files/file.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"
#include "kel/resources/resources.h"
#include "kel/screen/misc.h"
#include "kel/tools/help.h"
#include "kel/search/history.h"

// Runs the modal file dialog and acts on the name it yields. GETFILENAME sets INSERTING before the
// dialog starts, and OPENDLG and SELECTFILE read it there. SELECTFILE either relists and keeps the
// dialog open, or leaves the name in FILEOPENNAME and ends with IDOK. GETFILENAME then makes a
// full path of it for OPEN_FILE or INSERTFILE, where an empty string means there is nothing to do.
uint16_t READONLY = 0;
std::string FILEOPENNAME;
std::string DEFSPEC = "*.*";
std::string OPEN_EXTENSION;
uint16_t BSTAMP = 1;

namespace {

bool INSERTING = false;       // the dialog serves Insert File
bool EXTENSION_TYPED = false;  // OPEN_EXTENSION came from a file pattern typed

constexpr int IDC_NAME = 501, IDC_FILES = 502, IDC_DIR = 503, IDC_DIRS = 504, IDC_READONLY = 505,
              IDC_STAMP = 509, IDC_HELP = 642;

const std::string& DEFAULT_EXTENSION() { return EXTENSION_TYPED ? OPEN_EXTENSION : CONFIG.defext; }

void SHOWNAME(HWND dialog, const std::string& text) { DLG_SHOWNAME(dialog, IDC_NAME, text, CB_SETEDITSEL); }

bool LIST(HWND dialog, std::string& spec) { return DLG_LIST(dialog, spec, IDC_FILES, IDC_DIR, IDC_DIRS); }

// OK: a directory or a file pattern stays in the dialog; a file name ends it.
void SELECTFILE(HWND dialog) {
  // Read before the combo box is reset, since CB_RESETCONTENT empties the edit field too. The
  // refill then includes the entry just saved.
  FILEOPENNAME = DLG_TEXT(dialog, IDC_NAME);
  SAVE_OPEN_ARG(FILEOPENNAME.c_str());
  SendDlgItemMessage(dialog, IDC_NAME, CB_RESETCONTENT, 0, 0);
  FILL_OPEN_COMBOBOX(dialog, IDC_NAME);
  std::string text = FILEOPENNAME;
  // A trailing slash is dropped, but "/" alone stays, as it names the root.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  // A directory becomes the current one, and the pattern in use takes its place as the text, so
  // the branch below lists its files.
  if (!text.empty() && change_directory(text)) text = DEFSPEC;
  if (ISWILD(text)) {
    if (!LIST(dialog, text)) {
      FILE_NOT_FOUND(text);
      return;
    }
    std::string ext = EXTENSION_ONLY(text);
    // The extension of a typed pattern replaces CONFIG.defext from here on, in later dialogs too;
    // a pattern that yields none leaves the earlier choice alone.
    if (!ext.empty()) {
      OPEN_EXTENSION = ext;
      EXTENSION_TYPED = true;
    }
    DEFSPEC = text;
    SHOWNAME(dialog, text);
    SetDlgItemText(dialog, IDC_STAMP, "");
    return;
  }
  FILEOPENNAME = text;
  // Insert File leaves READONLY as the last Open File set it.
  if (!INSERTING) READONLY = IsDlgButtonChecked(dialog, IDC_READONLY) ? 1 : 0;
  EndDialog(dialog, IDOK);
}

}  // namespace

void SAVE_OPEN_ARG(const char* text) {
  if (MAKE_HISTORYLISTS()) OPENARGS->SAVEARG(text);
}

void FILL_OPEN_COMBOBOX(HWND dialog, int control) {
  if (MAKE_HISTORYLISTS()) OPENARGS->FILLCOMBOBOX(dialog, control);
}

BOOL OPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const std::string& ext = DEFAULT_EXTENSION();
      // With the extension "txt" the list starts as "*.txt". This resets any pattern left from an
      // earlier run.
      DEFSPEC = ext.empty() ? "*.*" : "*." + ext;
      FILL_OPEN_COMBOBOX(dialog, IDC_NAME);
      // A copy, because LIST rewrites its argument.
      std::string spec = DEFSPEC;
      LIST(dialog, spec);
      SHOWNAME(dialog, DEFSPEC);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      auto id = static_cast<int>(LOWORD(wParam));
      // The notification code is taken from the high word of lParam, the 16-bit Windows packing,
      // not from wParam.
      WORD code = HIWORD(static_cast<uintptr_t>(lParam));
      switch (id) {
        case IDC_NAME:
          if (code == CBN_EDITCHANGE) SetDlgItemText(dialog, IDC_STAMP, "");
          return TRUE;
        case IDC_FILES:
          if (code == LBN_SELCHANGE) {
            std::string name = DLG_SELECTION(dialog, IDC_FILES);
            SetDlgItemText(dialog, IDC_NAME, name.c_str());
            SetDlgItemText(dialog, IDC_STAMP, BSTAMP ? GET_FILESTAMP(full_path(name)).c_str() : "");
          } else if (code == LBN_DBLCLK) {
            SELECTFILE(dialog);
          }
          return TRUE;
        case IDC_DIRS:
          if (DLG_DIRECTORY_CHOICE(dialog, code, IDC_NAME, IDC_FILES, IDC_DIR, IDC_DIRS, DEFSPEC)) SHOWNAME(dialog, DEFSPEC);
          return TRUE;
        case IDOK: SELECTFILE(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case IDC_HELP: CONTEXT_HELP(INSERTING ? 106 : 101); return TRUE;
      }
      break;
    }
  }
  return FALSE;
}

std::string GETFILENAME(bool insert) {
  INSERTING = insert;
  int r = DIALOGBOXINSTANCE(insert ? IDD_INSERTFILE : IDD_OPENFILE, OPENDLG, HWNDFRAME, 0);
  // FILEOPENNAME can hold text from an OK that only listed files before a cancel, so the dialog's
  // result is checked first.
  if (r != IDOK || FILEOPENNAME.empty()) return {};
  std::string name = FILEOPENNAME;
  // Only Open File completes a name with the default extension; Insert File takes it as typed.
  if (!insert) ADDEXT(name, DEFAULT_EXTENSION());
  return full_path(name);
}

int OPEN_FILE() {
  std::string name = GETFILENAME(false);
  if (name.empty()) return 0;
  // A file that is already open is only brought forward, and its mode stays as it is whatever the
  // box says.
  if (HWND h = ALREADYOPEN(name)) {
    BRING_FORWARD(h);
    return 1;
  }
  if (!ADDFILE(name.c_str(), 0, 0, 1)) return 0;
  if (READONLY && CURBP) CURBP->mode |= MODE_READONLY;
  return 1;
}

void INSERTFILE() {
  if (!CURWP) return;
  std::string name = GETFILENAME(true);
  if (name.empty()) return;
  if (int err = OPEN_ERROR(name)) {
    REPORT_OPEN_ERROR(name, err);
    return;
  }
  HCURSOR cursor = SetCursor(HHOURGLASS);
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  unsigned long n = INSERT_FILE(name.c_str());
  // The position saved before the insertion is put back, leaving the cursor at the start of the
  // new text. The undo record gets n, which counts a line break as one: "ab", a break and "cd"
  // make 5.
  CURWP->dotp = lp;
  CURWP->doto = o;
  CURWP->flags |= WFREFRAME;
  SAVEUNDOINFO(UNDO_INSERTED, nullptr, n);
  SetCursor(cursor);
}
