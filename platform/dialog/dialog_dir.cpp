// Directory lists: a list box filled with the files that match a file pattern and the
// directories around them, and the selection read back as a file or a directory.

#include <cstring>
#include <filesystem>

#include "platform/dialog/dialog_impl.h"

using namespace platform;
using namespace platform::ctl;

namespace {

// Splits a file spec into a directory and a pattern, makes that directory current, and fills the
// list box from it: files first, then "[..]" and the subdirectories in brackets. The brackets are
// the only record of what an entry is, and DlgDirSelect reads them back to tell a directory from a
// file. Changing the current directory lasts beyond the call, and names read from the list are
// relative to it.
bool wild(const std::string& s) { return s.find_first_of("*?[") != std::string::npos; }

bool shown(const std::string& name, UINT type) { return (type & DDL_HIDDEN) || name[0] != '.'; }

std::vector<std::string> subdirectories(const std::string& pattern, UINT type) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error code keeps an unreadable directory from throwing here; the result is then empty.
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    std::string name = e.path().filename().string();
    if (e.is_directory(ec) && shown(name, type) && wildcard_match(pattern, name)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int DlgDirList(HWND dlg, char* spec, int list, int stat, UINT type) {
  std::string s = spec && *spec ? spec : "*.*";
  std::string dir, pattern;
  // A spec without wildcards that names a directory is entered: "src" gives directory "src" and
  // pattern "*.*".
  if (!wild(s) && is_directory(s)) {
    dir = s;
    pattern = "*.*";
  } else {
    size_t slash = s.rfind('/');
    if (slash != std::string::npos) {
      dir = slash == 0 ? "/" : s.substr(0, slash);
      pattern = s.substr(slash + 1);
    } else {
      pattern = s;
    }
    if (pattern.empty()) pattern = "*.*";
  }
  // Comes before spec or the list is touched, so a failure leaves both as they were.
  if (!dir.empty() && !change_directory(dir)) return FALSE;
  // The old text's length is the only known room: "src" can take "*.*", while a two-letter name
  // stays as it is.
  if (spec && pattern.size() <= std::strlen(spec)) std::strcpy(spec, pattern.c_str());
  if (HWND lb = list ? GetDlgItem(dlg, list) : 0) {
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    auto add = [&](const std::string& t) { SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str())); };
    if (!(type & DDL_EXCLUSIVE)) {
      DirSearch ds;
      FINDDATA f;
      for (bool ok = find_first(pattern, ds, f); ok; ok = find_next(ds, f))
        if (shown(f.name, type)) add(f.name);
    }
    if (type & DDL_DIRECTORY) {
      // The root has nothing above it.
      if (current_directory() != "/") add("[..]");
      for (const std::string& d : subdirectories(pattern, type)) add("[" + d + "]");
    }
  }
  if (stat) SetDlgItemText(dlg, stat, current_directory().c_str());
  return TRUE;
}

BOOL DlgDirSelect(HWND dlg, char* out, int list) {
  HWND lb = GetDlgItem(dlg, list);
  LRESULT sel = lb ? SendMessage(lb, LB_GETCURSEL, 0, 0) : LB_ERR;
  if (out) out[0] = 0;
  if (sel < 0) return FALSE;
  LRESULT n = SendMessage(lb, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
  // One byte more than the text, for the terminator LB_GETTEXT writes; the resize below drops it
  // again.
  std::string t(static_cast<size_t>(n) + 1, '\0');
  SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(n));
  // "[src]" comes back as "src/" and "[..]" as "../", ready to have a pattern appended.
  bool directory = t.size() >= 2 && t.front() == '[' && t.back() == ']';
  if (directory) t = t.substr(1, t.size() - 2) + "/";
  if (out) std::strcpy(out, t.c_str());
  return directory ? TRUE : FALSE;
}
