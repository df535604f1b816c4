// File names and the tests and reports around opening a file. Names are kept and compared as
// they are: case is never changed.
#include "kel/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <ctime>

#include "kel/core/init.h"
#include "kel/options/status.h"
#include "kel/screen/misc.h"

int ISWILD(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

std::string FILENAME_ONLY(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string EXTENSION_ONLY(const std::string& name) {
  std::string last = FILENAME_ONLY(name);
  size_t dot = last.find('.');
  return dot == std::string::npos ? std::string() : last.substr(dot + 1);
}

void ADDEXT(std::string& name, const std::string& ext) {
  if (!has_extension(name) && !ext.empty() && !ISWILD(ext)) name += "." + ext;
  if (!name.empty() && name.back() == '.') name.pop_back();
}

int OPEN_ERROR(const std::string& path) {
  struct stat st{};
  if (::stat(system_path(path).c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // Devices and pipes are no files to edit: reading one may never end.
  if (!S_ISREG(st.st_mode)) return EINVAL;
  OFSTRUCT of;
  HFILE h = OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_EXCLUSIVE);
  if (h == HFILE_ERROR) return of.nErrCode ? of.nErrCode : EACCES;
  _lclose(h);
  return 0;
}

int CAN_OPEN(const std::string& path) { return OPEN_ERROR(path) == 0; }

// Asked of the system, not tried: an open for writing would tell watchers of the file that it
// was written.
int CAN_WRITE(const std::string& path) {
  return ::faccessat(AT_FDCWD, system_path(path).c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

std::vector<std::string>* GATHERED = nullptr;  // the reports of the gathering that lives

void REPORT(const std::string& text) {
  if (GATHERED)
    GATHERED->push_back(text);
  else
    MessageBox(HWNDFRAME, text.c_str(), SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void FILE_NOT_FOUND(const std::string& path) { REPORT(format("Unable to open %s", path.c_str())); }

void REPORT_OPEN_ERROR(const std::string& path, int err) {
  if (err != EBUSY) return FILE_NOT_FOUND(path);
  REPORT(format("%s is locked by another copy of the editor.", path.c_str()));
}

GATHERED_REPORTS::GATHERED_REPORTS() : outermost_(GATHERED == nullptr) {
  if (outermost_) GATHERED = &reports_;
}

GATHERED_REPORTS::~GATHERED_REPORTS() {
  if (!outermost_) return;
  GATHERED = nullptr;
  if (std::uncaught_exceptions()) return;  // no box while the program unwinds
  std::string text;
  for (const std::string& r : reports_) text += (text.empty() ? "" : "\n") + r;
  if (!text.empty()) REPORT(text);
}

std::string GET_FILESTAMP(const std::string& path) {
  struct stat st{};
  if (::stat(system_path(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  std::string stamp = STAMP_TEXT(st.st_mtim.tv_sec);
  if (stamp.empty()) return {};
  return format("%lu %s", static_cast<unsigned long>(st.st_size), stamp.c_str());
}

int LOCKERROR = 0;

int16_t LOCK_PATH(const std::string& path) {
  // The lock is taken on a descriptor opened for writing, which no mere reader can have.
  OFSTRUCT of;
  HFILE h = OpenFile(path.c_str(), &of, OF_WRITE | OF_SHARE_EXCLUSIVE);
  LOCKERROR = h > 0 ? 0 : of.nErrCode;
  return static_cast<int16_t>(h > 0 ? h : 0);
}

int LOCK_FILE(BUFFER* b) {
  b->lockfh = LOCK_PATH(b->fname);
  return b->lockfh > 0;
}

void WARN_UNLOCKED(const std::string& path) {
  if (LOCKERROR != EAGAIN) return;
  MessageBox(HWNDFRAME, format("%s is locked by another program; it is edited without a lock.", path.c_str()).c_str(),
             SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

int UNLOCK_FILE(BUFFER* b) {
  int ok = 1;
  if (b->lockfh > 0 && _lclose(b->lockfh) != 0) ok = 0;
  b->lockfh = 0;
  return ok;
}

HWND ALREADYOPEN(const std::string& name) {
  Window* w = FINDWINDOW(name.c_str());
  return w ? w->hwnd : 0;
}
