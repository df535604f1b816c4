// The description file SETUP.INF: its tables, and SETUPINFOSYS, which reads the file and
// answers questions about it. A file is checked whole when it is read: one that is malformed or
// names an unsafe path is refused with the reason, and nothing of it is kept.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Field sizes in characters, the terminating NUL counted: a value is at most one less.
constexpr size_t NAPPNAME = 40, NDEFDIR = 66, NGROUPFILE = 14, NGROUPNAME = 30, NDISKNAME = 50,
                 NDIRNAME = 30, NFIRSTFIELD = 50, NFILENAME = 14, NPMFILE = 14, NPMTITLE = 30;
// What the tables hold, and the file's own limits.
constexpr size_t NMAXDISKS = 10, NMAXDIRS = 25, NMAXFILES = 200, NMAXPMITEMS = 20;
constexpr size_t NINFSIZE = 10240, NINFLINE = 111;

struct SETUPINFORECORD {
  std::string appname, defdir;
  uint16_t spaceneeded = 0;  // KB
  std::string groupfile, groupname;
  uint16_t ndisks = 0, ndirs = 0, nfiles = 0, npmitems = 0;
};
struct DISKENTRY {
  uint16_t number = 0;
  std::string name;
};
struct DIRENTRY {
  uint16_t number = 0;
  std::string name;  // a relative path below the destination; "." is the destination itself
};
struct FILEENTRY {
  std::string first;  // kept, not used
  std::string name;
  uint16_t dir = 0, disk = 0;
  uint16_t skip = 0;
};
struct PMENTRY {
  std::string program, title, icon;  // icon empty: the program file
  uint16_t iconindex = 0;
};

extern SETUPINFORECORD SETUPINFO;
extern std::vector<DISKENTRY> DISKINFO;
extern std::vector<DIRENTRY> DIRINFO;
extern std::vector<FILEENTRY> FILEINFO;
extern std::vector<PMENTRY> PMINFO;

// Queries of SETUPINFOSYS.
enum SETUPQUERY : int {
  INF_READ = 0,  // text: the file to read; 0 done, 1 no memory, 2 cannot open, 3 refused
  INF_APPNAME, INF_DEFDIR, INF_SPACENEEDED,
  INF_NDISKS, INF_DISKNAME, INF_DISKENTRY,
  INF_NDIRS, INF_DIRNAME, INF_DIRENTRY,
  INF_NFILES, INF_FILEFIRST, INF_FILENAME, INF_FILEDIR, INF_FILEDISK, INF_FILESKIP, INF_FINDFILE,
  INF_GROUPNAME, INF_GROUPFILE,
  INF_NPMITEMS, INF_PMPROGRAM, INF_PMTITLE, INF_PMICON,
};
constexpr long INF_REFUSED = 3;

// Reads the file (query 0) or answers a question about it (see SETUPQUERY); text is filled for
// the queries that copy a value. An index out of range gives 0 and an empty text.
long SETUPINFOSYS(int query, int index, std::string& text);

// Why the last read refused the file: the line (from 1; 0 for the file as a whole) and the id
// of the reason in the string table.
struct INFERROR {
  int line = 0;
  int reason = 0;
};
INFERROR SETUPINF_ERROR();

// Removes leading and trailing blanks and tabs in place.
void STRIPENDBLANKS(std::string& text);

// True when text holds a character that would change a Program Manager command: , ( ) [ ] "
bool HAS_COMMAND_CHARS(const std::string& text);
