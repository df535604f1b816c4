// Replacing a file whole: temporary file, backup, rename; or, for hard links and for files
// whose owner or attributes cannot be kept, in place.
#include "kel/files/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "kel/files/file_attrs.h"
#include "kel/files/file_identity.h"

namespace {

int OPEN3(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int LINK(const char* from, const char* to) {
  return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}
void NO_STEP(const char*, const char*) {}

void REPORT(const char* caption, const std::string& text) {
  if (caption) MessageBox(GetFocus(), text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

// The directory part of a path, with its slash.
std::string DIRECTORY(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string PROC_FD(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An owned descriptor.
struct FD {
  int fd = -1;
  FD() = default;
  explicit FD(int f) : fd(f) {}
  FD(const FD&) = delete;
  FD& operator=(const FD&) = delete;
  ~FD() {
    if (fd >= 0) ::close(fd);
  }
};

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
  struct stat st{};  // as written and flushed
  bool kept = true;  // it took the old file's owner and attributes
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

int SYNC_AND_CLOSE(int& fd) {
  int ok = SAVESYS.fsync(fd) == 0;
  if (::close(fd) != 0) ok = 0;
  fd = -1;
  return ok;
}

// Writes the contents into a temporary file of dir, flushed to disk, with the attributes of
// the old file (from, open for reading; st its status); its fd stays open while it has no name
// yet. 0 after reporting the failure.
int WRITE_TEMP(const std::string& dir, const WRITER& write, int from, const struct stat* st, TEMPFILE& t,
               const char* caption, bool named = false) {
  if (!CREATE_TEMP(dir, t, named)) {
    REPORT(caption, "Error creating output file");
    return 0;
  }
  if (!write(t.fd)) {
    REPORT(caption, "Disk full");
    return 0;
  }
  t.kept = KEEP_ATTRIBUTES(from, t.fd, st) != 0;
  if (SAVESYS.fsync(t.fd) != 0 || ::fstat(t.fd, &t.st) != 0) {
    REPORT(caption, "Error closing output file");
    return 0;
  }
  return 1;
}

// Gives the temporary file a name of its own, so that it can be renamed over the file.
int NAME_TEMP(const std::string& dir, const WRITER& write, int from, const struct stat* st, TEMPFILE& t,
              const char* caption) {
  if (t.name.empty()) {
    std::string proc = PROC_FD(t.fd), name;
    if (FRESH_NAME(dir, name, [&](const std::string& n) { return SAVESYS.link(proc.c_str(), n.c_str()); }) == 0)
      t.name = name;
    // Without /proc the contents are written again, into a named file.
    else if (::close(t.fd), t.fd = -1; !WRITE_TEMP(dir, write, from, st, t, caption, true))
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

// Copies the open file's contents into a new file of dir, renamed over the backup name.
int COPY_TO(int in, const std::string& dir, const std::string& to, const struct stat& like) {
  // A writer may run twice (when the unnamed file cannot be given a name): from the start.
  auto copy = [in](int fd) {
    char buf[1 << 16];
    for (off_t at = 0;;) {
      ssize_t n = ::pread(in, buf, sizeof buf, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0 ? 1 : 0;
      if (!WRITE_ALL(fd, buf, static_cast<size_t>(n))) return 0;
      at += n;
    }
  };
  TEMPFILE t;
  if (!WRITE_TEMP(dir, copy, in, &like, t, nullptr) || !NAME_TEMP(dir, copy, in, &like, t, nullptr)) return 0;
  if (SAVESYS.rename(t.name.c_str(), to.c_str()) != 0) return 0;
  t.KEEP();
  return 1;
}

// The backup takes the old file itself (another link to the very file opened, renamed over the
// backup name), or a copy: where the file system has no hard links, and in a shared folder
// (sticky) for a file the user does not own, whose link there would stay when the user's own
// rights to it are gone.
int MAKE_BACKUP(int file, int in, const std::string& dir, const std::string& backup, const struct stat& st,
                bool copy) {
  std::string name, proc = PROC_FD(file);
  if (copy || FRESH_NAME(dir, name, [&](const std::string& n) { return SAVESYS.link(proc.c_str(), n.c_str()); }) != 0)
    return in >= 0 && COPY_TO(in, dir, backup, st);
  if (SAVESYS.rename(name.c_str(), backup.c_str()) != 0) {
    int err = errno;
    ::unlink(name.c_str());
    errno = err;
    return 0;
  }
  return 1;
}

// The backup could not be made: says why, and asks whether to save without it.
bool WITHOUT_BACKUP(const char* caption, const std::string& bak, int err) {
  if (!caption) return false;
  std::string text = format("Error renaming backup file %s (%s). Save without a backup?", bak.c_str(),
                            std::strerror(err ? err : EIO));
  return MessageBox(GetFocus(), text.c_str(), caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Writes the open file's new contents in place, by its descriptor (never by its name).
int WRITE_IN_PLACE(int file, const WRITER& write, struct stat* after) {
  int fd = SAVESYS.open(PROC_FD(file).c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) return 0;
  int ok = write(fd);
  off_t end = ::lseek(fd, 0, SEEK_CUR);
  if (ok && (end < 0 || ::ftruncate(fd, end) != 0)) ok = 0;
  if (ok && ::fstat(fd, after) != 0) ok = 0;
  if (!SYNC_AND_CLOSE(fd)) ok = 0;
  return ok;
}

// Gives the new file the name that had none, never replacing what appeared there meanwhile.
int CREATE_NAME(TEMPFILE& t, const std::string& target) {
  if (t.name.empty() && t.fd >= 0) {
    if (SAVESYS.link(PROC_FD(t.fd).c_str(), target.c_str()) == 0) {
      ::close(t.fd);
      t.fd = -1;
      return 1;
    }
    if (errno == EEXIST) return 0;
  }
  return -1;  // a name is needed first
}

int RENAME_NEW(TEMPFILE& t, const std::string& target) {
  if (::renameat2(AT_FDCWD, t.name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    t.KEEP();
    return 1;
  }
  if (errno != EINVAL && errno != ENOSYS) return 0;
  if (SAVESYS.link(t.name.c_str(), target.c_str()) != 0) return 0;
  return 1;  // the temporary name goes with t
}

}  // namespace

const SAVECALLS SYSTEMCALLS = {OPEN3, ::write, ::fsync, ::rename, LINK, NO_STEP};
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
  FD fd(::open(path.c_str(), O_PATH | O_CLOEXEC));
  char buf[PATH_MAX];
  if (fd.fd >= 0) {
    ssize_t n = ::readlink(PROC_FD(fd.fd).c_str(), buf, sizeof buf);
    if (n > 0 && static_cast<size_t>(n) < sizeof buf && buf[0] == '/') return std::string(buf, static_cast<size_t>(n));
    return path;
  }
  // A link that leads nowhere: the file it names, to be made there.
  ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buf) return path;
  std::string to(buf, static_cast<size_t>(n));
  return to[0] == '/' ? to : DIRECTORY(path) + to;
}

REPLACERESULT REPLACE_FILE(const std::string& path, const WRITER& write, unsigned how, const char* caption,
                           const FILEID* expect, FILEID* saved) {
  bool follow = !(how & REPLACE_NOFOLLOW);
  auto not_opened = [&] {
    REPORT(caption, format("%s is no longer the file that was opened.", path.c_str()));
    return REPLACE_FAILED;
  };
  // The file, found once: what the name leads to, or the name itself.
  FD file(::open(path.c_str(), O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
  struct stat st{};
  bool exists = false, replace_name = false;
  std::string target = path;
  if (file.fd >= 0) {
    if (::fstat(file.fd, &st) != 0) return REPORT(caption, "Error creating output file"), REPLACE_FAILED;
    if (S_ISLNK(st.st_mode)) {
      replace_name = true;  // a link not to be followed: a new file takes its place
    } else if (!S_ISREG(st.st_mode)) {
      REPORT(caption, "Error creating output file");
      return REPLACE_FAILED;
    } else if (!follow) {
      replace_name = true;  // not the file read: neither backed up nor written in place
    } else {
      exists = true;
      target = RESOLVE_LINKS(PROC_FD(file.fd));
      if (target.rfind("/proc/", 0) == 0) target = path;
    }
  } else if (errno == ENOENT && follow) {
    target = RESOLVE_LINKS(path);  // the name, or the file a dangling link names
  } else if (errno != ENOENT) {
    REPORT(caption, "Error creating output file");
    return REPLACE_FAILED;
  }
  if (expect && expect->known) {
    if (exists != expect->exists || (exists && !SAME_FILE(*expect, st))) return not_opened();
  }
  // The folder, held too: every later step works in it, whatever happens to the names above.
  std::string realdir = DIRECTORY(target), base = target.substr(realdir.size());
  FD folder(::open(realdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat dst{}, now{};
  if (folder.fd < 0 || ::fstat(folder.fd, &dst) != 0) {
    REPORT(caption, "Error creating output file");
    return REPLACE_FAILED;
  }
  std::string dir = PROC_FD(folder.fd) + "/", at = dir + base;
  if (exists && (::fstatat(folder.fd, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                 now.st_dev != st.st_dev || now.st_ino != st.st_ino))
    return not_opened();
  // The old file for reading: its attributes, and its text for a copied backup.
  FD in(exists ? ::open(PROC_FD(file.fd).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1);
  SAVESYS.step("checked", path.c_str());

  TEMPFILE t;
  const struct stat* like = exists ? &st : nullptr;
  if (!WRITE_TEMP(dir, write, in.fd, like, t, caption)) return REPLACE_FAILED;
  SAVESYS.step("written", path.c_str());
  std::string bak = MAKEBACKUPNAME(at);
  bool keep = exists && (how & REPLACE_BACKUP) && bak != at;
  bool shared = (dst.st_mode & S_ISVTX) && st.st_uid != ::geteuid();
  auto shown = [&](const std::string& name) { return realdir + name.substr(dir.size()); };

  if (exists && (st.st_nlink > 1 || !t.kept)) {
    // The backup must be a copy: a link would share the file being overwritten.
    if (keep && !(in.fd >= 0 && COPY_TO(in.fd, dir, bak, st)) && !WITHOUT_BACKUP(caption, shown(bak), errno))
      return REPLACE_FAILED;
    SAVESYS.step("backup", path.c_str());
    struct stat after{};
    if (!WRITE_IN_PLACE(file.fd, write, &after)) {
      if (NAME_TEMP(dir, write, in.fd, like, t, nullptr)) {
        REPORT(caption, format("Error writing %s; its new text is kept in %s", target.c_str(), shown(t.name).c_str()));
        t.KEEP();
      } else {
        REPORT(caption, format("Error writing %s", target.c_str()));
      }
      return REPLACE_FAILED;
    }
    if (saved) SET_IDENTITY(*saved, after);
    return REPLACE_INPLACE;
  }

  // The backup first, while the new text has no name yet: an editor killed meanwhile leaves
  // nothing behind, and the name lives only for the instant before its rename.
  if (keep && !MAKE_BACKUP(file.fd, in.fd, dir, bak, st, shared) && !WITHOUT_BACKUP(caption, shown(bak), errno))
    return REPLACE_FAILED;
  SAVESYS.step("backup", path.c_str());
  if (!exists && !replace_name) {
    int r = CREATE_NAME(t, at);
    if (r < 0) {
      if (!NAME_TEMP(dir, write, in.fd, like, t, caption)) return REPLACE_FAILED;
      r = RENAME_NEW(t, at);
    }
    if (r == 0) {
      if (errno == EEXIST) return not_opened();
      REPORT(caption, "Error renaming temporary file");
      return REPLACE_FAILED;
    }
  } else {
    if (!NAME_TEMP(dir, write, in.fd, like, t, caption)) return REPLACE_FAILED;
    if (SAVESYS.rename(t.name.c_str(), at.c_str()) != 0) {
      REPORT(caption, "Error renaming temporary file");
      return REPLACE_FAILED;
    }
    t.KEEP();
  }
  SYNC_DIRECTORY(dir);
  if (saved) SET_IDENTITY(*saved, t.st);
  return REPLACE_RENAMED;
}
