// The files of a command line.
#include <sys/stat.h>

#include "kel/core/cmdline.h"
#include "kel/core/error.h"
#include "kel/core/handoff.h"
#include "kel/core/init.h"
#include "kel/core/line.h"
#include "kel/core/startup.h"
#include "kel/core/utf8.h"
#include "kel/core/window.h"
#include "kel/files/file.h"
#include "kel/files/file_identity.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"
#include "kel/screen/misc.h"
#include "kel/screen/display.h"
#include "kel/screen/display_status.h"
#include "kel/screen/move.h"

namespace {

HANDOFF* NOTED = nullptr;  // the hand-off being opened, told what each name showed

// A name showed w, or nothing: w's buffer is read-only with -R, by a wildcard's match too, and
// the hand-off is told.
void NOTE(const Window* w) {
  if (w && BOOTREADONLY) w->bp->mode |= MODE_READONLY;
  if (!NOTED) return;
  if (w)
    NOTED->opened.push_back(w->bp);
  else
    ++NOTED->nfailed;
}

// Opens path unless a view shows it already; the window to focus afterwards is the first
// view opened (or found).
void OPEN_ONE(const std::string& path, HWND& focus) {
  Window* w = FINDWINDOW(path.c_str());
  // A file another program wrote since it was read (a commit message file left open) shows
  // what it holds now, when the buffer has no changes to lose.
  if (w && !(w->bp->flags & BF_MODIFIED) && COMPARE_FILE(w->bp->fileid, path) >= FILE_CHANGED) REREAD_BUFFER(w->bp);
  if (!w && ADDFILE(path.c_str(), 0, 0, 1)) w = CURWP;
  if (w && !focus) focus = w->hwnd;
  NOTE(w);
}

// The directory part of a word, with its slash, to join the bare names of a directory search
// to: "src/*.c" searches src once.
std::string DIRECTORY_OF(const std::string& word) {
  size_t slash = word.rfind('/');
  return slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
}

// A file named that does not exist yet: after a question, an empty buffer of that name, which
// its first save writes.
bool CREATE_NAMED(const std::string& path, HWND& focus) {
  std::string question = format("%s does not exist. Create it?", path.c_str());
  if (MessageBox(HWNDFRAME, question.c_str(), SZAPPNAME, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  if (!NEW_FILE()) return false;
  --NUNTITLED;  // it is no untitled buffer
  CURBP->untitled = 0;
  CURBP->fname = path;
  SET_TITLES(CURBP);
  if (!focus) focus = CURWP->hwnd;
  return true;
}

// The cursor at the line and column given with the name, in the view of the file.
void PLACE(const std::string& word) {
  auto it = BOOTPLACES.find(word);
  if (it == BOOTPLACES.end() || !CURWP) return;
  GOTOLINE(it->second.line ? it->second.line - 1 : 0);
  uint32_t o = 0;
  const LINE* lp = CURWP->dotp;
  for (uint32_t c = 1; c < it->second.column && o < lp->used; ++c) o = UTF8_NEXT(lp->text, lp->used, o);
  CURWP->doto = o;
  CURWP->flags |= WFREFRAME;
  // Shown now: no key has come yet to run the update.
  UPDATE_DISPLAY();
}

// A name without wildcards, with the default extension.
void OPEN_NAME(const std::string& name, HWND& focus) {
  std::string path = full_path(name);
  ADDEXT(path, CONFIG.defext);
  struct stat st {};
  if (FBOOTCREATE && ::stat(path.c_str(), &st) != 0 && errno == ENOENT && !FINDWINDOW(path.c_str())) {
    NOTE(CREATE_NAMED(path, focus) ? CURWP : nullptr);
  } else {
    OPEN_ONE(path, focus);
  }
  Window* w = FINDWINDOW(path.c_str());
  if (!w) return;
  SETCURRENTWINDOW(w);
  PLACE(name);
}

// Standard input, read before the start, into an untitled buffer of its own: split into lines
// as a file of the same bytes is, its line ends kept for the save.
void OPEN_STDIN(HWND& focus) {
  if (!FBOOTSTDIN || !NEW_FILE()) return;
  if (!READTEXT(CURBP, SZBOOTSTDIN) && FREADNOMEM) NOMEM();
  std::string().swap(SZBOOTSTDIN);
  GOTOLINE(0);
  CURWP->doto = 0;
  UPDATE_DISPLAY();
  focus = CURWP->hwnd;
}

}  // namespace

void BOOT1(const std::string& name) {
  HWND ignored = 0;
  OPEN_NAME(name, ignored);
}

void BOOT(const std::vector<std::string>& words) {
  HWND focus = 0;
  bool stopped = false;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (ISWILD(word)) {
      std::string dir = DIRECTORY_OF(word);
      DirSearch ds;
      FINDDATA fd;
      bool more = find_first(word, ds, fd);
      if (!more) NOTE(nullptr);
      for (; more && !stopped; more = find_next(ds, fd)) {
        MEM_ERROR = 0;
        OPEN_ONE(full_path(dir + fd.name), focus);
        stopped = MEM_ERROR != 0;
      }
    } else {
      MEM_ERROR = 0;
      OPEN_NAME(word, focus);
      stopped = MEM_ERROR != 0;
    }
    if (stopped) break;
  }
  OPEN_STDIN(focus);
  if (!stopped && Window::nCount == 0 && NEW_FILE()) focus = CURWP ? CURWP->hwnd : 0;
  MEM_ERROR = 0;
  BRING_FORWARD(focus);
}

void BOOT_HANDED(HANDOFF& h) {
  // What the status line said was about the last key, not about the files handed over.
  STATUS_CLEAR();
  // The places and read-only of this hand-off only, keyed by the names as handed.
  std::map<std::string, BOOTPLACE> places;
  for (size_t i = 0; i < h.names.size() && i < h.places.size(); ++i)
    if (h.places[i].line || h.places[i].column) places[h.names[i]] = {h.places[i].line, h.places[i].column};
  std::swap(places, BOOTPLACES);
  const uint16_t readonly = BOOTREADONLY, create = FBOOTCREATE;
  BOOTREADONLY = h.readonly ? 1 : 0;
  // A name that does not exist is offered to be made, as on the running copy's own command line.
  FBOOTCREATE = 1;
  HANDOFF* noted = NOTED;
  NOTED = &h;
  BOOT(h.names);
  NOTED = noted;
  BOOTREADONLY = readonly;
  FBOOTCREATE = create;
  std::swap(places, BOOTPLACES);
}
