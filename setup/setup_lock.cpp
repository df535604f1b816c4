// The one running copy: an flock on a file in the user's runtime directory. The lock goes with
// the process, so a copy that crashed never leaves a stale one behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "setup/setup.h"

namespace {

int LOCKFD = -1;

// A directory of this user's that nobody else may enter or write.
bool PRIVATE_DIR(const std::string& dir) {
  struct stat st {};
  return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is an absolute path to a private directory of ours; else a
// directory of our own in the temporary directory, made 0700 and checked to be ours.
std::string RUNTIME_DIR() {
  const char* xdg = GetEnv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && PRIVATE_DIR(xdg)) return xdg;
  const char* tmp = GetEnv("TMPDIR");
  std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
  std::string dir = base + "/kel-setup-" + std::to_string(::getuid());
  ::mkdir(dir.c_str(), 0700);
  return PRIVATE_DIR(dir) ? dir : std::string();
}

}  // namespace

std::string SETUP_LOCK_PATH() {
  std::string dir = RUNTIME_DIR();
  return dir.empty() ? std::string() : dir + "/kel-setup.lock";
}

int SETUP_LOCK(std::string& why) {
  std::string path = SETUP_LOCK_PATH();
  if (path.empty()) {
    why = "no private runtime directory for its lock";
    return -1;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    why = held ? "Setup is already running" : path + ": " + std::strerror(errno);
    ::close(fd);
    return held ? 0 : -1;
  }
  LOCKFD = fd;
  return 1;
}

void SETUP_UNLOCK() {
  if (LOCKFD >= 0) ::close(LOCKFD);
  LOCKFD = -1;
}
