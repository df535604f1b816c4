// Saving buffers under their names or new ones, and the backup toggle.
#include "kel/files/file_save.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <vector>

#include "kel/core/init.h"
#include "kel/editing/undo.h"
#include "kel/files/autosave.h"
#include "kel/files/file.h"
#include "kel/files/file_identity.h"
#include "kel/files/file_write.h"
#include "kel/files/filedlg_save.h"
#include "kel/screen/display_status.h"
#include "kel/resources/resources.h"
#include "kel/screen/document.h"
#include "kel/screen/misc.h"

std::string SAVENAME;
std::string SAVEASSPEC = "*.*";
uint16_t MODE = 0;
FILEID SAVEID;

namespace {

constexpr size_t NWRITEBLOCK = 1 << 20;  // lines are gathered into writes of this size

const char* LINE_END(const BUFFER* b, size_t* n) {
  *n = b->lineend == LINEEND_CRLF ? 2 : 1;
  return b->lineend == LINEEND_CRLF ? "\r\n" : b->lineend == LINEEND_CR ? "\r" : "\n";
}

void WARN(const std::string& text) {
  MessageBox(GetFocus(), text.c_str(), SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

// Another copy of the editor holds the file locked: it must not change under that copy.
bool LOCKED_ELSEWHERE(const BUFFER* b) {
  if (b->lockfh) return false;  // the lock is ours
  OFSTRUCT of;
  HFILE h = OpenFile(b->fname.c_str(), &of, OF_READ | OF_SHARE_EXCLUSIVE);
  if (h != HFILE_ERROR) {
    _lclose(h);
    return false;
  }
  return of.nErrCode == EBUSY;
}

bool ASK(const char* text, const std::string& name) {
  return MessageBox(GetFocus(), format(text, name.c_str()).c_str(), SZAPPNAME, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

Window* VIEW_OF_WINDOW(HWND window) {
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->hwnd == window) return w;
  return nullptr;
}

}  // namespace

int WRITE_OUT(BUFFER* b, int fd) {
  size_t nend;
  const char* end = LINE_END(b, &nend);
  std::unique_ptr<char[]> block(new (std::nothrow) char[NWRITEBLOCK]);
  if (!block) {
    // Without a block, each line and its line end are written on their own.
    for (const LINE* lp = b->firstp; lp; lp = lp->nextp)
      if (!WRITE_ALL(fd, lp->text, lp->used) || !WRITE_ALL(fd, end, nend)) return 0;
    return 1;
  }
  size_t used = 0;
  for (const LINE* lp = b->firstp; lp; lp = lp->nextp) {
    if (used + lp->used + nend > NWRITEBLOCK) {
      if (!WRITE_ALL(fd, block.get(), used)) return 0;
      used = 0;
      // A line larger than the block goes out by itself.
      if (lp->used + nend > NWRITEBLOCK) {
        if (!WRITE_ALL(fd, lp->text, lp->used) || !WRITE_ALL(fd, end, nend)) return 0;
        continue;
      }
    }
    std::copy_n(lp->text, lp->used, block.get() + used);
    std::copy_n(end, nend, block.get() + used + lp->used);
    used += lp->used + nend;
  }
  return WRITE_ALL(fd, block.get(), used);
}

int FILE_EXISTS(const char* name) {
  struct stat st{};
  return ::stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

int SAVEBUFFER(BUFFER* b) {
  if (!(b->flags & BF_MODIFIED)) {
    STATUS_OUT("Buffer not modified", 0);
    return 1;
  }
  if (b->fname.empty()) return 0;
  // The name must still lead to the file read (or last saved): anything else is asked about.
  unsigned how = CONFIG.backup ? unsigned{REPLACE_BACKUP} : 0u;
  FILEID was = b->fileid.known ? b->fileid : FILE_IDENTITY(b->fname);
  const FILEID* expect = &was;
  switch (COMPARE_FILE(b->fileid, b->fname)) {
    case FILE_SAME: break;
    case FILE_GONE: expect = nullptr; break;  // deleted meanwhile: saved anew without a word
    case FILE_CHANGED:
      if (!ASK("%s has been changed by another program. Save anyway?", b->fname)) return 0;
      break;
    case FILE_REPLACED:
      if (!ASK("%s is no longer the file that was opened. Save anyway?", b->fname)) return 0;
      // Never through a link that appeared since: the name gets a file of its own.
      how = REPLACE_NOFOLLOW;
      expect = nullptr;
      was.link = false;
      break;
  }
  struct stat st{};
  if (expect && ::stat(b->fname.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & 0222) &&
      !ASK("%s is write-protected. Save anyway?", b->fname))
    return 0;
  STATUS_OUT(format("Writing %s", b->fname.c_str()).c_str(), 1);
  HCURSOR cursor = SetCursor(HHOURGLASS);
  auto failed = [&] {
    SetCursor(cursor);
    STATUS_OUT("Save failed", 0);
    return 0;
  };
  if (LOCKED_ELSEWHERE(b)) {
    REPORT_OPEN_ERROR(b->fname, EBUSY);
    return failed();
  }
  FILEID saved;
  REPLACERESULT r = REPLACE_FILE(b->fname, [b](int fd) { return WRITE_OUT(b, fd); }, how, SZAPPNAME, expect, &saved);
  if (r == REPLACE_FAILED) return failed();
  saved.link = was.link;
  saved.linkto = was.linkto;
  b->fileid = saved;
  b->flags &= ~BF_MODIFIED;
  // A lock held on the old file now holds nothing: the name has a new file.
  if (r == REPLACE_RENAMED) UNLOCK_FILE(b);
  if (CONFIG.locking && !b->lockfh && !LOCK_FILE(b)) WARN("Unable to lock file");
  STATUS_CLEAR();
  SetCursor(cursor);
  return 1;
}

int SAVEFILE(HWND window) {
  Window* w = VIEW_OF_WINDOW(window);
  if (!w || !w->bp) return 0;
  BUFFER* b = w->bp;
  const bool writes = b->flags & BF_MODIFIED;  // else it says "Buffer not modified"
  int r = SAVEBUFFER(b);
  if (r) {
    RESETUNDO(b);
    b->nchanges = 0;
    b->astime = GetTickCount();
    DELETE_AUTOSAVE(b);
    if (writes) STATUS_OUT(format("Saved %s", b->fname.c_str()).c_str(), 0);
  }
  SET_TITLES(b);
  return r;
}

int SAVEAS(HWND window) {
  Window* w = VIEW_OF_WINDOW(window);
  if (!w || !w->bp) return 0;
  if (GetFocus() != window) SetFocus(window);
  MODE = 0;
  SAVENAME = w->bp->fname;
  REGISTER_SAVEAS_DIALOG();
  int r = DIALOGBOXINSTANCE(IDD_SAVEAS, SAVEASDLG, window, 0);
  // The dialog ran a loop of its own: the window may have gone meanwhile.
  w = VIEW_OF_WINDOW(window);
  if (r != IDOK || SAVENAME.empty() || !w || !w->bp) return 0;
  BUFFER* b = w->bp;
  std::string path = full_path(SAVENAME);
  Window* other = FINDWINDOW(path.c_str());
  if (other && other->bp != b) {
    WARN(format("%s is open in another window.", path.c_str()));
    return 0;
  }
  // The old name is not this buffer's any more: neither is its lock.
  if (path != b->fname) UNLOCK_FILE(b);
  b->fname = path;
  // What the user agreed to in the dialog is what the save may replace.
  b->fileid = SAVEID.known ? SAVEID : FILE_IDENTITY(path);
  SAVEID = FILEID{};
  b->flags |= BF_MODIFIED;
  return SAVEFILE(window);
}

int SAVEALL() {
  int ok = 1;
  // The dialogs run loops of their own: each view is looked up again by its window.
  std::vector<HWND> windows;
  for (Window* w = Window::wheadp; w; w = w->wnextp) windows.push_back(w->hwnd);
  std::vector<BUFFER*> tried;
  for (HWND h : windows) {
    Window* w = VIEW_OF_WINDOW(h);
    BUFFER* b = w ? w->bp : nullptr;
    if (!b || !(b->flags & BF_MODIFIED)) continue;
    // A buffer of several views is saved (or tried) once.
    if (std::find(tried.begin(), tried.end(), b) != tried.end()) continue;
    tried.push_back(b);
    if (!b->fname.empty()) {
      if (!SAVEFILE(w->hwnd)) ok = 0;
    } else {
      SetFocus(w->hwnd);
      if (!SAVEAS(w->hwnd)) ok = 0;
    }
  }
  STATUS_CLEAR();
  return ok;
}

void SAVE_ALL() { SAVEALL(); }

void TOGGLE_BACKUP() {
  CONFIG.backup = !CONFIG.backup;
  STATUS_OUT(format("Backup files will%sbe created", CONFIG.backup ? " " : " not ").c_str(), 0);
}

void SAVE_FILE() {
  if (!CURWP || !CURWP->hwnd || !IsWindow(CURWP->hwnd)) return;
  if (CURBP->fname.empty())
    SAVEAS(CURWP->hwnd);
  else
    SAVEFILE(CURWP->hwnd);
}
