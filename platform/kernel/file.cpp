// File handles: a table of owned descriptors behind small positive numbers, and OpenFile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/kernel/kernel.h"

namespace {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  ~UniqueFd() { reset(); }
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// Handles count up to the largest value a 16-bit signed field holds, then start again at 1,
// so a stale handle rarely names a newer file.
constexpr HFILE kMaxHandle = 32767;

class FileTable {
 public:
  HFILE add(UniqueFd fd) {
    std::lock_guard lock(mutex_);
    HFILE h = fresh_locked();
    if (h != HFILE_ERROR) files_.emplace(h, std::move(fd));
    return h;
  }
  int fd(HFILE h) {
    std::lock_guard lock(mutex_);
    auto it = files_.find(h);
    return it == files_.end() ? -1 : it->second.get();
  }
  UniqueFd take(HFILE h) {
    std::lock_guard lock(mutex_);
    auto it = files_.find(h);
    if (it == files_.end()) return UniqueFd();
    UniqueFd fd = std::move(it->second);
    files_.erase(it);
    return fd;
  }
  // A positive number that names no open file, for the modes that open nothing.
  HFILE fresh() {
    std::lock_guard lock(mutex_);
    return fresh_locked();
  }

 private:
  HFILE fresh_locked() {
    for (int tries = 0; tries < kMaxHandle; ++tries) {
      HFILE h = next_;
      next_ = next_ == kMaxHandle ? 1 : next_ + 1;
      if (!files_.count(h)) return h;
    }
    return HFILE_ERROR;
  }

  std::mutex mutex_;
  std::map<HFILE, UniqueFd> files_;
  HFILE next_ = 1;
};

FileTable& table() {
  static FileTable t;
  return t;
}

bool exclusive_share(UINT share) {
  return share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE ||
         share == OF_SHARE_DENY_READ;
}

// Locks between copies of the editor are write locks of the open file (fcntl's locks of the
// open file description), which only a descriptor opened for writing can take: a user who can
// merely read a file can never make it look held by another copy. A read lock of such a user
// only keeps the editor from taking its own lock (EAGAIN), never from opening the file.
struct flock whole_file(short type) {
  struct flock l{};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  return l;
}

// Another open file holds a write lock on the file.
bool write_locked_elsewhere(int fd) {
  struct flock l = whole_file(F_RDLCK);  // conflicts with write locks only
  while (::fcntl(fd, F_OFD_GETLK, &l) != 0) {
    if (errno != EINTR) return false;
  }
  return l.l_type != F_UNLCK;
}

// Takes the write lock without waiting: EBUSY when another copy holds the file, EAGAIN when
// something else holds a read lock. On a file system without locks the file opens unlocked.
bool take_write_lock(int fd) {
  struct flock l = whole_file(F_WRLCK);
  while (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) {
      errno = write_locked_elsewhere(fd) ? EBUSY : EAGAIN;
      return false;
    }
    break;
  }
  return true;
}

int open_flags(int access) {
  switch (access) {
    case WRITE: return O_WRONLY;
    case READ_WRITE: return O_RDWR;
    default: return O_RDONLY;
  }
}

// Opens without blocking (a FIFO must not hang the editor) and truncates only once the lock
// is held, so a locked file is never emptied by a refused create.
HFILE open_path(const std::string& path, int access, UINT share, bool create, int* err) {
  if (create && access == READ) access = READ_WRITE;
  int flags = open_flags(access) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
  UniqueFd fd(::open(system_path(path).c_str(), flags, 0666));
  struct stat st{};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) {
    *err = errno;
    return HFILE_ERROR;
  }
  if (S_ISDIR(st.st_mode)) {
    *err = EISDIR;
    return HFILE_ERROR;
  }
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  bool writing = access != READ;
  if (exclusive_share(share) && writing) {
    if (!take_write_lock(fd.get())) {
      *err = errno;
      return HFILE_ERROR;
    }
  } else if ((exclusive_share(share) || writing) && write_locked_elsewhere(fd.get())) {
    *err = EBUSY;
    return HFILE_ERROR;
  }
  if (create && S_ISREG(st.st_mode) && ::ftruncate(fd.get(), 0) != 0) {
    *err = errno;
    return HFILE_ERROR;
  }
  HFILE h = table().add(std::move(fd));
  if (h == HFILE_ERROR) *err = EMFILE;
  return h;
}

// A file someone holds locked is not deleted behind their back.
bool locked_elsewhere(const std::string& path) {
  UniqueFd fd(::open(system_path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st{};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return write_locked_elsewhere(fd.get());
}

bool is_file(const std::string& path) {
  struct stat st{};
  return ::stat(system_path(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A bare name is looked for in the current directory, beside the program, then along $PATH.
std::string find_on_search_path(const std::string& name) {
  std::vector<std::string> dirs{current_directory()};
  std::string self = module_path();
  if (auto slash = self.rfind('/'); slash != std::string::npos) dirs.push_back(self.substr(0, slash));
  if (const char* path = GetEnv("PATH")) {
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      if (end > start) dirs.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  for (const auto& dir : dirs) {
    std::string candidate = full_path(dir + "/" + name);
    if (is_file(candidate)) return candidate;
  }
  return {};
}

}  // namespace

HFILE _lopen(const char* path, int mode_and_share) {
  int err = 0;
  if (!path || !*path) return HFILE_ERROR;
  return open_path(path, mode_and_share & 3, mode_and_share & 0x70, false, &err);
}

HFILE _lcreat(const char* path, int) {
  int err = 0;
  if (!path || !*path) return HFILE_ERROR;
  return open_path(path, READ_WRITE, OF_SHARE_COMPAT, true, &err);
}

namespace {

// Reads until n bytes are in or the file ends; read_some(p, k, done) reads up to k bytes at p.
UINT read_all(HFILE f, void* buf, UINT n, const auto& read_some) {
  int fd = table().fd(f);
  if (fd < 0) return static_cast<UINT>(-1);
  auto* p = static_cast<char*>(buf);
  UINT done = 0;
  while (done < n) {
    ssize_t r = read_some(fd, p + done, n - done, done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return done ? done : static_cast<UINT>(-1);
    if (r == 0) break;
    done += static_cast<UINT>(r);
  }
  return done;
}

}  // namespace

UINT _lread(HFILE f, void* buf, UINT n) {
  return read_all(f, buf, n, [](int fd, char* p, UINT k, UINT) { return ::read(fd, p, k); });
}

UINT _lreadat(HFILE f, void* buf, UINT n, LONG offset) {
  if (offset < 0) return static_cast<UINT>(-1);
  return read_all(f, buf, n, [offset](int fd, char* p, UINT k, UINT done) {
    return ::pread(fd, p, k, static_cast<off_t>(offset) + done);
  });
}

UINT _lwrite(HFILE f, const void* buf, UINT n) {
  int fd = table().fd(f);
  if (fd < 0) return static_cast<UINT>(-1);
  const auto* p = static_cast<const char*>(buf);
  UINT done = 0;
  while (done < n) {
    ssize_t r = ::write(fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return done ? done : static_cast<UINT>(-1);
    done += static_cast<UINT>(r);
  }
  return done;
}

LONG _llseek(HFILE f, LONG offset, int origin) {
  int fd = table().fd(f);
  int whence = origin == SEEK_CURRENT ? SEEK_CUR : origin == SEEK_END_ ? SEEK_END : SEEK_SET;
  if (fd < 0 || (origin != SEEK_BEGIN && origin != SEEK_CURRENT && origin != SEEK_END_)) return -1;
  off_t pos = ::lseek(fd, offset, whence);
  if (pos < 0 || pos > LONG_MAX) return -1;
  return static_cast<LONG>(pos);
}

int file_descriptor(HFILE f) { return table().fd(f); }

HFILE _lclose(HFILE f) {
  UniqueFd fd = table().take(f);
  if (fd.get() < 0) return HFILE_ERROR;
  // Linux frees the descriptor even when close is interrupted.
  if (::close(fd.release()) != 0 && errno != EINTR) return HFILE_ERROR;
  return 0;
}

HFILE OpenFile(const char* name, OFSTRUCT* of, UINT style) {
  OFSTRUCT scratch;
  if (!of) of = &scratch;
  std::string given = (style & OF_REOPEN) ? of->szPathName : std::string(name ? name : "");
  of->nErrCode = 0;
  auto fail = [&](int err) {
    of->nErrCode = static_cast<WORD>(err);
    return HFILE_ERROR;
  };
  if (given.empty()) return fail(ENOENT);
  of->szPathName = full_path(given);
  const std::string& path = of->szPathName;

  if (style & OF_PARSE) return 0;
  if (style & OF_DELETE) {
    if (locked_elsewhere(path)) return fail(EBUSY);
    if (::unlink(path.c_str()) != 0) return fail(errno);
    return table().fresh();
  }
  if (style & OF_EXIST) {
    if (given.find('/') == std::string::npos) {
      std::string found = find_on_search_path(given);
      if (found.empty()) return fail(ENOENT);
      of->szPathName = found;
    } else {
      struct stat st{};
      if (::stat(system_path(path).c_str(), &st) != 0) return fail(errno);
      if (S_ISDIR(st.st_mode)) return fail(EISDIR);
    }
    return table().fresh();
  }
  int err = 0;
  HFILE h = open_path(path, style & 3, style & 0x70, (style & OF_CREATE) != 0, &err);
  if (h == HFILE_ERROR) return fail(err);
  return h;
}
