// Dialog 10: a name typed or chosen from the lists of files and directories; a directory or a
// file pattern lists its files and keeps the dialog open; an existing file is replaced only
// when the user agrees.
#include <sys/stat.h>

#include "kel/tools/help.h"
#include "kel/files/filedlg.h"
#include "kel/files/file.h"
#include "kel/files/file_identity.h"
#include "kel/files/file_save.h"
#include "kel/files/file_write.h"
#include "kel/files/filedlg_save.h"

namespace {

constexpr int IDC_FILES = 502, IDC_DIR = 503, IDC_DIRS = 504, IDC_NAME = 507, IDC_HELP = 642;

void SHOWNAME(HWND dialog, const std::string& text) { DLG_SHOWNAME(dialog, IDC_NAME, text, EM_SETSEL); }

bool LIST(HWND dialog, std::string& spec) { return DLG_LIST(dialog, spec, IDC_FILES, IDC_DIR, IDC_DIRS); }

// OK: a directory or a file pattern stays in the dialog; a new file ends it, an existing one
// after the question.
void SAVEASSELECTFILE(HWND dialog) {
  std::string text = DLG_TEXT(dialog, IDC_NAME);
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  if (!text.empty() && change_directory(text)) text = "*.*";
  if (ISWILD(text)) {
    if (!LIST(dialog, text)) {
      FILE_NOT_FOUND(text);
      return;
    }
    SAVEASSPEC = text;
    SHOWNAME(dialog, text);
    return;
  }
  // A link is named with the file it leads to: that is the one replaced, or made.
  std::string path = full_path(text), question;
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::string to = RESOLVE_LINKS(path);
    question = FILE_EXISTS(to.c_str()) ? format("%s is a link. Replace existing %s?", text.c_str(), to.c_str())
                                       : format("%s is a link to %s, which does not exist. Create it?", text.c_str(), to.c_str());
  } else if (FILE_EXISTS(text.c_str())) {
    question = format("Replace existing %s?", text.c_str());
  }
  if (!question.empty()) {
    switch (MessageBox(dialog, question.c_str(), SZAPPNAME, MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES: break;
      case IDNO: return;
      default: EndDialog(dialog, IDCANCEL); return;
    }
  }
  SAVEID = FILE_IDENTITY(path);
  SAVENAME = text;
  EndDialog(dialog, IDOK);
}

}  // namespace

BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SAVEID = FILEID{};
      SetWindowText(dialog, MODE ? "Write Block" : "Save File As...");
      std::string spec = SAVEASSPEC;
      if (!LIST(dialog, spec)) {
        spec = SAVEASSPEC = "*.*";
        LIST(dialog, spec);
      }
      SHOWNAME(dialog, FILENAME_ONLY(SAVENAME));
      EnableWindow(GetDlgItem(dialog, IDOK), !SAVENAME.empty());
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      auto id = static_cast<int>(LOWORD(wParam));
      WORD code = HIWORD(static_cast<uintptr_t>(lParam));
      switch (id) {
        case IDC_NAME:
          if (code == EN_CHANGE) EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, IDC_NAME)) > 0);
          return TRUE;
        case IDC_FILES:
          if (code == LBN_SELCHANGE)
            SetDlgItemText(dialog, IDC_NAME, DLG_SELECTION(dialog, IDC_FILES).c_str());
          else if (code == LBN_DBLCLK)
            SAVEASSELECTFILE(dialog);
          return TRUE;
        case IDC_DIRS:
          if (DLG_DIRECTORY_CHOICE(dialog, code, IDC_NAME, IDC_FILES, IDC_DIR, IDC_DIRS, SAVEASSPEC)) SHOWNAME(dialog, SAVEASSPEC);
          return TRUE;
        case IDOK: SAVEASSELECTFILE(dialog); return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        case IDC_HELP: CONTEXT_HELP(MODE ? 108 : 104); return TRUE;
      }
      break;
    }
  }
  return FALSE;
}
