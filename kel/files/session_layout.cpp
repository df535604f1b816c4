// The settings file's bytes, written and read field by field through one table of the settings
// record, so that the two directions cannot disagree.
#include "kel/files/session_layout.h"

#include <algorithm>
#include <cstring>

namespace {

// Low byte first by shifts, so the bytes are the same on any host: 0x1234 is stored as 34 12.
void PUT16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void PUT32(unsigned char* p, uint32_t v) {
  PUT16(p, static_cast<uint16_t>(v));
  PUT16(p + 2, static_cast<uint16_t>(v >> 16));
}
uint16_t GET16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The high half is widened to 32 unsigned bits before the shift; shifted as an int, it could run
// into the sign bit.
uint32_t GET32(const unsigned char* p) { return GET16(p) | static_cast<uint32_t>(GET16(p + 2)) << 16; }

// A text of a field of n bytes: what fits with its terminator, or nothing at all for a name
// (a name cut short names another file). Text is cut at the start of a UTF-8 character.
void PUTTEXT(unsigned char* p, size_t n, const std::string& s, bool name) {
  // No terminator is written: the target must already be zero-filled, and a refused name leaves
  // its field empty.
  size_t len = s.size();
  if (len >= n) {
    if (name) return;
    // s[len] is the first byte left out; while it continues a character, the cut moves back. With
    // n = 4, "ab" and a two-byte character make 4 bytes: len starts at 3, lands inside the
    // character and drops to 2, so "ab" is stored.
    len = n - 1;
    while (len > 0 && (static_cast<unsigned char>(s[len]) & 0xC0) == 0x80) --len;
  }
  std::memcpy(p, s.data(), len);
}
// A text read from a field of n bytes ends at its terminator, or at the field's end.
std::string GETTEXT(const unsigned char* p, size_t n) {
  const auto* c = reinterpret_cast<const char*>(p);
  // The last byte of the field never counts as text, so the 4-byte defext gives at most 3
  // characters even when no zero is found.
  return std::string(c, strnlen(c, n - 1));
}

// TEXT and NAME are read alike; they differ only in writing, where a TEXT too long is cut and a
// NAME is dropped.
enum KIND : uint8_t { U16, U32, TEXT, NAME };
// How a number read is checked; one outside gives the field's default.
enum CHECK : uint8_t { ANY, BOOL, TABSIZE, UNDOLEVELS, CHOICE3, MARGIN };

// One row of the table. Offset counts from the start of the settings record, not of the file; only
// the member pointer that kind selects is set, and the other two are null. Check is applied to U16
// fields alone.
struct FIELD {
  uint16_t offset, size;
  KIND kind;
  CHECK check;
  uint16_t ConfigInfo::*u16;
  uint32_t ConfigInfo::*u32;
  std::string ConfigInfo::*text;
};

constexpr FIELD N16(uint16_t off, uint16_t ConfigInfo::*m, CHECK c = ANY) { return {off, 2, U16, c, m, nullptr, nullptr}; }
constexpr FIELD B16(uint16_t off, uint16_t ConfigInfo::*m) { return {off, 2, U16, BOOL, m, nullptr, nullptr}; }
constexpr FIELD T(uint16_t off, uint16_t size, std::string ConfigInfo::*m, KIND k = TEXT) {
  return {off, size, k, ANY, nullptr, nullptr, m};
}

// Offsets are fixed by files already written, so a field must not move. The gaps, such as bytes 8
// to 87 and 486 to 613, are written as zeros and ignored on reading.
const FIELD FIELDS[] = {
    N16(0, &ConfigInfo::tabsize, TABSIZE),
    B16(2, &ConfigInfo::expandtabs),
    B16(4, &ConfigInfo::autoindent),
    N16(6, &ConfigInfo::rmargin, MARGIN),
    T(88, 128, &ConfigInfo::keyfile, NAME),
    T(216, 128, &ConfigInfo::startdir, NAME),
    T(344, 4, &ConfigInfo::defext, NAME),
    T(348, 128, &ConfigInfo::tagfile, NAME),
    B16(476, &ConfigInfo::striptrailing),
    B16(478, &ConfigInfo::backup),
    {480, 4, U32, ANY, nullptr, &ConfigInfo::asinterval, nullptr},
    N16(484, &ConfigInfo::asnchanges),
    B16(614, &ConfigInfo::locking),
    T(616, 128, &ConfigInfo::althelp, NAME),
    N16(744, &ConfigInfo::fontkind, CHOICE3),
    N16(746, &ConfigInfo::caretshape, CHOICE3),
    B16(748, &ConfigInfo::caretblink),
    B16(750, &ConfigInfo::typereplaces),
    B16(752, &ConfigInfo::cutline),
    B16(754, &ConfigInfo::restoresession),
    N16(756, &ConfigInfo::undolevels, UNDOLEVELS),
    B16(758, &ConfigInfo::menuaccel),
    N16(760, &ConfigInfo::framex),
    N16(762, &ConfigInfo::framey),
    N16(764, &ConfigInfo::framecx),
    N16(766, &ConfigInfo::framecy),
    B16(768, &ConfigInfo::framezoomed),
    B16(770, &ConfigInfo::maximized),
    B16(772, &ConfigInfo::saverun),
    T(774, 128, &ConfigInfo::prheader),
    T(902, 128, &ConfigInfo::prfooter),
    N16(1030, &ConfigInfo::prleft),
    N16(1032, &ConfigInfo::prright),
    N16(1034, &ConfigInfo::prtop),
    N16(1036, &ConfigInfo::prbottom),
    T(1038, 32, &ConfigInfo::prfontname),
    N16(1070, &ConfigInfo::prpoints),
    B16(1072, &ConfigInfo::searchexact),
    B16(1074, &ConfigInfo::searchmagic),
    B16(1076, &ConfigInfo::searchbackward),
    B16(1078, &ConfigInfo::grepexact),
    B16(1080, &ConfigInfo::grepmagic),
    B16(1082, &ConfigInfo::tagexact),
};
// Four names of 80 bytes follow the last table field and end at 1404, within the record's 1660
// bytes.
constexpr uint16_t RECENTFILES = 1084, NRECENTNAME = 80;

bool VALID(CHECK c, uint16_t v) {
  switch (c) {
    case BOOL: return v <= 1;
    case TABSIZE: return v >= 1 && v <= 16;
    case UNDOLEVELS: return v <= 300;
    case CHOICE3: return v <= 2;
    case MARGIN: return v <= 32767;  // a 16-bit signed column; 0 is no wrapping
    case ANY: break;
  }
  return true;
}

// The header's layout fields, as the editor writes them; a file with others is not ours.
bool OURS(const unsigned char* p, size_t n) {
  // The length comes first, since a file that could not be read arrives as zero bytes and p may
  // then be null. The version text and the two session fields are not compared here.
  if (n < NINIHEADER) return false;
  SESSIONINFOHEADER h;
  return GET16(p) == h.size && GET16(p + 130) == h.configoffset && GET16(p + 132) == h.configsize &&
         GET16(p + 134) == h.historyoffset && GET16(p + 136) == h.historysize;
}

void PUT_HEADER(unsigned char* p) {
  SESSIONINFOHEADER h;
  PUT16(p, h.size);
  PUTTEXT(p + 2, 128, h.version, false);
  PUT16(p + 130, h.configoffset);
  PUT16(p + 132, h.configsize);
  PUT16(p + 134, h.historyoffset);
  PUT16(p + 136, h.historysize);
  PUT16(p + 138, h.sessionoffset);
  PUT16(p + 140, h.sessionsize);
}

// Expects p to point at NINICONFIG zeroed bytes, because PUTTEXT fills in only the text itself.
void PUT_CONFIG(unsigned char* p, const ConfigInfo& c) {
  for (const FIELD& f : FIELDS) {
    switch (f.kind) {
      case U16: PUT16(p + f.offset, c.*f.u16); break;
      case U32: PUT32(p + f.offset, c.*f.u32); break;
      case TEXT:
      case NAME: PUTTEXT(p + f.offset, f.size, c.*f.text, f.kind == NAME); break;
    }
  }
  for (size_t i = 0; i < c.recentfiles.size(); ++i)
    PUTTEXT(p + RECENTFILES + i * NRECENTNAME, NRECENTNAME, c.recentfiles[i], true);
}

// A number that fails its check comes from d. Texts have no such fallback: an empty field gives an
// empty text, even where d holds one.
void GET_CONFIG(const unsigned char* p, ConfigInfo& c, const ConfigInfo& d) {
  for (const FIELD& f : FIELDS) {
    switch (f.kind) {
      case U16: {
        uint16_t v = GET16(p + f.offset);
        c.*f.u16 = VALID(f.check, v) ? v : d.*f.u16;
        break;
      }
      case U32: c.*f.u32 = GET32(p + f.offset); break;
      case TEXT:
      case NAME: c.*f.text = GETTEXT(p + f.offset, f.size); break;
    }
  }
  // The recent files hold no gaps: an empty entry ends them.
  size_t k = 0;
  // Empty and repeated names are skipped and the rest move up: A, empty, A, B becomes A, B and two
  // empty entries. k counts the names kept and never passes i.
  for (size_t i = 0; i < c.recentfiles.size(); ++i) {
    std::string name = GETTEXT(p + RECENTFILES + i * NRECENTNAME, NRECENTNAME);
    if (!name.empty() && std::find(c.recentfiles.begin(), c.recentfiles.begin() + k, name) == c.recentfiles.begin() + k)
      c.recentfiles[k++] = name;
  }
  for (; k < c.recentfiles.size(); ++k) c.recentfiles[k].clear();
}

// Expects NFILEINFO zeroed bytes; the fields end at 108 and the last 8 bytes stay zero.
void PUT_FILEINFO(unsigned char* p, const FileInfo& f) {
  PUTTEXT(p, NINIFNAME, f.fname, true);
  PUT32(p + 80, f.dotline);
  PUT16(p + 84, f.doto);
  PUT16(p + 86, f.marked);
  PUT32(p + 88, f.markline);
  PUT16(p + 92, f.marko);
  PUT16(p + 94, f.current);
  PUT16(p + 96, f.tabsize);
  PUT16(p + 98, f.expandtabs);
  PUT16(p + 100, f.wrap);
  PUT16(p + 102, f.rmargin);
  PUT16(p + 104, f.autoindent);
  PUT16(p + 106, f.readonly);
}

// A boolean of a record: anything but 0 or 1 is taken as off.
uint16_t FLAG(const unsigned char* p) { return GET16(p) == 1; }

// Line numbers and offsets are taken as read, since only the opened file can show whether they
// exist; REOPEN checks the anchor against it. The fallbacks 8 and 65 match the initial values in
// FileInfo.
FileInfo GET_FILEINFO(const unsigned char* p) {
  FileInfo f;
  f.fname = GETTEXT(p, NINIFNAME);
  f.dotline = GET32(p + 80);
  f.doto = GET16(p + 84);
  f.marked = FLAG(p + 86);
  f.markline = GET32(p + 88);
  f.marko = GET16(p + 92);
  f.current = FLAG(p + 94);
  uint16_t tabsize = GET16(p + 96);
  f.tabsize = VALID(TABSIZE, tabsize) ? tabsize : 8;
  f.expandtabs = FLAG(p + 98);
  f.wrap = FLAG(p + 100);
  uint16_t rmargin = GET16(p + 102);
  f.rmargin = VALID(MARGIN, rmargin) ? rmargin : 65;
  f.autoindent = FLAG(p + 104);
  f.readonly = FLAG(p + 106);
  return f;
}

}  // namespace

// PUT_HEADER writes these values and OURS compares against them, so changing a layout constant
// among the compared ones makes existing files read as defaults. The constants are narrowed to 16
// bits here and must stay below 65536.
SESSIONINFOHEADER::SESSIONINFOHEADER()
    : size(NINIHEADER),
      configoffset(INICONFIG),
      configsize(NINICONFIG),
      historyoffset(INIHISTORY),
      historysize(NINIHISTORY),
      sessionoffset(INISESSION),
      sessionsize(NFILEINFO),
      version(SZINIVERSION) {}

// The other settings keep the initial values of ConfigInfo. Home is joined without a separator,
// hence its required final slash; tagfile gets no home in front.
ConfigInfo DEFAULT_CONFIG(const std::string& home) {
  ConfigInfo c;
  c.keyfile = home + "DEFAULT.KEY";
  c.tagfile = "tags";
  return c;
}

std::vector<unsigned char> INI_IMAGE(const ConfigInfo& c, const HISTORYLISTS& lists,
                                     const std::vector<FileInfo>& files) {
  // The zero fill supplies the text terminators, the gaps and the missing lists. The lists end at
  // 2048 + 4 * 1280 = 7168, and zeros run from there to the first record at 10240.
  std::vector<unsigned char> image(INISESSION, 0);
  PUT_HEADER(image.data());
  PUT_CONFIG(image.data() + INICONFIG, c);
  for (size_t i = 0; i < lists.size(); ++i)
    if (lists[i]) std::memcpy(image.data() + INIHISTORY + i * NINIHISTORY, lists[i]->BYTES(), NINIHISTORY);
  for (const FileInfo& f : files) {
    // PUTTEXT would leave such a name empty, and the record would then name no file; 79 bytes is
    // the longest that fits.
    if (f.fname.empty() || f.fname.size() >= NINIFNAME) continue;
    // Growing may move the bytes, so the record's address is taken from data() only afterwards.
    // Two records make 10240 + 2 * 116 = 10472 bytes.
    image.resize(image.size() + NFILEINFO, 0);
    PUT_FILEINFO(image.data() + image.size() - NFILEINFO, f);
  }
  return image;
}

int READ_INI(const unsigned char* p, size_t n, const std::string& home, ConfigInfo& c,
             const HISTORYLISTS& lists) {
  const ConfigInfo defaults = DEFAULT_CONFIG(home);
  // Emptied before any check, so that results 0 and 1 both leave the lists empty.
  for (HISTORYLIST* list : lists)
    if (list) *list = HISTORYLIST{};
  // The settings need 256 + 1660 = 1916 bytes; OURS has only made sure of the header.
  if (!OURS(p, n) || n < INICONFIG + NINICONFIG) {
    c = defaults;
    return 0;
  }
  c = defaults;
  GET_CONFIG(p + INICONFIG, c, defaults);
  // From 1916 to 7167 bytes the settings are kept and the lists are given up together, none being
  // read in part.
  if (n < INIHISTORY + lists.size() * NINIHISTORY) return 1;
  // The place in the file follows the index, so a null list is passed over without shifting those
  // after it.
  for (size_t i = 0; i < lists.size(); ++i) {
    if (!lists[i]) continue;
    char* bytes = lists[i]->BYTES();
    std::memcpy(bytes, p + INIHISTORY + i * NINIHISTORY, NINIHISTORY);
    // Each entry ends inside itself.
    for (int e = 0; e < HISTORYLIST::NENTRIES; ++e) bytes[(e + 1) * HISTORYLIST::NENTRY - 1] = 0;
  }
  return 2;
}

bool READ_FILEINFOS(const unsigned char* p, size_t n, std::vector<FileInfo>& out) {
  out.clear();
  // OURS must run first: it makes sure that byte 140 is there to read. The record size has to
  // match because it is the step of the loop below.
  if (!OURS(p, n) || GET16(p + 140) != NFILEINFO || n < INISESSION) return false;
  // A partial record at the end is ignored: 10240 + 116 + 50 bytes give one record. With none at
  // all the result is still true and out is empty.
  for (size_t at = INISESSION; at + NFILEINFO <= n; at += NFILEINFO) out.push_back(GET_FILEINFO(p + at));
  return true;
}
