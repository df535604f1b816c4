// The clipboard exchange: copy, cut and paste of a block or of the current line.
#include <algorithm>
#include <cstring>
#include <string>

#include "kel/core/error.h"
#include "kel/core/line.h"
#include "kel/editing/block.h"
#include "kel/editing/block_desktop.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"
#include "kel/screen/move.h"

namespace {

int REFUSED_READONLY() {
  if (!(CURBP->mode & MODE_READONLY)) return 0;
  MessageBeep(0);
  return 1;
}

// Pastes n bytes at the cursor as one insertion with one record: a marked block is replaced
// by it or left first, as typing does. Gives the units inserted.
unsigned long PASTE_HERE(const char* s, size_t n) {
  if (CURWP->marked) {
    if (CONFIG.typereplaces) {
      if (!REMOVE_BLOCK()) return 0;
    } else {
      BEGINNING_OF_BLOCK();
    }
  }
  bool was_modified = CURBP->flags & BF_MODIFIED;
  unsigned long count = INSERT_STRING(s, n);
  if (!count) return 0;
  SAVEUNDOINFO(UNDO_INSERTED, nullptr, count);
  // Written after the insertion, the record would otherwise hold its modified bit, and undo
  // would leave a buffer back at its saved text marked modified.
  if (UNDORECORD* r = CURBP->undotailp; r && r->kind == UNDO_INSERTED && !was_modified)
    r->flags &= static_cast<uint8_t>(~UF_MODIFIED);
  ++CURBP->nchanges;
  return count;
}

// The cursor n units on, a byte or a line end each.
void SKIP(unsigned long n) {
  Window* w = CURWP;
  while (n > w->dotp->used - w->doto && w->dotp->nextp) {
    n -= w->dotp->used - w->doto + 1;
    w->dotp = w->dotp->nextp;
    w->doto = 0;
    w->flags |= WFREFRAME;
  }
  w->doto += static_cast<uint32_t>(std::min<unsigned long>(n, w->dotp->used - w->doto));
}

// The line as a block: the whole line with its line break, or on the last line its characters.
// Gives 0 on an empty last line, which has nothing to give.
int MARK_LINE() {
  Window* w = CURWP;
  LINE* lp = w->dotp;
  if (!lp->nextp && lp->used == 0) return 0;
  w->markp = lp;
  w->marko = 0;
  w->marked = 1;
  if (lp->nextp) {
    w->dotp = lp->nextp;
    w->doto = 0;
  } else {
    w->doto = lp->used;
  }
  return 1;
}

// Copy and cut: of the marked block, else of the line when the settings say so.
void BLOCK_OR_LINE(void (*block)(), void (*line)()) {
  if (CURWP->marked)
    block();
  else if (CONFIG.cutline)
    line();
  else
    NO_BLOCK();
}

}  // namespace

int CLIP_COPY(unsigned long n) {
  if (n > NMAXBLOCK) {
    TOO_BIG();
    return 0;
  }
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(n));
  if (!h) {
    NOMEM();
    return 0;
  }
  auto* p = static_cast<char*>(GlobalLock(h));
  if (!p) {
    GlobalFree(h);
    NOMEM();
    return 0;
  }
  COPYBLOCK(p);
  GlobalUnlock(h);
  if (!OpenClipboard(CURWP->hwnd)) {
    GlobalFree(h);
    MessageBeep(0);
    STATUS_OUT("The clipboard is in use", 0);
    return 0;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, h)) GlobalFree(h);
  CloseClipboard();
  DESKTOP_COPIED();
  return 1;
}

void COPY_BLOCK() {
  if (!CURWP->marked) {
    NO_BLOCK();
    return;
  }
  SETBLOCK();
  CLIP_COPY(BLOCKSIZEX() + 1);
}

void COPY_LINE() {
  Window* w = CURWP;
  LINE *dotp = w->dotp, *markp = w->markp;
  uint32_t doto = w->doto, marko = w->marko;
  uint16_t marked = w->marked;
  if (MARK_LINE()) COPY_BLOCK();
  w->dotp = dotp;
  w->doto = doto;
  w->markp = markp;
  w->marko = marko;
  w->marked = marked;
}

void COPY() { BLOCK_OR_LINE(COPY_BLOCK, COPY_LINE); }

void CUT_BLOCK() {
  if (REFUSED_READONLY()) return;
  if (!CURWP->marked) {
    NO_BLOCK();
    return;
  }
  SETBLOCK();
  if (!CLIP_COPY(BLOCKSIZEX() + 1)) return;
  REMOVE_BLOCK();
}

void CUT_LINE() {
  if (REFUSED_READONLY()) return;
  Window* w = CURWP;
  if (!w->dotp->nextp && w->dotp->used == 0) return;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  bool was_marked = w->marked;
  LINE* line = w->dotp;
  MARK_LINE();
  if (!was_marked && w->hwnd) HideCaret(w->hwnd);
  if (w->dotp != line) w->flags |= WFREFRAME;
  w->flags |= WFHARD;
  CUT_BLOCK();
}

void CUT() { BLOCK_OR_LINE(CUT_BLOCK, CUT_LINE); }

void PASTE() {
  if (REFUSED_READONLY()) return;
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  if (OpenClipboard(CURWP->hwnd)) {
    HANDLE h = GetClipboardData(CF_TEXT);
    const char* ours = h ? static_cast<const char*>(GlobalLock(h)) : nullptr;
    size_t n = ours ? strnlen(ours, GlobalSize(h)) : 0;
    std::string desktop;
    if (DESKTOP_NEWER(ours, n, &desktop)) {
      if (desktop.size() >= NMAXBLOCK)
        TOO_BIG();
      else
        PASTE_HERE(desktop.data(), desktop.size());
    } else if (h && GlobalSize(h) > NMAXBLOCK) {
      TOO_BIG();
    } else if (h && !ours) {
      NOMEM();
    } else if (ours) {
      PASTE_HERE(ours, n);
    }
    if (ours) GlobalUnlock(h);
    CloseClipboard();
  }
  SetCursor(previous);
}

void PASTE_TEXT(const char* s, size_t n) {
  if (!CURWP || REFUSED_READONLY()) return;
  if (n >= NMAXBLOCK) {
    TOO_BIG();
    return;
  }
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  // Typed from outside: the cursor ends behind the text, as typing leaves it.
  SKIP(PASTE_HERE(s, n));
  SetCursor(previous);
}
