// Replacing a file whole. The new contents go to a temporary file made exclusively in the
// file's own directory (links followed to the file they name), which takes the old file's mode
// and owner, is flushed to disk and is renamed over the file, so that the name always holds
// either the old or the new contents. The backup keeps the old file's contents under the backup
// name. A file with several hard links is written in place instead, so the links still share
// it; its new contents are on disk in the temporary file first.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

// Writes the contents to the open file; 1 when all of it was written. It may be called more
// than once, and writes the same each time.
using WRITER = std::function<int(int fd)>;

enum REPLACERESULT { REPLACE_FAILED = 0, REPLACE_RENAMED = 1, REPLACE_INPLACE = 2 };

// Replaces the file at path (created when missing) by what write produces, keeping the old one
// as its backup when backup is set and its backup name differs from its own. Failures are
// reported in a warning box with the caption given, or not at all for a null caption; the file
// is then as it was (or, written in place, the message names where the new text is).
REPLACERESULT REPLACE_FILE(const std::string& path, const WRITER& write, bool backup,
                           const char* caption);

// The backup name: the last name of the path up to its first full stop (a leading one belongs
// to the name), then ".bak", in the same directory.
std::string MAKEBACKUPNAME(const std::string& path);
// The file a path names once symbolic links are followed (the path itself when it is none).
std::string RESOLVE_LINKS(const std::string& path);

// Writes all n bytes, going on after short writes; 1 when all were written.
int WRITE_ALL(int fd, const char* p, size_t n);

// The system calls that replacing a file makes, so that tests can make one of them fail.
struct SAVECALLS {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* p, size_t n);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*link)(const char* from, const char* to);
};
extern SAVECALLS SAVESYS;
extern const SAVECALLS SYSTEMCALLS;  // the real ones
