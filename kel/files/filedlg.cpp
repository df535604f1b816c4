// The items of the file dialogs that list files and directories.
#include "kel/files/filedlg.h"

#include <climits>

// Helpers that move text and listings between a dialog's controls and strings. The list boxes are
// filled by DlgDirList, which also changes the current directory, so relative names read later
// resolve against the directory last listed.
std::string DLG_TEXT(HWND dialog, int id) {
  int n = GetWindowTextLength(GetDlgItem(dialog, id));
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetDlgItemText(dialog, id, s.data(), n + 1);
  s.resize(std::char_traits<char>::length(s.c_str()));
  return s;
}

bool DLG_LIST(HWND dialog, std::string& spec, int files, int dir, int dirs) {
  std::string buf = spec;
  if (!DlgDirList(dialog, buf.data(), files, dir, 0)) return false;
  spec = buf.c_str();
  char all[] = "*.*";
  DlgDirList(dialog, all, dirs, 0, DDL_DIRECTORY | DDL_EXCLUSIVE);
  return true;
}

std::string DLG_SELECTION(HWND dialog, int list) {
  std::string out(PATH_MAX + 2, '\0');
  DlgDirSelect(dialog, out.data(), list);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

bool DLG_DIRECTORY_CHOICE(HWND dialog, WORD code, int name, int files, int dir, int dirs,
                          const std::string& spec) {
  if (code == LBN_SELCHANGE) {
    std::string typed = DLG_TEXT(dialog, name);
    size_t slash = typed.rfind('/');
    if (slash != std::string::npos) typed.erase(0, slash + 1);
    bool wild = typed.find_first_of("*?") != std::string::npos;
    // With "lib/" selected, a typed "src/a.txt" becomes "lib/a.txt"; a typed "*.c" or nothing
    // gives "lib/" followed by spec.
    SetDlgItemText(dialog, name, (DLG_SELECTION(dialog, dirs) + (typed.empty() || wild ? spec : typed)).c_str());
  } else if (code == LBN_DBLCLK) {
    std::string listed = DLG_SELECTION(dialog, dirs) + spec;
    return DLG_LIST(dialog, listed, files, dir, dirs);
  }
  return false;
}

void DLG_SHOWNAME(HWND dialog, int name, const std::string& text, UINT selmsg) {
  SetDlgItemText(dialog, name, text.c_str());
  SendDlgItemMessage(dialog, name, selmsg, 0, MAKELONG(0, 0xFFFF));
  SetFocus(GetDlgItem(dialog, name));
}
