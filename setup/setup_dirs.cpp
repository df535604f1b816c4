// The destination: the name typed made a full path, the free space where it would be made,
// and the directory tree made before anything is copied.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>

#include "setup/resources/setupres.h"
#include "setup/setup.h"
#include "setup/setupinf.h"

std::string DESTINATION_PATH(const std::string& typed) {
  std::string t = typed;
  STRIPENDBLANKS(t);
  if (t.empty()) return t;
  if (t == "~" || t.rfind("~/", 0) == 0) {
    const char* home = GetEnv("HOME");
    t = std::string(home ? home : "") + "/" + t.substr(t.size() > 1 ? 2 : 1);
  }
  return full_path(t);
}

bool FREE_SPACE_KB(const std::string& dir, uint64_t& kb) {
  std::string at = full_path(dir);
  struct statvfs fs {};
  // The nearest parent that exists is where the new directories would take their room.
  while (::statvfs(system_path(at).c_str(), &fs) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return false;
    if (at == "/") return false;
    size_t slash = at.rfind('/');
    at = slash == 0 ? "/" : at.substr(0, slash);
  }
  kb = static_cast<uint64_t>(fs.f_bavail) * static_cast<uint64_t>(fs.f_frsize) / 1024;
  return true;
}

namespace {

bool IS_DIR(const std::string& path) {
  struct stat st {};
  return ::stat(system_path(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes path and its missing parents; the first one that cannot be made, or empty when done.
std::string MAKE_TREE(const std::string& path) {
  if (IS_DIR(path)) return {};
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    std::string failed = MAKE_TREE(path.substr(0, slash));
    if (!failed.empty()) return failed;
  }
  if (::mkdir(system_path(path).c_str(), 0777) != 0 && !(errno == EEXIST && IS_DIR(path))) return path;
  return {};
}

}  // namespace

int CREATEDSTDIRTREE(HWND status) {
  SetDlgItemText(status, IDC_STATUSTEXT, load_string(IDS_CREATINGDIR).c_str());
  std::string failed = MAKE_TREE(SZDSTDIR);
  std::string t;
  const int n = static_cast<int>(SETUPINFOSYS(INF_NDIRS, 0, t));
  for (int i = 0; i < n && failed.empty(); ++i) {
    SETUPINFOSYS(INF_DIRNAME, i, t);
    failed = MAKE_TREE(INSTALL_PATH(SZDSTDIR, t, ""));
  }
  if (!failed.empty() || !change_directory(SZDSTDIR)) {
    MsgBox(HINST, status, IDS_NODIR, SZAPPNAME, MB_OK | MB_ICONINFORMATION,
           (failed.empty() ? SZDSTDIR : failed).c_str());
    return 0;
  }
  return 1;
}
