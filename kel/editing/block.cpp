// The block model: the anchor, normalising, the block's size and text, freeing lines and
// deleting the marked block.
#include "kel/editing/block.h"

#include <cstring>

#include "kel/core/error.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"

// Keeps a view's block as two ends, the anchor and the cursor, which may lie in either order in
// the text. SETBLOCK sorts them into a start and an end and copies these to STARTBLOCK and
// ENDBLOCK, which sizing, copying and deleting then read, so it has to run before them and again
// after the text changes. Deleting goes from REMOVE_BLOCK, which checks and records for undo, to
// DELETEMARKEDBLOCK, which changes the text. LFREE moves the positions of the views on the buffer
// off a line before its memory goes.
POSITION STARTBLOCK, ENDBLOCK;
unsigned long NMAXBLOCK = 0x7FFFFFE0;

void Window::DROPANCHOR() {
  if (marked) return;
  MOVEANCHOR();
}

void Window::MOVEANCHOR() {
  markp = dotp;
  marko = doto;
  // Only the step from unmarked to marked hides the caret: HideCaret calls add up, and UNMARK
  // shows it just once.
  if (!marked) {
    marked = 1;
    if (hwnd) HideCaret(hwnd);
  }
}

void Window::SETBLOCK() {
  if (!marked) return;
  // On one line the offsets decide, otherwise the line numbers. With anchor and cursor at the same
  // place both ends are equal and the block is empty.
  bool anchor_first = markp == dotp ? marko < doto : LINENUMBER(bp, markp) < LINENUMBER(bp, dotp);
  startp = anchor_first ? markp : dotp;
  starto = anchor_first ? marko : doto;
  endp = anchor_first ? dotp : markp;
  endo = anchor_first ? doto : marko;
}

void MOVE_ANCHOR() { CURWP->MOVEANCHOR(); }

void UNMARK() {
  if (!CURWP || !CURWP->marked) return;
  CURWP->marked = 0;
  CURWP->flags |= WFHARD;
  if (CURWP->hwnd) ShowCaret(CURWP->hwnd);
}

void UNMARK_BLOCK() {
  Window* w = CURWP;
  if (!w->marked) return;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  if (w->dotp != w->markp) w->flags |= WFREFRAME;
  w->dotp = w->markp;
  w->doto = w->marko;
  UNMARK();
}

void SETBLOCK() {
  CURWP->SETBLOCK();
  STARTBLOCK = {CURWP->startp, CURWP->starto};
  ENDBLOCK = {CURWP->endp, CURWP->endo};
}

unsigned long BLOCKSIZEX() {
  const LINE* sp = STARTBLOCK.lp;
  const LINE* ep = ENDBLOCK.lp;
  if (sp == ep) return ENDBLOCK.o - STARTBLOCK.o;
  // For lines "abc", "de", "fgh" with the start at offset 1 and the end at offset 2: 3 - 1 + 2 =
  // 4, the middle line adds 4, the end adds 2, so 10 bytes. COPYBLOCK writes exactly these and
  // then the NUL.
  unsigned long n = sp->used - STARTBLOCK.o + 2;
  for (const LINE* lp = sp->nextp; lp != ep; lp = lp->nextp) n += lp->used + 2ul;
  return n + ENDBLOCK.o;
}

void COPYBLOCK(char* dst) {
  const LINE* sp = STARTBLOCK.lp;
  const LINE* ep = ENDBLOCK.lp;
  auto put = [&](const LINE* lp, uint32_t from, uint32_t to) {
    if (to > from) std::memcpy(dst, lp->text + from, to - from);
    dst += to - from;
  };
  if (sp == ep) {
    put(sp, STARTBLOCK.o, ENDBLOCK.o);
  } else {
    for (const LINE* lp = sp; lp != ep; lp = lp->nextp) {
      put(lp, lp == sp ? STARTBLOCK.o : 0, lp->used);
      *dst++ = '\r';
      *dst++ = '\n';
    }
    put(ep, 0, ENDBLOCK.o);
  }
  *dst = '\0';
}

void TOO_BIG() {
  MessageBeep(0);
  STATUS_OUT("Block too big", 0);
}

void NO_BLOCK() {
  MessageBeep(0);
  STATUS_OUT("No block marked", 0);
}

void LFREE(LINE* lp) {
  if (!lp->nextp && !lp->prevp) return;
  LINE* to = lp->nextp ? lp->nextp : lp->prevp;
  uint32_t to_o = lp->nextp ? 0 : to->used;
  auto move = [&](LINE*& p, uint32_t& o) {
    if (p == lp) {
      p = to;
      o = to_o;
    }
  };
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (w->bp != CURBP) continue;
    if (w->linep == lp) w->linep = to;
    move(w->dotp, w->doto);
    move(w->markp, w->marko);
    move(w->startp, w->starto);
    move(w->endp, w->endo);
  }
  NUMBERS_REMOVING(CURBP, lp);
  if (CURBP->firstp == lp) CURBP->firstp = lp->nextp;
  if (lp->prevp) lp->prevp->nextp = lp->nextp;
  if (lp->nextp) lp->nextp->prevp = lp->prevp;
  XFREE(CURBP, lp->text, lp->size);
  XFREE(CURBP, lp, sizeof(LINE));
}

int DELETEMARKEDBLOCK() {
  Window* w = CURWP;
  LINE* dotp = w->dotp;
  uint32_t doto = w->doto;
  // LDELETETO is given only the end of the range, so the cursor must stand at its start; a refusal
  // puts the saved cursor back.
  w->dotp = STARTBLOCK.lp;
  w->doto = STARTBLOCK.o;
  // The primitive checks the joined line's length and memory before it changes anything, and
  // keeps every view's positions on lines that remain.
  if (!LDELETETO(ENDBLOCK.lp, ENDBLOCK.o)) {
    w->dotp = dotp;
    w->doto = doto;
    return 0;
  }
  // Another view's block that shrank to nothing is dropped.
  for (Window* v = Window::wheadp; v; v = v->wnextp) {
    if (v == w || v->bp != CURBP || !v->marked) continue;
    if (v->markp == v->dotp && v->marko == v->doto) {
      v->marked = 0;
      v->flags |= WFHARD;
    }
  }
  return 1;
}

int REMOVE_BLOCK() {
  if (!CURWP->marked) return 0;
  if (CURBP->mode & MODE_READONLY) {
    MessageBeep(0);
    return 0;
  }
  SETBLOCK();
  // One more byte for the NUL, which NMAXBLOCK counts too.
  unsigned long n = BLOCKSIZEX() + 1;
  if (n > NMAXBLOCK) {
    TOO_BIG();
    return 0;
  }
  char* copy = nullptr;
  if (CONFIG.undolevels) {
    // The copy is taken while the text still exists; with no undo levels none is made and the
    // record call gets null.
    copy = UNDOTEXT_OF_BLOCK(STARTBLOCK.lp, STARTBLOCK.o, ENDBLOCK.lp, ENDBLOCK.o);
    if (!copy) {
      NOMEM();
      return 0;
    }
  }
  SAVEUNDOINFO(UNDO_DELBLOCK, copy, n);
  if (!DELETEMARKEDBLOCK()) {
    UNDO_REFUSED();  // the copy goes with its record: nothing was deleted
    return 0;
  }
  UNMARK();
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  ++CURBP->nchanges;
  return 1;
}

void DELETE_BLOCK() { REMOVE_BLOCK(); }
