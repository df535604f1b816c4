// Replacing a file whole: temporary file, backup, rename; or, for hard links, in place.
#include "kel/files/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "kel/kel.h"

namespace {

int OPEN3(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int LINK(const char* from, const char* to) {
  return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

void REPORT(const char* caption, const std::string& text) {
  if (caption) MessageBox(GetFocus(), text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// The directory part of a path, with its slash.
std::string DIRECTORY(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// A name "~" and up to 7 digits ".tmp" in dir that no file has; the digits come from the tick
// count, so names are seldom tried twice.
template <typename TRY>
int FRESH_NAME(const std::string& dir, std::string& name, TRY attempt) {
  uint32_t tick = GetTickCount();
  for (uint32_t k = 1; k <= 10000; ++k) {
    name = dir + "~" + std::to_string((tick + k) % 10000000) + ".tmp";
    int r = attempt(name);
    if (r >= 0 || errno != EEXIST) return r;
  }
  errno = EEXIST;
  return -1;
}

// The temporary file being written. It has no name while it can do without one (O_TMPFILE),
// so that an editor killed while writing leaves nothing behind.
struct TEMPFILE {
  int fd = -1;
  std::string name;  // empty while unnamed
  ~TEMPFILE() {
    if (fd >= 0) ::close(fd);
    if (!name.empty()) ::unlink(name.c_str());
  }
  void KEEP() { name.clear(); }  // renamed, or left for the user: no longer ours to remove
};

int CREATE_TEMP(const std::string& dir, TEMPFILE& t, bool named) {
  if (!named) {
    t.fd = SAVESYS.open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (t.fd >= 0) return 1;
  }
  std::string name;
  t.fd = FRESH_NAME(dir, name, [](const std::string& n) {
    return SAVESYS.open(n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
  if (t.fd < 0) return 0;
  t.name = name;
  return 1;
}

// Gives the file the old one's owner (as far as allowed) and mode, or the mode of a new file.
void KEEP_MODE(int fd, const struct stat* like) {
  if (!like) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return;
  }
  mode_t mode = like->st_mode & 07777;
  if (::fchown(fd, like->st_uid, like->st_gid) != 0) {
    // Not the owner's any more: no set-id bits for someone else's program.
    mode &= ~(S_ISUID | S_ISGID);
    if (::fchown(fd, static_cast<uid_t>(-1), like->st_gid) != 0) mode &= ~S_ISGID;
  }
  ::fchmod(fd, mode);
}

int SYNC_AND_CLOSE(int& fd) {
  int ok = SAVESYS.fsync(fd) == 0;
  if (::close(fd) != 0) ok = 0;
  fd = -1;
  return ok;
}

// Writes the contents into a temporary file of dir, flushed to disk; its fd stays open while
// it has no name yet. 0 after reporting the failure.
int WRITE_TEMP(const std::string& dir, const WRITER& write, const struct stat* like, TEMPFILE& t,
               const char* caption, bool named = false) {
  if (!CREATE_TEMP(dir, t, named)) {
    REPORT(caption, "Error creating output file");
    return 0;
  }
  if (!write(t.fd)) {
    REPORT(caption, "Disk full");
    return 0;
  }
  KEEP_MODE(t.fd, like);
  if (SAVESYS.fsync(t.fd) != 0) {
    REPORT(caption, "Error closing output file");
    return 0;
  }
  return 1;
}

// Gives the temporary file a name of its own, so that it can be renamed over the file.
int NAME_TEMP(const std::string& dir, const WRITER& write, const struct stat* like, TEMPFILE& t,
              const char* caption) {
  if (t.name.empty()) {
    std::string proc = "/proc/self/fd/" + std::to_string(t.fd);
    std::string name;
    if (FRESH_NAME(dir, name, [&](const std::string& n) { return SAVESYS.link(proc.c_str(), n.c_str()); }) == 0)
      t.name = name;
    // Without /proc the contents are written again, into a named file.
    else if (::close(t.fd), t.fd = -1; !WRITE_TEMP(dir, write, like, t, caption, true))
      return 0;
  }
  if (t.fd >= 0 && ::close(t.fd) != 0) {
    t.fd = -1;
    REPORT(caption, "Error closing output file");
    return 0;
  }
  t.fd = -1;
  return 1;
}

void SYNC_DIRECTORY(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  SAVESYS.fsync(fd);
  ::close(fd);
}

// Copies the file's contents into a new file, renamed over the backup name.
int COPY_TO(const std::string& from, const std::string& to, const struct stat& like) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return 0;
  // A writer may run twice (when the unnamed file cannot be given a name): from the start.
  auto copy = [in](int fd) {
    if (::lseek(in, 0, SEEK_SET) != 0) return 0;
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(in, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0 ? 1 : 0;
      if (!WRITE_ALL(fd, buf, static_cast<size_t>(n))) return 0;
    }
  };
  std::string dir = DIRECTORY(to);
  TEMPFILE t;
  int ok = WRITE_TEMP(dir, copy, &like, t, nullptr) && NAME_TEMP(dir, copy, &like, t, nullptr) &&
           SAVESYS.rename(t.name.c_str(), to.c_str()) == 0;
  ::close(in);
  if (ok) t.KEEP();
  return ok;
}

// The backup takes the old file itself (another link to it, renamed over the backup name), or
// a copy where the file system has no hard links. The file keeps its name throughout.
int MAKE_BACKUP(const std::string& target, const std::string& backup, const struct stat& st) {
  std::string dir = DIRECTORY(backup), name;
  if (FRESH_NAME(dir, name, [&](const std::string& n) { return SAVESYS.link(target.c_str(), n.c_str()); }) != 0)
    return COPY_TO(target, backup, st);
  if (SAVESYS.rename(name.c_str(), backup.c_str()) != 0) {
    ::unlink(name.c_str());
    return 0;
  }
  return 1;
}

int WRITE_IN_PLACE(const std::string& target, const WRITER& write) {
  int fd = SAVESYS.open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0);
  if (fd < 0) return 0;
  int ok = write(fd);
  off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (ok && (end < 0 || ::ftruncate(fd, end) != 0)) ok = 0;
  if (!SYNC_AND_CLOSE(fd)) ok = 0;
  return ok;
}

}  // namespace

const SAVECALLS SYSTEMCALLS = {OPEN3, ::write, ::fsync, ::rename, LINK};
SAVECALLS SAVESYS = SYSTEMCALLS;

int WRITE_ALL(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = SAVESYS.write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return 0;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return 1;
}

std::string MAKEBACKUPNAME(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find('.', start + 1);
  return path.substr(0, dot == std::string::npos ? path.size() : dot) + ".bak";
}

std::string RESOLVE_LINKS(const std::string& path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return p;
    std::string to(buf, static_cast<size_t>(n));
    p = to[0] == '/' ? to : DIRECTORY(p) + to;
  }
  return p;
}

REPLACERESULT REPLACE_FILE(const std::string& path, const WRITER& write, bool backup,
                           const char* caption) {
  std::string target = RESOLVE_LINKS(path), dir = DIRECTORY(target);
  struct stat st{};
  bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    REPORT(caption, "Error creating output file");
    return REPLACE_FAILED;
  }
  TEMPFILE t;
  if (!WRITE_TEMP(dir, write, exists ? &st : nullptr, t, caption)) return REPLACE_FAILED;
  std::string bak = MAKEBACKUPNAME(target);
  bool keep = exists && backup && bak != target;

  if (exists && st.st_nlink > 1) {
    // The backup must be a copy: a link would share the file being overwritten.
    if (keep && !COPY_TO(target, bak, st)) {
      REPORT(caption, "Error renaming backup file");
      return REPLACE_FAILED;
    }
    if (!WRITE_IN_PLACE(target, write)) {
      if (NAME_TEMP(dir, write, &st, t, nullptr)) {
        REPORT(caption, format("Error writing %s; its new text is kept in %s", target.c_str(), t.name.c_str()));
        t.KEEP();
      } else {
        REPORT(caption, format("Error writing %s", target.c_str()));
      }
      return REPLACE_FAILED;
    }
    return REPLACE_INPLACE;
  }

  // The backup first, while the new text has no name yet: an editor killed meanwhile leaves
  // nothing behind, and the name lives only for the instant before its rename.
  if (keep && !MAKE_BACKUP(target, bak, st)) {
    REPORT(caption, "Error renaming backup file");
    return REPLACE_FAILED;
  }
  if (!NAME_TEMP(dir, write, exists ? &st : nullptr, t, caption)) return REPLACE_FAILED;
  if (SAVESYS.rename(t.name.c_str(), target.c_str()) != 0) {
    REPORT(caption, "Error renaming temporary file");
    return REPLACE_FAILED;
  }
  t.KEEP();
  SYNC_DIRECTORY(dir);
  return REPLACE_RENAMED;
}
