// Copying the files: each checked at every read, write and close, so a full disk or a failing
// read is reported and never taken for a finished copy; each keeps its mode bits and times.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "setup/resources/setupres.h"
#include "setup/setup.h"
#include "setup/setupinf.h"

std::string INSTALL_PATH(const std::string& top, const std::string& dirname, const std::string& file) {
  std::string path = top;
  if (path.empty() || path.back() != '/') path += '/';
  path += dirname;
  if (!file.empty()) path += "/" + file;
  return full_path(path);
}

namespace {

constexpr UINT NCOPYBUFFER = 65535;

struct FileCloser {
  HFILE f;
  ~FileCloser() {
    if (f != HFILE_ERROR) _lclose(f);
  }
};

}  // namespace

int COPYFILE(const std::string& source, const std::string& destination, int* error) {
  int dummy = 0;
  int& err = error ? *error : dummy;
  err = 0;
  OFSTRUCT of;
  FileCloser src{OpenFile(source.c_str(), &of, OF_READ)};
  if (src.f == HFILE_ERROR) {
    err = of.nErrCode;
    return COPY_NOSOURCE;
  }
  struct stat st {};
  if (::fstat(file_descriptor(src.f), &st) != 0) {
    err = errno;
    return COPY_READ;
  }
  std::unique_ptr<char[]> buf(new (std::nothrow) char[NCOPYBUFFER]);
  if (!buf) return COPY_NOMEM;
  // Installing into the distribution folder itself: the file is in place already, and creating
  // it would empty the source.
  struct stat there {};
  if (::stat(system_path(full_path(destination)).c_str(), &there) == 0 && there.st_dev == st.st_dev &&
      there.st_ino == st.st_ino)
    return COPY_DONE;
  FileCloser dst{OpenFile(destination.c_str(), &of, OF_CREATE | OF_WRITE)};
  // The program of an earlier install, running, cannot be written over: its file is unlinked
  // (the running copy keeps it) and made anew.
  if (dst.f == HFILE_ERROR && of.nErrCode == ETXTBSY && ::unlink(system_path(destination).c_str()) == 0)
    dst.f = OpenFile(destination.c_str(), &of, OF_CREATE | OF_WRITE);
  if (dst.f == HFILE_ERROR) {
    err = of.nErrCode;
    return COPY_NODEST;
  }
  // Only a regular file is ours to give a mode and times, or to remove: a destination that is
  // a device (or a link to one) is written and left as it is.
  struct stat dst_st {};
  const bool regular = ::fstat(file_descriptor(dst.f), &dst_st) == 0 && S_ISREG(dst_st.st_mode);
  // What a failed copy leaves is no file of the program's: it goes.
  auto failed = [&](int r, int e) {
    err = e;
    if (dst.f != HFILE_ERROR) _lclose(dst.f);
    dst.f = HFILE_ERROR;
    if (regular) ::unlink(system_path(destination).c_str());
    return r;
  };
  for (;;) {
    UINT n = _lread(src.f, buf.get(), NCOPYBUFFER);
    if (n == static_cast<UINT>(-1)) return failed(COPY_READ, errno);
    if (n == 0) break;
    errno = 0;
    UINT w = _lwrite(dst.f, buf.get(), n);
    // A short write without a reason is a full disk.
    if (w != n) return failed(COPY_WRITE, errno ? errno : ENOSPC);
  }
  // The permission bits, not the set-id ones: those are no copy's to give.
  const int fd = file_descriptor(dst.f);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (regular && (::fchmod(fd, st.st_mode & 0777) != 0 || ::futimens(fd, times) != 0))
    return failed(COPY_WRITE, errno);
  HFILE f = dst.f;
  dst.f = HFILE_ERROR;
  if (_lclose(f) != 0) return failed(COPY_WRITE, errno);
  return COPY_DONE;
}

bool COPY_CANCELLED(HWND status) { return !IsWindowEnabled(GetDlgItem(status, IDCANCEL)); }

namespace {

// The messages that came while the copy went on: the status window's Cancel among them.
void PUMP(HWND status) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (IsDialogMessage(status, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// The failure of one file, asked about: true to try it again, false to cancel the install.
bool RETRY(HWND status, int r, int err, const std::string& source, const std::string& destination) {
  const UINT style = MB_RETRYCANCEL | MB_ICONINFORMATION;
  int answer;
  switch (r) {
    case COPY_NOMEM: answer = MsgBox(HINST, status, IDS_COPYNOMEM, SZAPPNAME, style); break;
    case COPY_NOSOURCE: answer = MsgBox(HINST, status, IDS_COPYNOSRC, SZAPPNAME, style); break;
    case COPY_NODEST: answer = MsgBox(HINST, status, IDS_COPYNODST, SZAPPNAME, style); break;
    case COPY_READ:
      answer = MsgBox(HINST, status, IDS_COPYREAD, SZAPPNAME, style, source.c_str(), std::strerror(err));
      break;
    default:
      answer = MsgBox(HINST, status, IDS_COPYWRITE, SZAPPNAME, style, destination.c_str(), std::strerror(err));
      break;
  }
  if (answer == IDRETRY) return true;
  return MsgBox(HINST, status, IDS_CANCELASK, SZAPPNAME, MB_YESNO | MB_ICONQUESTION) != IDYES;
}

}  // namespace

int COPYALLFILES(HWND status) {
  std::string t;
  const int n = static_cast<int>(SETUPINFOSYS(INF_NFILES, 0, t));
  for (int i = 0; i < n; ++i) {
    std::string name, dir;
    SETUPINFOSYS(INF_FILENAME, i, name);
    SETUPINFOSYS(INF_FILEDIR, i, dir);
    SetDlgItemText(status, IDC_STATUSTEXT, format(load_string(IDS_COPYING).c_str(), name.c_str()).c_str());
    const std::string destination = INSTALL_PATH(SZDSTDIR, dir, name);
    const std::string source = INSTALL_PATH(SZSRCDIR, dir, name);
    for (;;) {
      PUMP(status);
      // A terminal that has gone cannot answer for the files: the install stops as cancelled.
      if (COPY_CANCELLED(status) || platform::session_ending()) return 0;
      if (SETUPINFOSYS(INF_FILESKIP, i, t)) break;
      int err = 0;
      int r = COPYFILE(source, destination, &err);
      if (r == COPY_DONE) break;
      if (!RETRY(status, r, err, source, destination)) return 0;
    }
  }
  return 1;
}
