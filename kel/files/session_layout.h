// The byte layout of the settings file kel.ini: a header, the settings record, the four history
// lists and the session records, each field written and read on its own, little-endian. Every
// value read is checked: what is out of range, or a file that is short or not ours, gives the
// defaults.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kel/kel.h"
#include "kel/search/history.h"

constexpr size_t NINIHEADER = 144;
constexpr size_t INICONFIG = 256, NINICONFIG = 1660;
constexpr size_t INIHISTORY = 2048, NINIHISTORY = 1280;
constexpr size_t INISESSION = 10240, NFILEINFO = 116;
constexpr size_t NINIFNAME = 80;  // the file name field of a session record
inline constexpr char SZINIVERSION[] = "Varnel Editor Version 1.00.15";

// The header the file starts with.
struct SESSIONINFOHEADER {
  SESSIONINFOHEADER();  // the values the editor writes
  uint16_t size, configoffset, configsize, historyoffset, historysize, sessionoffset, sessionsize;
  std::string version;
};

// One session record: a view, its cursor and block, and its buffer's options.
struct FileInfo {
  std::string fname;
  uint32_t dotline = 0;
  uint16_t doto = 0;
  uint16_t marked = 0;
  uint32_t markline = 0;
  uint16_t marko = 0;
  uint16_t current = 0;
  uint16_t tabsize = 8;
  uint16_t expandtabs = 0, wrap = 0;
  uint16_t rmargin = 65;
  uint16_t autoindent = 0, readonly = 0;
};

// The four lists in the order of the file: OPENARGS, RUNARGS, SEARCHARGS, REPLACEARGS.
using HISTORYLISTS = std::array<HISTORYLIST*, 4>;

// The settings as the defaults routine leaves them: home is the editor's home, ending in '/'.
ConfigInfo DEFAULT_CONFIG(const std::string& home);

// The whole file: header, settings, lists (zeros for a missing one) and a record for each of
// files. A name too long for its field is left out (a record, a recent file), never stored cut.
std::vector<unsigned char> INI_IMAGE(const ConfigInfo& c, const HISTORYLISTS& lists,
                                     const std::vector<FileInfo>& files);

// Reads the settings of an image of n bytes into c and the lists into lists (those not null).
// Gives 2 when the settings and every list were read, 1 for the settings alone (the lists are
// then emptied), 0 when the file is short or not ours (c then holds the defaults).
int READ_INI(const unsigned char* p, size_t n, const std::string& home, ConfigInfo& c,
             const HISTORYLISTS& lists);
// The session records of an image; false when the header does not allow any.
bool READ_FILEINFOS(const unsigned char* p, size_t n, std::vector<FileInfo>& out);
