// The identity of a buffer's file (device, inode, size, modification time, and whether its name
// was a symbolic link and to what), recorded when it is read or saved and compared before the
// next save, so that a save never lands on a file the editor did not read.
#pragma once
#include <sys/stat.h>

#include <string>

#include "kel/kel.h"

// What the name leads to now. With fd >= 0 the file's identity comes from that open file (the
// one just read), the link from the name.
FILEID FILE_IDENTITY(const std::string& path, int fd = -1);
// The identity of an open file, as FILE_IDENTITY records it (the link fields left out).
void SET_IDENTITY(FILEID& id, const struct stat& st);
bool SAME_FILE(const FILEID& id, const struct stat& st);  // the same device and inode

enum FILECHANGE {
  FILE_SAME,      // as recorded, or nothing was recorded
  FILE_GONE,      // deleted since (a dangling link included)
  FILE_CHANGED,   // the same file, written by another program since
  FILE_REPLACED,  // another file or a new link stands at the name, or a file where none was
};
// Compares the name with what was recorded, without following a link that was not there.
FILECHANGE COMPARE_FILE(const FILEID& was, const std::string& path);
