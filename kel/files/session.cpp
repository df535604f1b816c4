// The settings file and the session: read once at start-up, written whole at the end.
#include "kel/files/session.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "kel/core/init.h"
#include "kel/core/line_numbers.h"
#include "kel/core/window.h"
#include "kel/files/file.h"
#include "kel/files/file_open.h"
#include "kel/files/file_write.h"
#include "kel/screen/display.h"
#include "kel/screen/wincmds.h"
#include "kel/search/search.h"

namespace {

HISTORYLISTS LISTS() { return {OPENARGS.get(), RUNARGS.get(), SEARCHARGS.get(), REPLACEARGS.get()}; }

// The file whole, or empty when it cannot be read.
std::vector<unsigned char> READ_WHOLE(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint16_t BIT(const BUFFER* b, uint8_t bit) { return (b->mode & bit) != 0; }
void SETBIT(BUFFER* b, uint8_t bit, uint16_t on) {
  b->mode = static_cast<uint8_t>(on ? b->mode | bit : b->mode & ~bit);
}

// The offset o in line lp, within the line and at the start of a character.
uint32_t CLAMPED(const LINE* lp, uint32_t o) {
  o = std::min(o, lp->used);
  while (o > 0 && o < lp->used && (static_cast<unsigned char>(lp->text[o]) & 0xC0) == 0x80) --o;
  return o;
}

// Opens the file of one record; the new view, or null when it is open already or cannot be
// opened (skipped without a word: it may have gone since).
Window* REOPEN(const FileInfo& f) {
  if (f.fname.empty() || ALREADYOPEN(f.fname) || !CAN_OPEN(f.fname)) return nullptr;
  if (!ADDFILE(f.fname.c_str(), f.dotline, f.doto, 1)) return nullptr;
  Window* w = CURWP;
  BUFFER* b = w->bp;
  // The anchor comes back only where its line still is.
  LINE* anchor = f.marked ? LINENUMBERTOLP(f.markline) : nullptr;
  if (anchor) {
    w->markp = anchor;
    w->marko = CLAMPED(anchor, f.marko);
    w->marked = 1;
    w->SETBLOCK();
    HideCaret(w->hwnd);
    w->flags |= WFHARD;
  }
  b->tabsize = f.tabsize;
  b->rmargin = f.rmargin;
  SETBIT(b, MODE_EXPANDTABS, f.expandtabs);
  SETBIT(b, MODE_WRAP, f.wrap);
  SETBIT(b, MODE_AUTOINDENT, f.autoindent);
  // A record may make a view read-only, never a read-only file writable.
  if (f.readonly) b->mode |= MODE_READONLY;
  return w;
}

}  // namespace

std::string INI_PATH() {
  std::string dir = SZPREFIX.empty() ? home_directory() : SZPREFIX;
  if (dir.back() != '/') dir += '/';
  return dir + "kel.ini";
}

void RESTOREDEFAULTS() {
  std::vector<unsigned char> image = READ_WHOLE(INI_PATH());
  int read = READ_INI(image.data(), image.size(), SZPREFIX, CONFIG, LISTS());
  if (read == 1) {
    // Without the lists the saved options of the searches are not handed out either.
    CONFIG.searchexact = CONFIG.searchmagic = CONFIG.searchbackward = 0;
    CONFIG.grepexact = CONFIG.grepmagic = CONFIG.tagexact = 0;
  }
  if (read != 2) return;
  // The searches start with the options and the text they had last time. Find Files
  // Containing and the tags read theirs from CONFIG.
  SEARCH.exact = static_cast<int16_t>(CONFIG.searchexact);
  SEARCH.magic = static_cast<int16_t>(CONFIG.searchmagic);
  SEARCH.backward = static_cast<int16_t>(CONFIG.searchbackward);
  if (SEARCHARGS) {
    std::strncpy(SEARCH.pattern, SEARCHARGS->GETARG(0), sizeof SEARCH.pattern - 1);
    SEARCH.pattern[sizeof SEARCH.pattern - 1] = 0;
    PREPARE_CMPPAT();
  }
}

std::vector<FileInfo> SAVE_FILE_INFO() {
  std::vector<FileInfo> files;
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    const BUFFER* b = w->bp;
    if (!b || b->fname.empty() || !w->dotp) continue;
    FileInfo f;
    f.fname = b->fname;
    f.dotline = LINENUMBER(w->bp, w->dotp);
    f.doto = static_cast<uint16_t>(std::min<uint32_t>(w->doto, 0xFFFF));
    f.marked = w->marked && w->markp;
    if (f.marked) {
      f.markline = LINENUMBER(w->bp, w->markp);
      f.marko = static_cast<uint16_t>(std::min<uint32_t>(w->marko, 0xFFFF));
    }
    f.current = w == CURWP;
    f.tabsize = b->tabsize;
    f.expandtabs = BIT(b, MODE_EXPANDTABS);
    f.wrap = BIT(b, MODE_WRAP);
    f.rmargin = b->rmargin;
    f.autoindent = BIT(b, MODE_AUTOINDENT);
    f.readonly = BIT(b, MODE_READONLY);
    files.push_back(f);
  }
  return files;
}

void SAVE_SESSION() {
  CONFIG.searchexact = SEARCH.exact != 0;
  CONFIG.searchmagic = SEARCH.magic != 0;
  CONFIG.searchbackward = SEARCH.backward != 0;
  std::vector<FileInfo> files = CONFIG.restoresession ? SAVE_FILE_INFO() : std::vector<FileInfo>{};
  std::vector<unsigned char> image = INI_IMAGE(CONFIG, LISTS(), files);
  // Written whole into a new file renamed over the old one: never left short, and a copy
  // reading it meanwhile has the old one or the new one. A failure keeps the old file.
  REPLACE_FILE(INI_PATH(), [&image](int fd) { return WRITE_ALL(fd, reinterpret_cast<const char*>(image.data()), image.size()); },
               false, nullptr);
}

int RESTORE_ALL_FILES() {
  std::vector<unsigned char> image = READ_WHOLE(INI_PATH());
  std::vector<FileInfo> files;
  if (!READ_FILEINFOS(image.data(), image.size(), files)) return 0;
  uint16_t maximized = CONFIG.maximized;
  CONFIG.maximized = 0;  // the views open in normal state
  Window* current = nullptr;
  for (const FileInfo& f : files)
    if (Window* w = REOPEN(f); w && f.current) current = w;
  CONFIG.maximized = maximized;
  if (!current) current = Window::wheadp;
  if (!current || !current->hwnd) return 1;
  if (FSTARTEDASICON) {
    SETCURRENTWINDOW(current);
    return 1;
  }
  SendMessage(HWNDCLIENT, WM_MDIACTIVATE, current->hwnd, 0);
  SETCURRENTWINDOW(current);
  if (CONFIG.maximized) {
    ZOOM_WINDOW();
    current->TOCENTER();
  }
  current->flags |= WFHARD;
  UPDATE_DISPLAY();
  return 1;
}
