// The editor's shared records and program-wide names.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win.h"

inline constexpr char SZAPPNAME[] = "Varnel Editor";

// One text line, carved from its buffer's private heap. Lengths and offsets are 32-bit so that
// any line of a real file fits.
struct LINE {
  // The line's number is kept lazily (kel/core/line_numbers.h): these two mean something only
  // together with the buffer's runs; ask LINENUMBER for the number.
  mutable uint32_t nkept;   // the number kept for the line, exact with its run's delta
  mutable uint32_t nstamp;  // the run the line was numbered in; 0 for none
  LINE* nextp;      // null on the last line
  LINE* prevp;      // null on the first line
  uint32_t size;    // bytes of heap that belong to the text (at least used)
  uint32_t used;    // bytes of text, without terminator or line end
  char* text;
};

// The private heap: a chain of blocks, each a header followed by its data area. Blocks are
// ordinary zero-filled allocations, owned by the buffer through heapp (newest first).
struct HEAPBLOCK {
  HEAPBLOCK* nextp;  // the block obtained before this one
  uint32_t used;     // bytes of the data area handed out, from its start
  uint32_t size;     // bytes in the data area
};
struct HEAPCHAIN_FREE {
  void operator()(HEAPBLOCK* newest) const;  // frees the whole chain
};
using HEAPCHAIN = std::unique_ptr<HEAPBLOCK, HEAPCHAIN_FREE>;

// A chunk given back to the heap keeps its bookkeeping in its own first bytes.
struct FREECHUNK {
  FREECHUNK* nextp;
  uint32_t size;
};
// The free chunks, in lists by size so that no request walks past chunks too small for it:
// 16 bytes a step up to 1024, then a power of two a step.
constexpr int NFREELISTS = 64 + 22;
struct FREELISTS {
  std::array<FREECHUNK*, NFREELISTS> heads{};
  uint64_t nonempty[2] = {0, 0};  // a bit for every list that holds a chunk
  bool empty() const { return !nonempty[0] && !nonempty[1]; }
};

// Lines numbered together: those whose nstamp is stamp and nkept lies in lo..hi follow each
// other in the buffer, and each one's number is nkept + delta.
struct NUMRUN {
  uint32_t stamp, lo, hi;
  int64_t delta;
};
struct LINENUMBERS {
  std::vector<NUMRUN> runs;  // by stamp, then lo
  uint32_t nextstamp = 1;
  uint32_t grow = 0;       // a run that may grow at its end: no other line carries its stamp
  LINE* lastp = nullptr;   // the last line, or a line before it; null when not known
};

struct UNDORECORD;  // an undo record, carved from the heap by the undo module

// BUFFER flags and mode bits.
constexpr uint8_t BF_MODIFIED = 0x01;
constexpr uint8_t MODE_READONLY = 0x01, MODE_AUTOINDENT = 0x02, MODE_WRAP = 0x04,
                  MODE_EXPANDTABS = 0x08;

// How the buffer's file ends its lines; writing puts this after every line.
enum LINEEND : uint8_t { LINEEND_LF = 0, LINEEND_CRLF = 1, LINEEND_CR = 2 };

// What a buffer's name led to when its file was last read or saved; a save compares it with
// what the name leads to then (kel/files/file_identity.h).
struct FILEID {
  bool known = false;   // recorded: the buffer has a name and it was looked at
  bool exists = false;  // the name led to a file
  bool link = false;    // the name itself was a symbolic link
  std::string linkto;   // what that link said
  uint64_t dev = 0, ino = 0, size = 0;
  int64_t mtime_sec = 0, mtime_nsec = 0;
};

// One edited file. Made zero-filled by BFIND, freed by BDISCARD with its whole heap.
struct BUFFER {
  HGLOBAL hmem = 0;  // unused: the record is an ordinary allocation
  int16_t lockfh = 0;  // the file kept open (and so locked) while locking is on; 0 when not
  LINE* firstp = nullptr;
  uint32_t nlines = 0;  // always exact: every line split and join counts
  BUFFER* bnextp = nullptr;
  uint8_t flags = 0;  // BF_MODIFIED
  uint8_t mode = 0;   // MODE_*
  uint16_t nwindows = 0;
  std::string fname;  // full path; empty for an untitled buffer
  uint16_t untitled = 0;  // n of Untitled-n
  HEAPCHAIN heapp;  // the newest block of the private heap
  FREELISTS freep;  // the free chunks of the private heap
  uint16_t tabsize = 0;
  uint16_t rmargin = 0;
  uint16_t cmdstamp = 0;
  UNDORECORD* undoheadp = nullptr;
  UNDORECORD* undotailp = nullptr;
  uint32_t nundo = 0;  // 32 bits: one block command may write a record per line
  int16_t nundogroups = 0;
  std::string asname;  // the autosave file; empty when none
  int asfd = -1;       // the autosave file, held locked while this copy owns it
  uint16_t nchanges = 0;
  uint32_t astime = 0;  // tick count of the last save or autosave
  LINEEND lineend = LINEEND_LF;
  FILEID fileid;  // the file as last read or saved
  LINENUMBERS numbers;  // the runs of numbered lines
};

// Update flags of a view.
constexpr uint16_t WFREFRAME = 0x02, WFLINE = 0x04, WFHARD = 0x08, WFSCROLL = 0x20,
                   WFRENUMBER = 0x40;

// One view of a buffer, shown in one document window. Made with new (std::nothrow): the
// constructor puts it at the end of the view list, the destructor takes it out and discards
// its buffer with the last view.
class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void DROPANCHOR();
  void MOVEANCHOR();
  void SETBLOCK();
  void PAINT();     // paints what the window system reports invalid (display module)
  void TOCENTER();  // the cursor line in the middle row (display module)

  HWND hwnd = 0;
  Window* wnextp = nullptr;
  BUFFER* bp = nullptr;
  LINE* linep = nullptr;  // the line in the top row
  LINE* dotp = nullptr;   // the cursor
  uint32_t doto = 0;
  LINE* markp = nullptr;  // the anchor
  uint32_t marko = 0;
  LINE* startp = nullptr;  // the block, set by SETBLOCK
  uint32_t starto = 0;
  LINE* endp = nullptr;
  uint32_t endo = 0;
  uint16_t nrows = 0, ncols = 0;
  uint16_t row = 0;
  uint32_t col = 0;      // columns reach past 65535 on long lines
  uint32_t leftcol = 0;
  std::string title;
  uint16_t flags = 0;  // WF*
  uint16_t marked = 0;
  int16_t force = 0;
  uint16_t enabled = 1;

  static Window* wheadp;
  static int nCount;
};

// The buffer and view lists and the current pair.
extern BUFFER* BHEADP;
extern BUFFER* CURBP;
extern Window* CURWP;
extern uint16_t MEM_ERROR;

// The settings record. Its file layout has fixed widths; the settings file module writes and
// reads it field by field. Texts hold any length here.
struct ConfigInfo {
  uint16_t tabsize = 8;
  uint16_t expandtabs = 0;
  uint16_t autoindent = 0;
  uint16_t rmargin = 65;
  std::string keyfile;  // home + "DEFAULT.KEY", set when the settings are read
  std::string startdir;
  std::string defext;
  std::string tagfile;  // home + "TAGS", set when the settings are read
  uint16_t striptrailing = 0;
  uint16_t backup = 1;
  uint32_t asinterval = 0;
  uint16_t asnchanges = 0;
  uint16_t locking = 0;
  std::string althelp;
  uint16_t fontkind = 0;
  uint16_t caretshape = 2;
  uint16_t caretblink = 1;
  uint16_t typereplaces = 1;
  uint16_t cutline = 0;
  uint16_t restoresession = 0;
  uint16_t undolevels = 100;
  uint16_t menuaccel = 1;
  uint16_t framex = 0x8000;
  uint16_t framey = 0;
  uint16_t framecx = 0x8000;
  uint16_t framecy = 0;
  uint16_t framezoomed = 0;
  uint16_t maximized = 1;
  uint16_t saverun = 0;
  std::string prheader = "%f %d";
  std::string prfooter = "Page %p";
  uint16_t prleft = 0;
  uint16_t prright = 0;
  uint16_t prtop = 720;
  uint16_t prbottom = 720;
  std::string prfontname;
  uint16_t prpoints = 0;
  uint16_t searchexact = 0;
  uint16_t searchmagic = 0;
  uint16_t searchbackward = 0;
  uint16_t grepexact = 0;
  uint16_t grepmagic = 0;
  uint16_t tagexact = 0;
  std::array<std::string, 4> recentfiles;
  bool operator==(const ConfigInfo&) const = default;
};
inline ConfigInfo CONFIG;
