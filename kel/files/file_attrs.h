// What a file is besides its bytes: owner, group, mode, POSIX ACL and extended attributes
// (security labels among them), carried over from a file to the one that replaces it.
#pragma once
#include <sys/stat.h>

// Gives the new file (to) the owner, group, mode, ACL and extended attributes of the old one
// (from, open for reading, with st its status), or the mode of a new file when from is -1.
// 1 when all of it was kept; 0 when some of it could not be (the file then stays as made,
// without set-id bits it could not keep safely).
int KEEP_ATTRIBUTES(int from, int to, const struct stat* st);
