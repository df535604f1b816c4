// Autosaving buffers: the name, the writing, the deletions and the triggers.
#include "kel/files/autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "kel/core/init.h"
#include "kel/files/file_save.h"
#include "kel/files/file_write.h"
#include "kel/options/status.h"

namespace {

// Set while the session ends: nobody reads the status line or answers a message.
bool FENDING = false;

void REPORT(const char* text) {
  if (!FENDING && !platform::session_ending())
    MessageBox(GetFocus(), text, SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

const char* LINE_END(const BUFFER* b) {
  return b->lineend == LINEEND_CRLF ? "\r\n" : b->lineend == LINEEND_CR ? "\r" : "\n";
}

// The directory of a path, with its slash.
std::string DIRECTORY(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A new file for the next contents, locked before it has a name so that the name is never
// unlocked while this copy owns it. Unnamed where the system allows (nothing is left behind
// by a crash), else under name + "~". -1 on failure.
int CREATE_NEXT(const std::string& name, std::string& tmpname) {
  tmpname.clear();
  int fd = SAVESYS.open(DIRECTORY(name).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    tmpname = name + "~";
    ::unlink(tmpname.c_str());  // left by a crash of this copy: the name is ours
    fd = SAVESYS.open(tmpname.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) tmpname.clear();
  }
  if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);
  return fd;
}

// Gives the written file the autosave name.
int NAME_NEXT(int fd, const std::string& name, std::string& tmpname) {
  if (tmpname.empty()) {
    tmpname = name + "~";
    ::unlink(tmpname.c_str());
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (SAVESYS.link(proc.c_str(), tmpname.c_str()) != 0) {
      tmpname.clear();
      return 0;
    }
  }
  return SAVESYS.rename(tmpname.c_str(), name.c_str()) == 0;
}

// A message waits for the window: input to handle first. A key's release is none.
bool INPUT_WAITING(HWND h) {
  MSG msg;
  if (!h) return false;
  return PeekMessage(&msg, h, 0, WM_KEYUP - 1, PM_NOREMOVE) ||
         PeekMessage(&msg, h, WM_KEYUP + 1, WM_SYSKEYUP - 1, PM_NOREMOVE) ||
         PeekMessage(&msg, h, WM_SYSKEYUP + 1, 0xFFFFFFFF, PM_NOREMOVE);
}

}  // namespace

std::string AUTOSAVE_HEADER(const BUFFER* b) {
  return "/* AUTOSAVE " + (b->fname.empty() ? std::string("UNTITLED") : b->fname) + " " + GET_STAMP() + " */";
}

int MAKE_ASNAME(BUFFER* b) {
  // The number comes from the tick count, so that it is seldom taken; a name whose file
  // exists is skipped. The last seven digits change with every step.
  uint32_t t = GetTickCount();
  for (int tries = 0; tries < 100000; ++tries) {
    ++t;
    std::string name = SZPREFIX + "~" + std::to_string(t % 10000000) + ".sav";
    int fd = SAVESYS.open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      if (b->asfd >= 0) ::close(b->asfd);
      b->asfd = fd;
      b->asname = name;
      return 1;
    }
    if (errno != EEXIST) break;
  }
  return 0;
}

int AS_WRITE_FILE(BUFFER* b, const std::string& name) {
  std::string tmpname;
  int fd = CREATE_NEXT(name, tmpname);
  if (fd < 0) {
    REPORT("Error creating autosave file");
    return 0;
  }
  auto failed = [&](const char* text) {
    ::close(fd);
    if (!tmpname.empty()) ::unlink(tmpname.c_str());
    REPORT(text);
    return 0;
  };
  std::string header = AUTOSAVE_HEADER(b) + LINE_END(b);
  if (!WRITE_ALL(fd, header.data(), header.size()) || !WRITE_OUT(b, fd)) return failed("Disk full");
  if (SAVESYS.fsync(fd) != 0) return failed("Error closing output file");
  if (!NAME_NEXT(fd, name, tmpname)) return failed("Error creating autosave file");
  // The new file holds the name now; the old one goes with its lock.
  if (b->asfd >= 0) ::close(b->asfd);
  b->asfd = fd;
  return 1;
}

void AUTOSAVE(BUFFER* b) {
  if (!b) return;
  bool quiet = FENDING || platform::session_ending();
  if (b->asname.empty() && !MAKE_ASNAME(b)) {
    REPORT("Error creating autosave file");
  } else {
    if (!quiet) STATUS_OUT("Autosaving...", 1);
    AS_WRITE_FILE(b, b->asname);
    if (!quiet) STATUS_CLEAR();
  }
  b->nchanges = 0;
  b->astime = GetTickCount();
}

void DELETE_AUTOSAVE(BUFFER* b) {
  if (!b || b->asname.empty()) return;
  bool keep = (FENDING || platform::session_ending()) && (b->flags & BF_MODIFIED);
  if (!keep) ::unlink(b->asname.c_str());
  // Kept, the file is left for the next copy to offer: unlocked.
  if (b->asfd >= 0) ::close(b->asfd);
  b->asfd = -1;
  if (!keep) b->asname.clear();
}

void AUTOSAVE_CHECKS() {
  if (!CURWP || !CURBP) return;
  HWND h = CURWP->hwnd;
  if (CONFIG.asnchanges && CURBP->nchanges >= CONFIG.asnchanges && !INPUT_WAITING(h)) AUTOSAVE(CURBP);
  if (!CONFIG.asinterval || INPUT_WAITING(h)) return;
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    BUFFER* b = w->bp;
    if (b && b->nchanges != 0 && GetTickCount() - b->astime > CONFIG.asinterval) AUTOSAVE(b);
    if (INPUT_WAITING(h)) break;
  }
}

void AUTOSAVE_ENDING() {
  FENDING = true;
  for (BUFFER* b = BHEADP; b; b = b->bnextp)
    if (b->flags & BF_MODIFIED) AUTOSAVE(b);
  FENDING = false;
}
