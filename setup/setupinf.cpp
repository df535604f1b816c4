// Reading SETUP.INF. The whole file is read and checked before any table is filled, so a file
// that is refused leaves nothing behind, and one that is taken names only paths below the
// destination and values a Program Manager command can carry.
#include "setup/setupinf.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/win.h"
#include "setup/resources/setupres.h"

// The record and the four tables stay empty until READ_INF has accepted a file, and are then
// replaced together. A position in DISKINFO or DIRINFO is not the number the file gives an entry:
// with directories numbered 5 and 9, number 9 is at index 1. LAST_WITH turns a number into an
// index.
SETUPINFORECORD SETUPINFO;
std::vector<DISKENTRY> DISKINFO;
std::vector<DIRENTRY> DIRINFO;
std::vector<FILEENTRY> FILEINFO;
std::vector<PMENTRY> PMINFO;

namespace {

INFERROR LASTERROR;

// A refusal: where and why.
struct Refusal {
  int line;
  int reason;
};

// None holds before the first header and Other after an unknown one. Lines in either are passed
// over, though length and control characters are still checked.
enum class Section { None, Application, Disks, Dirs, Files, PmInfo, Other };

bool SAME_TEXT(const std::string& a, const char* b) { return lstrcmpi(a.c_str(), b) == 0; }

// Empty parts are kept, which the field counts and dir_name rely on: "a,,b" gives three parts,
// "a," gives two and an empty text gives one. Each part loses the blanks at its ends.
std::vector<std::string> SPLIT(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  for (std::string& p : parts) STRIPENDBLANKS(p);
  return parts;
}

// Everything the file holds, collected before it replaces the tables.
struct Parsed {
  SETUPINFORECORD info;
  std::vector<DISKENTRY> disks;
  std::vector<DIRENTRY> dirs;
  std::vector<FILEENTRY> files;
  // Runs parallel to files, so the two must grow together; itemline does the same for items.
  std::vector<int> fileline;  // the line of each file entry, for the checks at the end
  std::vector<PMENTRY> items;
  std::vector<int> itemline;
};

// Takes the lines in order and remembers the current section between them. The first fault throws
// and may leave the Parsed half filled, which is harmless because READ_INF then drops it.
class Reader {
 public:
  explicit Reader(Parsed& p) : p_(p) {}

  // Throws a Refusal for a line that is not well formed.
  void line(int n, std::string text) {
    // Stored first, because refuse() takes the line number from here.
    n_ = n;
    STRIPENDBLANKS(text);
    // Measured after the outer blanks are gone but before comments are skipped, so an overlong
    // comment is refused too.
    if (text.size() > NINFLINE) refuse(IDS_INF_LONGLINE);
    // The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 names, do not turn
    // negative and count as control characters.
    for (unsigned char c : text)
      if (c < 0x20 && c != '\t') refuse(IDS_INF_CONTROL);
    if (text.empty() || text[0] == ';') return;
    if (text[0] == '[') {
      header(text);
      return;
    }
    switch (section_) {
      case Section::Application: application(text); break;
      case Section::Disks: numbered(text, true); break;
      case Section::Dirs: numbered(text, false); break;
      case Section::Files: file(text); break;
      case Section::PmInfo: item(text); break;
      case Section::None:
      case Section::Other: break;
    }
  }
  bool ended() const { return ended_; }

 private:
  [[noreturn]] void refuse(int reason) { throw Refusal{n_, reason}; }

  // Names match in any case. [End] leaves the section alone and only sets ended_, which stops the
  // loop in READ_INF, so the lines after it are not checked at all.
  void header(const std::string& text) {
    if (SAME_TEXT(text, "[Application]")) section_ = Section::Application;
    else if (SAME_TEXT(text, "[Disks]")) section_ = Section::Disks;
    else if (SAME_TEXT(text, "[Dirs]")) section_ = Section::Dirs;
    else if (SAME_TEXT(text, "[Files]")) section_ = Section::Files;
    else if (SAME_TEXT(text, "[PM Info]")) section_ = Section::PmInfo;
    else if (SAME_TEXT(text, "[End]")) ended_ = true;
    else section_ = Section::Other;
  }

  std::string sized(const std::string& v, size_t field) {
    // The field size is one more than the longest value allowed: a size of 9 takes 8 characters
    // and refuses 9.
    if (v.size() >= field) refuse(IDS_INF_LONGVALUE);
    return v;
  }
  uint16_t number(const std::string& v) {
    // Five digits at most keep n below 100000, so the sum cannot overflow. "00005" is taken as 5,
    // while "65536" passes here and is refused by the range check below.
    if (v.empty() || v.size() > 5) refuse(IDS_INF_NUMBER);
    unsigned n = 0;
    for (char c : v) {
      if (c < '0' || c > '9') refuse(IDS_INF_NUMBER);
      n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (n > 0xFFFF) refuse(IDS_INF_NUMBER);
    return static_cast<uint16_t>(n);
  }
  // A value that goes into a Program Manager command.
  std::string command_value(const std::string& v, size_t field) {
    if (HAS_COMMAND_CHARS(v)) refuse(IDS_INF_COMMANDCHARS);
    return sized(v, field);
  }
  // A file's own name: no directory part, nothing that names another place.
  std::string file_name(const std::string& v, size_t field) {
    if (v.empty() || v == "." || v == "..") refuse(IDS_INF_BADFILENAME);
    if (v.find('/') != std::string::npos || v.find('\\') != std::string::npos) refuse(IDS_INF_BADFILENAME);
    return sized(v, field);
  }
  // A path below the destination: relative, each part a name, never "..".
  std::string dir_name(const std::string& v) {
    // Tested before the split, which would see the leading slash as an empty part and give the
    // less exact reason.
    if (!v.empty() && v[0] == '/') refuse(IDS_INF_ABSOLUTE);
    if (v.empty() || v.find('\\') != std::string::npos) refuse(IDS_INF_BADDIRNAME);
    // "a//b" and "a/" each yield an empty part and are refused. As the parts come back without
    // outer blanks, "a/.. /b" is caught as well. A single "." is accepted.
    for (const std::string& part : SPLIT(v, '/')) {
      if (part == "..") refuse(IDS_INF_DOTDOT);
      if (part.empty()) refuse(IDS_INF_BADDIRNAME);
    }
    return sized(v, NDIRNAME);
  }

  // key = value
  std::pair<std::string, std::string> pair(const std::string& text) {
    // Only the first "=" divides, so "AppName = A=B" has the value "A=B".
    size_t eq = text.find('=');
    if (eq == std::string::npos) refuse(IDS_INF_NOEQUALS);
    std::string key = text.substr(0, eq), value = text.substr(eq + 1);
    STRIPENDBLANKS(key);
    STRIPENDBLANKS(value);
    return {key, value};
  }

  // A key that is not known is ignored, and a key given twice keeps its last value. DefDir does
  // not go through dir_name, because it proposes the destination itself and may be absolute.
  void application(const std::string& text) {
    auto [key, value] = pair(text);
    SETUPINFORECORD& a = p_.info;
    if (SAME_TEXT(key, "AppName")) {
      a.appname = sized(value, NAPPNAME);
    } else if (SAME_TEXT(key, "DefDir")) {
      if (HAS_COMMAND_CHARS(value)) refuse(IDS_INF_COMMANDCHARS);
      a.defdir = sized(value, NDEFDIR);
    } else if (SAME_TEXT(key, "SpaceNeeded")) {
      a.spaceneeded = number(value);
    } else if (SAME_TEXT(key, "DefPMGroup")) {
      // The first comma divides. A second one lands in the group name, where command_value refuses
      // it, as in "A.GRP,My, Demo".
      size_t comma = value.find(',');
      if (comma == std::string::npos) refuse(IDS_INF_NOGROUPCOMMA);
      std::string file = value.substr(0, comma), name = value.substr(comma + 1);
      STRIPENDBLANKS(file);
      STRIPENDBLANKS(name);
      a.groupfile = command_value(file, NGROUPFILE);
      a.groupname = command_value(name, NGROUPNAME);
    }
  }

  void numbered(const std::string& text, bool disk) {
    auto [key, value] = pair(text);
    // A number used twice is no error: both entries are stored, and look-ups by number take the
    // later one.
    uint16_t n = number(key);
    if (disk) {
      if (p_.disks.size() >= NMAXDISKS) refuse(IDS_INF_TOOMANY);
      p_.disks.push_back({n, sized(value, NDISKNAME)});
    } else {
      if (p_.dirs.size() >= NMAXDIRS) refuse(IDS_INF_TOOMANY);
      // The directories go into the commands that name the programs in them.
      if (HAS_COMMAND_CHARS(value)) refuse(IDS_INF_COMMANDCHARS);
      p_.dirs.push_back({n, dir_name(value)});
    }
  }

  void file(const std::string& text) {
    std::vector<std::string> f = SPLIT(text, ',');
    if (f.size() != 5) refuse(IDS_INF_FILEFIELDS);
    if (p_.files.size() >= NMAXFILES) refuse(IDS_INF_TOOMANY);
    FILEENTRY e;
    e.first = sized(f[0], NFIRSTFIELD);
    e.name = file_name(f[1], NFILENAME);
    e.dir = number(f[2]);
    e.disk = number(f[3]);
    // Only the first letter counts: "Y" and "yes" mark the file as skipped, "No" and an empty
    // field do not.
    e.skip = !f[4].empty() && (f[4][0] == 'Y' || f[4][0] == 'y');
    p_.files.push_back(e);
    p_.fileline.push_back(n_);
  }

  void item(const std::string& text) {
    std::vector<std::string> f = SPLIT(text, ',');
    if (f.size() != 2 && f.size() != 4) refuse(IDS_INF_PMFIELDS);
    if (p_.items.size() >= NMAXPMITEMS) refuse(IDS_INF_TOOMANY);
    PMENTRY e;
    e.program = file_name(f[0], NPMFILE);
    e.title = command_value(f[1], NPMTITLE);
    if (f.size() == 4) {
      // An empty icon is allowed and makes INF_PMICON answer with the program file. The index
      // field must still be a number.
      e.icon = f[2].empty() ? std::string() : file_name(f[2], NPMFILE);
      e.iconindex = number(f[3]);
    }
    // file_name does not look for these characters, since a file that is merely copied may have
    // them. Here the names become part of a command.
    if (HAS_COMMAND_CHARS(e.program) || HAS_COMMAND_CHARS(e.icon)) refuse(IDS_INF_COMMANDCHARS);
    p_.items.push_back(e);
    p_.itemline.push_back(n_);
  }

  Parsed& p_;
  Section section_ = Section::None;
  bool ended_ = false;
  int n_ = 0;
};

// Gives the index of the last entry with that number, or -1: for the numbers 1, 2, 1 a search for
// 1 gives 2. The decrement inside the condition keeps the unsigned index from wrapping, also for
// an empty table.
template <class T>
long LAST_WITH(const std::vector<T>& table, int number) {
  for (size_t i = table.size(); i-- > 0;)
    if (table[i].number == number) return static_cast<long>(i);
  return -1;
}

// The result is the index of the directory that holds the file, not of the file. The name must
// match exactly, case included, and the first file of that name decides.
long FIND_FILE(const std::vector<FILEENTRY>& files, const std::vector<DIRENTRY>& dirs,
               const std::string& name) {
  for (const FILEENTRY& f : files)
    if (f.name == name) return LAST_WITH(dirs, f.dir);
  return -1;
}

// The checks that need the whole file: every number refers to an entry, every program and
// icon of the items is one of the files.
void CROSS_CHECK(const Parsed& p) {
  // Done after the last line because the sections may come in any order, so a file may name a
  // directory listed further down.
  for (size_t i = 0; i < p.files.size(); ++i) {
    if (LAST_WITH(p.dirs, p.files[i].dir) < 0) throw Refusal{p.fileline[i], IDS_INF_UNKNOWNDIR};
    if (LAST_WITH(p.disks, p.files[i].disk) < 0) throw Refusal{p.fileline[i], IDS_INF_UNKNOWNDISK};
  }
  // Every file now has a known directory, so a negative result below can only mean that the name
  // is not among the files.
  for (size_t i = 0; i < p.items.size(); ++i) {
    const PMENTRY& e = p.items[i];
    if (FIND_FILE(p.files, p.dirs, e.program) < 0 || (!e.icon.empty() && FIND_FILE(p.files, p.dirs, e.icon) < 0))
      throw Refusal{p.itemline[i], IDS_INF_UNLISTEDFILE};
  }
}

// 0 read, 2 not opened, 3 refused (a read error or a file too large).
int READ_WHOLE(const std::string& name, std::string& text) {
  HFILE f = _lopen(name.c_str(), READ);
  if (f == HFILE_ERROR) return 2;
  char buf[4096];
  for (;;) {
    UINT n = _lread(f, buf, sizeof buf);
    if (n == static_cast<UINT>(-1)) {
      _lclose(f);
      LASTERROR = {0, IDS_INF_UNREADABLE};
      return 3;
    }
    if (n == 0) break;
    text.append(buf, n);
    // Checked after each block, so no more than one buffer beyond the limit is ever held; a file
    // of exactly NINFSIZE bytes passes.
    if (text.size() > NINFSIZE) {
      _lclose(f);
      LASTERROR = {0, IDS_INF_TOOBIG};
      return 3;
    }
  }
  _lclose(f);
  return 0;
}

long READ_INF(const std::string& name) {
  LASTERROR = {};
  std::string text;
  if (int r = READ_WHOLE(name, text)) return r;
  Parsed p;
  try {
    Reader reader(p);
    int n = 0;
    size_t from = 0;
    while (from < text.size() && !reader.ended()) {
      size_t at = text.find('\n', from);
      std::string line = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
      // A line ending in CR LF would otherwise be refused, the CR being a control character.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      reader.line(++n, line);
      from = at == std::string::npos ? text.size() : at + 1;
    }
    CROSS_CHECK(p);
  } catch (const Refusal& r) {
    LASTERROR = {r.line, r.reason};
    return INF_REFUSED;
  }
  // The counts are taken while the vectors are still full; once moved from, they no longer tell.
  // Every check is behind us here, so the old tables are given up only for a complete set.
  p.info.ndisks = static_cast<uint16_t>(p.disks.size());
  p.info.ndirs = static_cast<uint16_t>(p.dirs.size());
  p.info.nfiles = static_cast<uint16_t>(p.files.size());
  p.info.npmitems = static_cast<uint16_t>(p.items.size());
  SETUPINFO = std::move(p.info);
  DISKINFO = std::move(p.disks);
  DIRINFO = std::move(p.dirs);
  FILEINFO = std::move(p.files);
  PMINFO = std::move(p.items);
  return 0;
}

template <class T>
const T* AT(const std::vector<T>& table, int index) {
  // The sign is tested before the cast, so the -1 of a failed look-up gives null instead of a huge
  // index.
  return index >= 0 && static_cast<size_t>(index) < table.size() ? &table[static_cast<size_t>(index)] : nullptr;
}

std::string NAME_OF(long entry) {
  const DIRENTRY* d = AT(DIRINFO, static_cast<int>(entry));
  return d ? d->name : std::string();
}

}  // namespace

void STRIPENDBLANKS(std::string& text) {
  // Blanks and tabs go from both ends. A text of nothing else is cleared here, as there would be
  // no last character to measure to.
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) {
    text.clear();
    return;
  }
  size_t e = text.find_last_not_of(" \t");
  text = text.substr(b, e - b + 1);
}

bool HAS_COMMAND_CHARS(const std::string& text) { return text.find_first_of(",()[]\"") != std::string::npos; }

INFERROR SETUPINF_ERROR() { return LASTERROR; }

long SETUPINFOSYS(int query, int index, std::string& text) {
  // Handled apart because text is the file name on the way in, while most queries below only write
  // to it.
  if (query == INF_READ) {
    try {
      return READ_INF(text);
    } catch (const std::bad_alloc&) {
      // Memory can run out only before the tables are replaced, so they keep what they held.
      return 1;
    }
  }
  // Looked up before the query is known. This does no harm when index means something else, as AT
  // gives null outside the table.
  const FILEENTRY* file = AT(FILEINFO, index);
  const PMENTRY* item = AT(PMINFO, index);
  // Kept because text is cleared for the answer, and INF_FINDFILE still needs the name it was
  // given.
  const std::string asked = text;
  text.clear();
  switch (query) {
    case INF_APPNAME: text = SETUPINFO.appname; return 0;
    case INF_DEFDIR: text = SETUPINFO.defdir; return 0;
    case INF_SPACENEEDED: return SETUPINFO.spaceneeded;
    case INF_NDISKS: return SETUPINFO.ndisks;
    case INF_DISKNAME:
      if (const DISKENTRY* d = AT(DISKINFO, index)) text = d->name;
      return 0;
    // Here, as for INF_DIRENTRY, index is the number written in the file, and the result is the
    // table index or -1.
    case INF_DISKENTRY: return LAST_WITH(DISKINFO, index);
    case INF_NDIRS: return SETUPINFO.ndirs;
    case INF_DIRNAME: text = NAME_OF(index); return 0;
    case INF_DIRENTRY: return LAST_WITH(DIRINFO, index);
    case INF_NFILES: return SETUPINFO.nfiles;
    case INF_FILEFIRST:
      if (file) text = file->first;
      return 0;
    case INF_FILENAME:
      if (file) text = file->name;
      return 0;
    case INF_FILEDIR:
      if (!file) return 0;
      // The text is the directory's name, but the value returned is its number in the file, not
      // its index.
      text = NAME_OF(LAST_WITH(DIRINFO, file->dir));
      return file->dir;
    case INF_FILEDISK:
      if (!file) return 0;
      if (const DISKENTRY* d = AT(DISKINFO, static_cast<int>(LAST_WITH(DISKINFO, file->disk)))) text = d->name;
      return file->disk;
    case INF_FILESKIP: return file ? file->skip : 0;
    case INF_FINDFILE:
      text = asked;
      return FIND_FILE(FILEINFO, DIRINFO, asked);
    case INF_GROUPNAME: text = SETUPINFO.groupname; return 0;
    case INF_GROUPFILE: text = SETUPINFO.groupfile; return 0;
    case INF_NPMITEMS: return SETUPINFO.npmitems;
    case INF_PMPROGRAM:
      if (!item) return 0;
      text = item->program;
      return FIND_FILE(FILEINFO, DIRINFO, text);
    case INF_PMTITLE:
      if (item) text = item->title;
      return 0;
    case INF_PMICON: {
      if (!item) return 0;
      text = item->icon.empty() ? item->program : item->icon;
      long entry = FIND_FILE(FILEINFO, DIRINFO, text);
      // Two values in one result: entry 2 with icon index 5 gives 0x00050002, which GROUP_INFO
      // takes apart again.
      return static_cast<long>(MAKELONG(static_cast<unsigned>(entry), item->iconindex));
    }
    default: return 0;
  }
}
