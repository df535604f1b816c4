// Kernel services: files, paths, the directory search, memory blocks, formatting, text case,
// programs, the editor's home. Paths are POSIX paths kept as they are (never case-mapped).
#pragma once
#include <cstdarg>
#include <string>
#include <vector>

#include "platform/types.h"

// File handles. Modes of _lopen and OpenFile.
constexpr int READ = 0, WRITE = 1, READ_WRITE = 2;
constexpr UINT OF_READ = 0x0000, OF_WRITE = 0x0001, OF_READWRITE = 0x0002,
               OF_SHARE_COMPAT = 0x0000, OF_SHARE_EXCLUSIVE = 0x0010,
               OF_SHARE_DENY_WRITE = 0x0020, OF_SHARE_DENY_READ = 0x0030,
               OF_SHARE_DENY_NONE = 0x0040, OF_PARSE = 0x0100, OF_DELETE = 0x0200,
               OF_VERIFY = 0x0400, OF_CANCEL = 0x0800, OF_CREATE = 0x1000, OF_PROMPT = 0x2000,
               OF_EXIST = 0x4000, OF_REOPEN = 0x8000;
constexpr int SEEK_BEGIN = 0, SEEK_CURRENT = 1, SEEK_END_ = 2;

// Handles are positive (they fit the editor's 16-bit fields) and reused as late as possible.
// What OpenFile fills in: the full path (of any length) and the error of a failed call.
struct OFSTRUCT {
  BYTE fFixedDisk = 1;
  WORD nErrCode = 0;  // errno of the failure, 0 on success
  std::string szPathName;
};

// Opens for writing with exclusive sharing (or deny-read/deny-write) hold an advisory write
// lock on the file (fcntl, of the open file) for as long as they stay open; while another open
// file holds one, an exclusive open for reading and any open for writing fail at once with
// nErrCode EBUSY, from this process or another. A read lock held by someone else makes an
// exclusive open for writing fail with EAGAIN. Other opens take no lock: one who can only read a
// file cannot make it look locked.
// Files are opened close-on-exec; directories do not open (EISDIR).
HFILE _lopen(const char* path, int mode_and_share);
HFILE _lcreat(const char* path, int attrs);  // create or truncate, read-write; attrs ignored
UINT _lread(HFILE f, void* buf, UINT n);         // bytes read (less only at the end), or (UINT)-1
// The same at offset, leaving the file's position alone: several threads may read one file.
UINT _lreadat(HFILE f, void* buf, UINT n, LONG offset);
UINT _lwrite(HFILE f, const void* buf, UINT n);  // bytes written (less when full), or (UINT)-1
LONG _llseek(HFILE f, LONG offset, int origin);  // the new position, or -1 (also past 2 GB)
HFILE _lclose(HFILE f);                          // 0, or HFILE_ERROR when the close failed
int file_descriptor(HFILE f);                    // the descriptor behind a handle, or -1
// OF_PARSE: szPathName = the full path, returns 0. OF_EXIST: a positive value when the file
// exists (a bare name is also looked for beside the program and along $PATH, and szPathName
// names the one found). OF_DELETE: removes the file (not while locked). OF_REOPEN takes the
// name from szPathName. Otherwise opens (OF_CREATE creates or truncates) and returns a handle.
HFILE OpenFile(const char* name, OFSTRUCT* of, UINT style);

// Paths.
std::string full_path(const std::string& name);  // absolute and lexically normalised
std::string current_directory();
// The name to give the system for a full path: one too long for it (PATH_MAX) that lies under
// the working directory goes as the name relative to that, so that files deep down open.
std::string system_path(const std::string& path);
bool change_directory(const std::string& dir);
bool wildcard_match(const std::string& pattern, const std::string& name);  // "*.*" is all
bool has_extension(const std::string& path);  // looks at the last name only
bool is_file(const std::string& path);        // a regular file, links followed
bool is_directory(const std::string& path, bool follow_links = true);

// The directory search: regular files matching a wildcard pattern ("src/*.c").
struct FINDDATA {
  std::string name;       // the name alone, without its directory
  uint64_t size = 0;
  WORD date = 0, time = 0;  // packed date and time of the last change, in local time
  int64_t mtime = 0;        // seconds since the epoch
};
struct DirSearch {
  std::vector<FINDDATA> found;
  size_t next = 0;
};
// Fills ds and gives the first match; false when nothing matches.
bool find_first(const std::string& spec, DirSearch& ds, FINDDATA& out);
bool find_next(DirSearch& ds, FINDDATA& out);
// Seconds since the epoch as the packed date ((year-1980)<<9 | month<<5 | day) and time
// (hour<<11 | minute<<5 | second/2) in local time; years outside 1980..2107 are clamped.
void dos_date_time(int64_t t, WORD* date, WORD* time);

// Global memory blocks: always zero-filled, never moved while locked, null on failure (also for
// sizes over 2 GB). GlobalFree gives 0, or the handle when it was not a block.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags);  // a locked block grows only in place
DWORD GetFreeSpace(UINT flags);  // the free-memory figure, in bytes (at most 4 GB)
uint64_t available_memory();      // what the system reports as available, in bytes; 0: unknown

// Formatting: %d %i %u %x %X %c %s %% with the flags '-' '0' '#', a width and a precision;
// 'l' makes an integer a long (%ld takes a long, %lu an unsigned long), 'h' a short. Widths
// and precisions of %s count UTF-8 characters. Other conversions are copied as they stand.
// wsprintf writes at most 1024 bytes with the terminator; prefer format().
#define KEL_PRINTF(f, a) __attribute__((format(printf, f, a)))
int wsprintf(char* out, const char* fmt, ...) KEL_PRINTF(2, 3);
int wvsprintf(char* out, const char* fmt, va_list ap) KEL_PRINTF(2, 0);
std::string format(const char* fmt, ...) KEL_PRINTF(1, 2);
std::string vformat(const char* fmt, va_list ap) KEL_PRINTF(1, 0);
constexpr size_t WSPRINTF_MAX = 1024;

// Text case for UTF-8 text (never for file names), in place: a character whose other case has
// a different length in UTF-8 stays as it is, and so do invalid bytes.
void AnsiUpper(char* s);
void AnsiLower(char* s);
void AnsiUpperBuff(char* s, UINT n);
void AnsiLowerBuff(char* s, UINT n);
BOOL IsCharLower(char32_t c);
BOOL IsCharUpper(char32_t c);
int lstrcmp(const char* a, const char* b);   // byte order
int lstrcmpi(const char* a, const char* b);  // by characters, each in lower case
int lstrlen(const char* s);
char* lstrcpy(char* d, const char* s);
char* lstrcat(char* d, const char* s);

// Programs: started from an argument list, never a shell string, looked up along $PATH, in a
// session of their own with /dev/null as input and output (the editor owns the terminal) and
// the default signal handling. Returns the process id, or 0 (and errno) when it could not start.
int start_program(const std::vector<std::string>& argv, const std::string& dir = "");
// The end of a started program: its pid once it has ended (status: exit code, or 128 + the
// signal), 0 while it runs (block false), -1 when it is not a child.
int wait_program(int pid, int* status, bool block);
// A started program whose end nobody will ask for: it is reaped once it has ended.
void release_program(int pid);
// Runs a program that needs the terminal and waits for it: the screen is handed back meanwhile
// and redrawn whole afterwards. Without a terminal it runs with no input and no output. Gives
// its status as wait_program does, or -1 when it could not start.
int run_in_terminal(const std::vector<std::string>& argv, const std::string& dir = "");
// Splits at blanks (double quotes group, and are dropped), no shell, does not wait; its
// children are reaped later. The platform's built-in programs ("PROGMAN") start by name. 33 on
// success; 2 not found, 3 no such directory, 11 not a program, 0 out of memory.
UINT WinExec(const char* cmdline, int show);
std::vector<std::string> split_command_line(const std::string& cmdline);

// The program's own file, and the editor's home directory ($KEL_HOME, else
// $XDG_CONFIG_HOME/kel, else ~/.config/kel), made with mode 0700 on first use. Ends with '/'.
int GetModuleFileName(HMODULE m, char* buf, int n);  // cut to n-1 bytes; gives the length copied
std::string module_path();
std::string home_directory();
// Why the editor's home must not be used (it belongs to another user, others may write it, it
// is no folder), or an empty text when it is fit (or not made yet).
std::string home_problem();
const char* GetEnv(const char* name);  // null when unset

// String tables: texts registered by number, as a program's resources. LoadString copies at
// most n-1 bytes (never cutting a character) and gives the bytes copied, 0 for an unknown id.
void RegisterStringResource(UINT id, const std::string& text);
int LoadString(HINSTANCE inst, UINT id, char* buf, int n);
std::string load_string(UINT id);  // the whole text, empty for an unknown id
