// Recording and comparing the identity of a buffer's file.
#include "kel/files/file_identity.h"

#include <unistd.h>

#include <climits>

namespace {

bool READ_LINK(const std::string& path, std::string& to) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  // readlink writes no terminating zero and cuts a long target without an error, so a count that
  // fills the whole buffer is taken as a failure, not as a possibly shortened target.
  if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return false;
  to.assign(buf, static_cast<size_t>(n));
  return true;
}

}  // namespace

void SET_IDENTITY(FILEID& id, const struct stat& st) {
  id.known = id.exists = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = static_cast<uint64_t>(st.st_size);
  id.mtime_sec = st.st_mtim.tv_sec;
  id.mtime_nsec = st.st_mtim.tv_nsec;
}

bool SAME_FILE(const FILEID& id, const struct stat& st) { return id.dev == st.st_dev && id.ino == st.st_ino; }

FILEID FILE_IDENTITY(const std::string& path, int fd) {
  FILEID id;
  id.known = true;
  struct stat st{};
  if (::lstat(system_path(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) id.link = READ_LINK(path, id.linkto);
  // An open descriptor ties the record to the file really read, even if the name has passed to
  // another file since. When the status call fails, SET_IDENTITY is skipped while known stays
  // true: the name is then on record as leading to no file.
  if (fd >= 0 ? ::fstat(fd, &st) == 0 : ::stat(system_path(path).c_str(), &st) == 0) SET_IDENTITY(id, st);
  return id;
}

FILECHANGE COMPARE_FILE(const FILEID& was, const std::string& path) {
  if (!was.known) return FILE_SAME;
  struct stat st{};
  if (::lstat(system_path(path).c_str(), &st) != 0) return was.exists ? FILE_GONE : FILE_SAME;
  if (S_ISLNK(st.st_mode)) {
    std::string to;
    // Only the link the file was read through is followed, and only while it says the same.
    if (!was.link || !READ_LINK(path, to) || to != was.linkto) return FILE_REPLACED;
    // Until here st describes the link itself; the fields compared below must be those of its
    // target.
    if (::stat(system_path(path).c_str(), &st) != 0) return was.exists ? FILE_GONE : FILE_SAME;
  } else if (was.link) {
    return FILE_REPLACED;
  }
  if (!was.exists || !SAME_FILE(was, st)) return FILE_REPLACED;
  // The nanoseconds catch a rewrite of equal length within the same second.
  if (was.size != static_cast<uint64_t>(st.st_size) || was.mtime_sec != st.st_mtim.tv_sec ||
      was.mtime_nsec != st.st_mtim.tv_nsec)
    return FILE_CHANGED;
  return FILE_SAME;
}
