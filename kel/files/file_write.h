// Replacing a file whole. The file is found once, by the kernel (following the links the name
// had when it was read, or none), and held by its descriptor, and its folder by another: every
// later step works in that folder and on that file, so a name swapped meanwhile changes nothing
// of what is written where. The new contents go to a temporary file made exclusively in the
// folder, which takes the old file's owner, mode, ACL and extended attributes, is flushed to
// disk and is renamed over the file, so that the name always holds either the old or the new
// contents. The backup is made from the old file's descriptor. A file with several hard links,
// or one whose owner or attributes the new file could not keep, is written in place instead,
// after a copied backup; its new contents are on disk in the temporary file first. A new file is
// created exclusively, never through a link.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

#include "kel/kel.h"

// Writes the contents to the open file; 1 when all of it was written. It may be called more
// than once, and writes the same each time.
using WRITER = std::function<int(int fd)>;

enum REPLACERESULT { REPLACE_FAILED = 0, REPLACE_RENAMED = 1, REPLACE_INPLACE = 2 };

// How REPLACE_FILE goes about it.
enum : unsigned {
  REPLACE_BACKUP = 1,    // keep the old file under its backup name (when that differs)
  // The name itself is replaced whole by a new file: a final link is not followed, and a file
  // found there is neither backed up nor written in place.
  REPLACE_NOFOLLOW = 2,
};

// Replaces the file at path (created when missing) by what write produces. With expect, the
// file found must be the one recorded there (or, recorded as missing, still be missing), else
// nothing is written. saved, when given, gets the identity of the file written. Failures are
// reported in a warning box with the caption given, or not at all for a null caption; the file
// is then as it was (or, written in place, the message names where the new text is).
REPLACERESULT REPLACE_FILE(const std::string& path, const WRITER& write, unsigned how, const char* caption,
                           const FILEID* expect = nullptr, FILEID* saved = nullptr);

// The backup name: the last name of the path up to its first full stop (a leading one belongs
// to the name), then ".bak", in the same directory.
std::string MAKEBACKUPNAME(const std::string& path);
// The file a path names once symbolic links are followed by the kernel (the path itself when
// it names nothing); for a link that leads nowhere, the name it gives.
std::string RESOLVE_LINKS(const std::string& path);

// Writes all n bytes, going on after short writes; 1 when all were written.
int WRITE_ALL(int fd, const char* p, size_t n);

// The system calls that replacing a file makes, so that tests can make one of them fail, and a
// call between its steps (named "checked", "written", "backup", with the name being saved), so
// that tests can change the folder there as another program would.
struct SAVECALLS {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* p, size_t n);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*link)(const char* from, const char* to);
  void (*step)(const char* name, const char* path);
};
extern SAVECALLS SAVESYS;
extern const SAVECALLS SYSTEMCALLS;  // the real ones
