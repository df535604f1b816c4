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

// What OpenFile fills in: the full path (of any length) and the error of a failed call.
struct OFSTRUCT {
  BYTE fFixedDisk = 1;
  WORD nErrCode = 0;  // errno of the failure, 0 on success
  std::string szPathName;
};

// Opens with exclusive sharing hold an advisory lock on the file (flock) for as long as they
// stay open; another exclusive or write open of the same file then fails.
HFILE _lopen(const char* path, int mode_and_share);
HFILE _lcreat(const char* path, int attrs);
UINT _lread(HFILE f, void* buf, UINT n);
UINT _lwrite(HFILE f, const void* buf, UINT n);
LONG _llseek(HFILE f, LONG offset, int origin);
HFILE _lclose(HFILE f);
HFILE OpenFile(const char* name, OFSTRUCT* of, UINT style);

// Paths.
std::string full_path(const std::string& name);  // absolute and lexically normalised
std::string current_directory();
bool change_directory(const std::string& dir);
bool wildcard_match(const std::string& pattern, const std::string& name);  // "*.*" is all
bool has_extension(const std::string& path);  // looks at the last name only

// The directory search: regular files matching a wildcard specification ("src/*.c").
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

// Global memory blocks: zero-filled when asked, never moved while in use, null on failure.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
HGLOBAL GlobalFree(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags);
DWORD GetFreeSpace(UINT flags);  // the free-memory figure, in bytes

// Formatting: the printf formats the editor uses (%s %d %u %ld %lu %x %c %02u %-5s …).
int wsprintf(char* out, const char* fmt, ...);
int wvsprintf(char* out, const char* fmt, va_list ap);
std::string format(const char* fmt, ...);

// Text case for UTF-8 text (never for file names); single bytes in place for the Ansi forms.
void AnsiUpper(char* s);
void AnsiLower(char* s);
void AnsiUpperBuff(char* s, UINT n);
void AnsiLowerBuff(char* s, UINT n);
BOOL IsCharLower(char32_t c);
BOOL IsCharUpper(char32_t c);
int lstrcmp(const char* a, const char* b);
int lstrcmpi(const char* a, const char* b);
int lstrlen(const char* s);
char* lstrcpy(char* d, const char* s);
char* lstrcat(char* d, const char* s);

// Programs: started from an argument list, never a shell string. Returns the process id,
// or 0 when it could not start.
int start_program(const std::vector<std::string>& argv, const std::string& dir = "");
UINT WinExec(const char* cmdline, int show);  // splits at blanks, no shell; > 31 on success

// The program's own file, and the editor's home directory ($KEL_HOME, else
// $XDG_CONFIG_HOME/kel, else ~/.config/kel), made with mode 0700 on first use. Ends with '/'.
int GetModuleFileName(HMODULE m, char* buf, int n);
std::string module_path();
std::string home_directory();
const char* GetEnv(const char* name);  // null when unset
