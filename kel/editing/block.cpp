// Blocks. LFREE is complete; the rest is the least that the deletion commands need, to be
// replaced by the block module proper (the undo copy of a deleted block, the clipboard).
#include "kel/editing/block.h"

#include "kel/core/line.h"
#include "kel/core/memory.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"

void Window::DROPANCHOR() {
  if (marked) return;
  MOVEANCHOR();
}

void Window::MOVEANCHOR() {
  markp = dotp;
  marko = doto;
  if (!marked) {
    marked = 1;
    if (hwnd) HideCaret(hwnd);
  }
}

void Window::SETBLOCK() {
  if (!marked) return;
  bool anchor_first =
      markp->number < dotp->number || (markp == dotp && marko < doto);
  startp = anchor_first ? markp : dotp;
  starto = anchor_first ? marko : doto;
  endp = anchor_first ? dotp : markp;
  endo = anchor_first ? doto : marko;
}

void UNMARK() {
  if (!CURWP || !CURWP->marked) return;
  CURWP->marked = 0;
  CURWP->flags |= WFHARD;
  if (CURWP->hwnd) ShowCaret(CURWP->hwnd);
}

// To be replaced: the undo record does not hold the block's text yet.
void DELETE_BLOCK() {
  if (!CURWP->marked) return;
  if (CURBP->mode & MODE_READONLY) {
    MessageBeep(0);
    return;
  }
  if (CURWP->flags & WFRENUMBER) RENUMBER();
  CURWP->SETBLOCK();
  SAVEUNDOINFO(5, nullptr, 0);
  CURWP->dotp = CURWP->startp;
  CURWP->doto = CURWP->starto;
  LDELETETO(CURWP->endp, CURWP->endo);
  if (CURWP->flags & WFRENUMBER) RENUMBER();
  UNMARK();
  SAVEUNDOINFO(1, nullptr, 0);
  ++CURBP->nchanges;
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
  if (CURBP->firstp == lp) CURBP->firstp = lp->nextp;
  if (lp->prevp) lp->prevp->nextp = lp->nextp;
  if (lp->nextp) lp->nextp->prevp = lp->prevp;
  XFREE(CURBP, lp->text, lp->size);
  XFREE(CURBP, lp, sizeof(LINE));
}
