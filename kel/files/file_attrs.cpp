// Carrying a file's owner, mode, ACL and extended attributes over to its replacement. The ACL
// goes through libacl and the extended attributes through libattr, which skips what the system
// keeps for itself (/etc/xattr.conf) and the ACL's own attributes.
#include "kel/files/file_attrs.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Attributes that the file system has no room for are no loss; anything else is.
bool UNSUPPORTED(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

int KEEP_ACL(int from, int to) {
  int extended = ::acl_extended_fd(from);
  if (extended < 0) return UNSUPPORTED(errno);
  if (extended == 0) return 1;  // the mode says it all
  acl_t acl = ::acl_get_fd(from);
  if (!acl) return 0;
  int ok = ::acl_set_fd(to, acl) == 0;
  ::acl_free(acl);
  return ok;
}

int KEEP_XATTRS(int from, int to) {
  errno = 0;
  if (::attr_copy_fd(nullptr, from, nullptr, to, nullptr, nullptr) == 0) return 1;
  return UNSUPPORTED(errno);
}

}  // namespace

int KEEP_ATTRIBUTES(int from, int to, const struct stat* st) {
  if (!st) {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(to, 0666 & ~mask) == 0;
  }
  int kept = 1;
  mode_t mode = st->st_mode & 07777;
  if (::fchown(to, st->st_uid, st->st_gid) != 0) {
    kept = 0;
    // Not the owner's any more: no set-id bits for someone else's program.
    mode &= ~(S_ISUID | S_ISGID);
    if (::fchown(to, static_cast<uid_t>(-1), st->st_gid) != 0) mode &= ~S_ISGID;
  }
  if (::fchmod(to, mode) != 0) kept = 0;
  // After the mode: setting the ACL puts its mask into the group bits.
  if (from < 0 || !KEEP_ACL(from, to) || !KEEP_XATTRS(from, to)) kept = 0;
  return kept;
}
