// Reading files into buffers.
#pragma once
#include <string>

#include "kel/kel.h"

// The size of one read (tests make it small). A file of at least four reads is read by up to
// NREADTHREADS threads at once, each a stretch of it.
extern uint32_t NREADCHUNK;
extern int NREADTHREADS;
// Tests: when set (and inside the file), the file is read as two stretches that meet there.
extern uint64_t NREADSTRETCH;

// Reads the file into the new buffer b (no lines yet): its lines point into the text read whole
// into b's heap. Sets firstp, nlines, lineend and lockfh (the open file, with the setting
// locking); 1 on success, 0 when the file cannot be opened (missing, or locked elsewhere), read
// or held in memory (no message: the caller reports).
int READFILE(BUFFER* b, const char* path);
// Set by READFILE: its last failure was a lack of memory (not the file), for the caller's report.
extern int FREADNOMEM;

// Reads b's file again, into fresh storage: on failure b keeps its text. On success the undo
// store is empty, b is unmodified and every view of b stands at its start with no block.
int REREAD_BUFFER(BUFFER* b);
// Takes bytes (standard input's) as b's text, split into lines as a file of them is; b stands
// as REREAD_BUFFER leaves it. 0, with FREADNOMEM, when they cannot be held.
int READTEXT(BUFFER* b, const std::string& bytes);
// REREAD_BUFFER of the buffer that document window w shows, reporting a file that cannot be read
// ("Can't open %s.") or the lack of memory; 0 for an untitled buffer or a failure.
int REREAD(HWND w);
// The "revert" command: asks before it drops the changes of a modified buffer, then REREAD.
void REVERT();

// Inserts the file's text at CURWP's cursor, a line break at every line end (as READFILE
// splits); gives the units inserted, a byte or a line break each; 0 when it cannot be read.
// Stops at the first insertion refused (read-only, no memory, too long a line), so that the
// count is what the buffer holds.
unsigned long INSERT_FILE(const char* path);
