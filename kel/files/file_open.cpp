// Opening files and windows. A file is never opened twice: every way in looks for a view of
// the same full path first.
#include "kel/files/file_open.h"

#include <algorithm>
#include <new>

#include "kel/core/buffer.h"
#include "kel/core/error.h"
#include "kel/core/init.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/window.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/files/file.h"
#include "kel/files/file_read.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"
#include "kel/screen/wincmds.h"

uint16_t VIRGIN = 0;
uint16_t NUNTITLED = 0;

namespace {

// The view shows its buffer from the start, whole view and scroll bar to be drawn.
void SHOW_FROM_START(Window* w) {
  // Needs w->bp set and its firstp in place, so callers fill the buffer first.
  w->linep = w->dotp = w->markp = w->bp->firstp;
  w->doto = w->marko = 0;
  w->marked = 0;
  w->leftcol = 0;
  w->force = 0;
  w->flags = WFHARD | WFSCROLL;
}

// A view that ADDFILE may reuse: the untouched untitled one of start-up, shown once.
bool REUSABLE(const Window* w) {
  // The buffer is discarded on reuse, so a second view of it would be left without one; hence the
  // test for exactly one window.
  return VIRGIN && w && w->bp && w->bp->fname.empty() && !(w->bp->flags & BF_MODIFIED) &&
         w->bp->nwindows == 1;
}

// The offset o of line lp, kept within the line and on the start of a character.
uint32_t OFFSET_IN(const LINE* lp, uint32_t o) {
  o = std::min(o, lp->used);
  while (o > 0 && o < lp->used && (static_cast<unsigned char>(lp->text[o]) & 0xC0) == 0x80) --o;
  return o;
}

// Makes the window of view w and, with show, activates it. A view whose window cannot be made
// goes again (with its buffer, when it was the buffer's only view).
int SHOW_VIEW(Window* w, bool show) {
  HWND h = CREATE_DOCUMENT(w);
  if (!h) {
    delete w;
    NOMEM();
    return 0;
  }
  if (show) BRING_FORWARD(h);
  return 1;
}

}  // namespace

void BRING_FORWARD(HWND window) {
  if (!window || !IsWindow(window)) return;
  SendMessage(HWNDCLIENT, WM_MDIACTIVATE, window, 0);
  if (GetFocus() != window) SetFocus(window);
}

HWND CREATE_DOCUMENT(Window* w) {
  // The low word of the answer is the active document, the high word whether it is maximised. With
  // no document open, the configuration decides instead.
  auto active = static_cast<uintptr_t>(SendMessage(HWNDCLIENT, WM_MDIGETACTIVE, 0, 0));
  bool zoomed_active = LOWORD(active) && HIWORD(active);
  bool maximize = LOWORD(active) ? zoomed_active : CONFIG.maximized != 0;
  MDICREATESTRUCT mcs;
  mcs.szClass = SZDOCUMENTCLASS;
  mcs.szTitle = w->title.c_str();
  mcs.hOwner = HINST;
  mcs.x = mcs.y = mcs.cx = mcs.cy = CW_USEDEFAULT;
  mcs.style = WS_VSCROLL | (maximize ? WS_MAXIMIZE : 0);
  mcs.lParam = reinterpret_cast<LPARAM>(w);
  // Drawing of the frame is held back while a maximised document gives way to the new one; the
  // title, scroll bar and contents are therefore brought up to date once it is on again.
  if (zoomed_active) SendMessage(HWNDFRAME, WM_SETREDRAW, FALSE, 0);
  auto h = static_cast<HWND>(SendMessage(HWNDCLIENT, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  if (h) FIX_SYSTEM_MENU(h);
  if (zoomed_active) {
    SendMessage(HWNDFRAME, WM_SETREDRAW, TRUE, 0);
    if (h) {
      SetWindowText(h, w->title.c_str());
      SetScrollRange(h, SB_VERT, 0, 0, FALSE);
      UPDATEVSCROLLBAR();
      InvalidateRect(h, nullptr, FALSE);
    }
  }
  return h;
}

int ADDFILE(const char* name, unsigned long line, uint32_t offset, int show) {
  std::string path = full_path(name);
  // Tested before a buffer is taken, so that the common failures leave nothing to undo.
  if (int err = OPEN_ERROR(path)) {
    REPORT_OPEN_ERROR(path, err);
    return 0;
  }
  HCURSOR cursor = SetCursor(HHOURGLASS);
  BUFFER* b = BFIND();
  if (!b) {
    SetCursor(cursor);
    NOMEM();
    return 0;
  }
  b->nwindows = 1;
  b->fname = path;
  if (!CAN_WRITE(path)) b->mode |= MODE_READONLY;
  if (!READFILE(b, path.c_str())) {
    BDISCARD(b);
    SetCursor(cursor);
    if (FREADNOMEM)
      NOMEM();
    else
      REPORT_OPEN_ERROR(path, OPEN_ERROR(path));  // the file went, was locked, or did not read
    return 0;
  }
  // An empty file gets no warning: READFILE takes no lock for it and leaves LOCKERROR 0, and
  // WARN_UNLOCKED speaks only on EAGAIN.
  if (CONFIG.locking && !b->lockfh) WARN_UNLOCKED(path);
  Window* w = CURWP;
  bool reused = REUSABLE(w);
  // The untitled buffer goes only now that the new file is read; a failed open returns earlier and
  // leaves it on the screen.
  if (reused) {
    BUFFER* untitled = w->bp;
    RESETUNDO(untitled);
    BDISCARD(untitled);
    VIRGIN = 0;
  } else {
    w = new (std::nothrow) Window;
    if (!w) {
      BDISCARD(b);
      SetCursor(cursor);
      NOMEM();
      return 0;
    }
  }
  w->bp = b;
  w->title = path;
  SHOW_FROM_START(w);
  // GOTOLINE takes no view and moves in the current one, so this must come before it.
  SETCURRENTWINDOW(w);
  SAVE_FILENAME(path.c_str());
  if (line) GOTOLINE(line);
  w->doto = OFFSET_IN(w->dotp, offset);
  SetCursor(cursor);
  if (reused) {
    SetWindowText(w->hwnd, w->title.c_str());
    return 1;
  }
  if (!show) w->enabled = 0;
  return SHOW_VIEW(w, show);
}

int SHOW_BUFFER(BUFFER* b) {
  auto* w = new (std::nothrow) Window;
  if (!w) {
    BDISCARD(b);
    NOMEM();
    return 0;
  }
  w->bp = b;
  b->nwindows = 1;
  w->title = BUFFER_NAME(b);
  SETCURRENTWINDOW(w);
  SHOW_FROM_START(w);
  return SHOW_VIEW(w, true);
}

int NEW_FILE() {
  VIRGIN = 0;
  BUFFER* b = BFIND();
  // A failure at one step passes down as null, so the single test of w covers all four
  // allocations.
  auto* lp = b ? static_cast<LINE*>(XALLOC(b, sizeof(LINE))) : nullptr;
  auto* text = lp ? static_cast<char*>(XALLOC(b, 16)) : nullptr;
  Window* w = text ? new (std::nothrow) Window : nullptr;
  if (!w) {
    if (b) BDISCARD(b);
    NOMEM();
    return 0;
  }
  w->bp = b;
  b->nwindows = 1;
  // Counted only after the allocations succeed, so running out of memory there uses up no number.
  // BUFFER_NAME comes after it, since the title carries the number.
  b->untitled = ++NUNTITLED;
  w->title = BUFFER_NAME(b);
  SETCURRENTWINDOW(w);
  *lp = LINE{0, NUMBERS_READSTAMP, nullptr, nullptr, 16, 0, text};
  b->firstp = lp;
  b->nlines = 1;
  NUMBERS_READ(b, 1, lp);
  SHOW_FROM_START(w);
  return SHOW_VIEW(w, true);
}

int NEW_WINDOW() {
  BUFFER* b = CURBP;
  if (!b) return 0;
  auto* w = new (std::nothrow) Window;
  if (!w) {
    NOMEM();
    return 0;
  }
  w->bp = b;
  // The view is counted before SHOW_VIEW, which deletes it again if its window cannot be made.
  ++b->nwindows;
  SETCURRENTWINDOW(w);
  SHOW_FROM_START(w);
  if (!SHOW_VIEW(w, true)) return 0;
  UPDATEVSCROLLBAR();
  SET_TITLES(b);
  return 1;
}

void EDITFILE(const std::string& name) {
  if (name.empty()) return;
  if (HWND h = ALREADYOPEN(name))
    BRING_FORWARD(h);
  else
    ADDFILE(name.c_str(), 0, 0, 1);
}

namespace {

int OPEN_AT(const char* name, unsigned long line, bool forward) {
  if (!name || !*name) return 0;
  std::string path = full_path(name);
  Window* w = FINDWINDOW(path.c_str());
  // A file without a view gets a visible window here, even when forward is false.
  if (!w) return ADDFILE(path.c_str(), line, 0, 1);
  if (forward) {
    // Painting stays off until the cursor has moved, so that the view is not drawn at its old
    // place first.
    w->enabled = 0;
    BRING_FORWARD(w->hwnd);
  }
  SETCURRENTWINDOW(w);
  // Saved before the mark is dropped and the cursor moves, so that the record holds the position
  // being left.
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  UNMARK();
  GOTOLINE(line);
  w->doto = 0;
  if (forward) w->enabled = 1;
  return 1;
}

}  // namespace

int XOPEN_FILE(const char* name, unsigned long line) { return OPEN_AT(name, line, true); }
int OPEN_ERROR_FILE(const char* name, unsigned long line) { return OPEN_AT(name, line, false); }
