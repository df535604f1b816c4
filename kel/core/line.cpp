// The line editing primitives and the deletion commands.
#include "kel/core/line.h"

#include <cstring>

#include "kel/core/error.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"

uint32_t NMAXLINE = 0xFFFFFFDF;

namespace {

void MOVE(char* to, const char* from, size_t n) {
  if (n) std::memmove(to, from, n);
}

// A refusal also discards the undo record written for the refused change.
int REFUSED_READONLY() {
  if (!(CURBP->mode & MODE_READONLY)) return 0;
  UNDO_REFUSED();
  MessageBeep(0);
  return 1;
}

void TOO_LONG() {
  UNDO_REFUSED();
  MessageBeep(0);
  STATUS_OUT("Line too long", 0);
}

void OUT_OF_MEMORY() {
  UNDO_REFUSED();
  NOMEM();
}

// Calls f on every position held by the views of CURBP: cursors, anchors and blocks; the
// current cursor too unless skip_cursor. A view whose cursor changes line gets WFREFRAME.
template <class F>
void FOR_POSITIONS(bool skip_cursor, F f) {
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (w->bp != CURBP) continue;
    LINE* old = w->dotp;
    if (!(skip_cursor && w == CURWP)) f(w->dotp, w->doto);
    f(w->markp, w->marko);
    f(w->startp, w->starto);
    f(w->endp, w->endo);
    if (w->dotp != old) w->flags |= WFREFRAME;
  }
}

// Removes the text from (sp, so) to (ep, eo). Positions inside it go to its start, those
// behind it on ep follow their text onto sp, and no position is left on a freed line.
int DELETE_RANGE(LINE* sp, uint32_t so, LINE* ep, uint32_t eo) {
  if (sp == ep) {
    if (eo <= so) return 1;
    MOVE(sp->text + so, sp->text + eo, sp->used - eo);
    sp->used -= eo - so;
    FOR_POSITIONS(false, [&](LINE*& lp, uint32_t& o) {
      if (lp == sp && o > so) o = o < eo ? so : o - (eo - so);
    });
    LCHANGE(WFLINE);
    return 1;
  }

  uint32_t tail = ep->used - eo;
  uint64_t need = uint64_t{so} + tail;
  if (need > NMAXLINE) {
    TOO_LONG();
    return 0;
  }
  if (need > sp->size) {
    auto size = static_cast<uint32_t>((need + 16) & ~uint64_t{15});
    auto* t = static_cast<char*>(XALLOC(CURBP, size));
    if (!t) {
      OUT_OF_MEMORY();
      return 0;
    }
    MOVE(t, sp->text, so);
    XFREE(CURBP, sp->text, sp->size);
    sp->text = t;
    sp->size = size;
  }
  MOVE(sp->text + so, ep->text + eo, tail);
  sp->used = static_cast<uint32_t>(need);

  auto to_start = [&](LINE* gone) {
    FOR_POSITIONS(false, [&](LINE*& lp, uint32_t& o) {
      if (lp == gone) {
        lp = sp;
        o = so;
      }
    });
    for (Window* w = Window::wheadp; w; w = w->wnextp)
      if (w->bp == CURBP && w->linep == gone) w->linep = sp;
  };
  FOR_POSITIONS(false, [&](LINE*& lp, uint32_t& o) {
    if (lp == sp && o > so) {
      o = so;
    } else if (lp == ep && o > eo) {
      lp = sp;
      o = so + (o - eo);
    }
  });
  for (LINE* lp = sp->nextp; lp != ep; lp = lp->nextp) to_start(lp);
  to_start(ep);
  // The count stays exact line by line: the numbers of the lines behind are reckoned from it.
  while (sp->nextp != ep) {
    LFREE(sp->nextp);
    --CURBP->nlines;
  }
  LFREE(ep);
  --CURBP->nlines;
  LCHANGE(WFRENUMBER | WFHARD);
  return 1;
}

// One character back or forward for the deletion commands, as the cursor moves do.
int BACK() {
  int r = STEP_BACK(CURWP->dotp, CURWP->doto);
  if (r == 2) CURWP->flags |= WFREFRAME;
  return r;
}
int FORWARD() {
  int r = STEP_FORWARD(CURWP->dotp, CURWP->doto);
  if (r == 2) CURWP->flags |= WFREFRAME;
  return r;
}
int INWORD() { return ISWORDCHAR(CURWP->dotp, CURWP->doto); }
int ATBLANK() {
  const LINE* lp = CURWP->dotp;
  return CURWP->doto < lp->used && (lp->text[CURWP->doto] == ' ' || lp->text[CURWP->doto] == '\t');
}

}  // namespace

void LCHANGE(int f) {
  UNDO_CONFIRM();  // the change an undo record announced was made
  CURBP->flags |= BF_MODIFIED;
  if (CURBP->nwindows != 1) f |= WFHARD;
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->bp == CURBP) w->flags |= static_cast<uint16_t>(f);
}

int INSERTTEXT(const char* s, uint32_t n) {
  if (REFUSED_READONLY()) return 0;
  if (n == 0) return 1;
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  uint64_t total = uint64_t{lp->used} + n;
  if (total > NMAXLINE) {
    TOO_LONG();
    return 0;
  }
  if (total <= lp->size) {
    MOVE(lp->text + o + n, lp->text + o, lp->used - o);
    MOVE(lp->text + o, s, n);
  } else {
    // Room for the next few insertions, so that typing seldom allocates.
    auto size = static_cast<uint32_t>((total + 32) & ~uint64_t{15});
    auto* t = static_cast<char*>(XALLOC(CURBP, size));
    if (!t) {
      OUT_OF_MEMORY();
      return 0;
    }
    MOVE(t, lp->text, o);
    MOVE(t + o, s, n);
    MOVE(t + o + n, lp->text + o, lp->used - o);
    XFREE(CURBP, lp->text, lp->size);
    lp->text = t;
    lp->size = size;
  }
  lp->used += n;
  CURWP->doto += n;
  FOR_POSITIONS(true, [&](LINE*& p, uint32_t& po) {
    if (p == lp && po > o) po += n;
  });
  LCHANGE(WFLINE);
  return 1;
}

int INSERTCHAR(char c) { return INSERTTEXT(&c, 1); }

int INSERTCR() {
  if (REFUSED_READONLY()) return 0;
  auto* np = static_cast<LINE*>(XALLOC(CURBP, sizeof(LINE)));
  if (!np) {
    OUT_OF_MEMORY();
    return 0;
  }
  // The new line takes the text from the cursor on, in place.
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  np->nstamp = 0;
  NUMBERS_INSERTING(CURBP, lp, 1);
  np->text = lp->text + o;
  np->used = lp->used - o;
  np->size = lp->size - o;
  np->prevp = lp;
  np->nextp = lp->nextp;
  if (lp->nextp) lp->nextp->prevp = np;
  lp->nextp = np;
  lp->used = lp->size = o;

  CURWP->dotp = np;
  CURWP->doto = 0;
  FOR_POSITIONS(true, [&](LINE*& p, uint32_t& po) {
    if (p == lp && po > o) {
      p = np;
      po -= o;
    }
  });
  LCHANGE(WFRENUMBER | WFHARD | WFREFRAME);
  ++CURBP->nlines;
  return 1;
}

int DELETE_CHAR() {
  if (REFUSED_READONLY()) return 0;
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  if (o >= lp->used) return 0;
  return DELETE_RANGE(lp, o, lp, UTF8_NEXT(lp->text, lp->used, o));
}

int DELETE_MARKS() {
  while (ZEROWIDTHAT(CURWP->dotp, CURWP->doto)) {
    SAVEUNDOINFO(UNDO_DELCHAR, nullptr, 0);
    if (!DELETE_CHAR()) return 0;
  }
  return 1;
}

int DELETECR() {
  if (REFUSED_READONLY()) return 0;
  LINE* lp = CURWP->dotp;
  if (!lp->nextp) return 0;
  return DELETE_RANGE(lp, lp->used, lp->nextp, 0);
}

int LDELETETO(LINE* ep, uint32_t eo) {
  if (REFUSED_READONLY()) return 0;
  return DELETE_RANGE(CURWP->dotp, CURWP->doto, ep, eo);
}

int LDELETE(unsigned long n) {
  if (REFUSED_READONLY()) return 0;
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  int ok = 1;
  while (n > 0) {
    uint32_t room = lp->used - o;
    if (n <= room) {
      o += static_cast<uint32_t>(n);
      break;
    }
    n -= room;
    o = lp->used;
    if (!lp->nextp) {
      ok = 0;
      break;
    }
    lp = lp->nextp;
    o = 0;
    --n;
  }
  if (!DELETE_RANGE(CURWP->dotp, CURWP->doto, lp, o)) ok = 0;
  if (CURWP->flags & WFRENUMBER) RENUMBER();
  return ok;
}

void BACKSPACE() {
  if (REFUSED_READONLY()) return;
  if (CURWP->marked) {
    DELETE_BLOCK();
    return;
  }
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  int r = BACK();
  if (r == 2) {
    SAVEUNDOINFO(UNDO_JOIN, nullptr, 0);
    DELETECR();
    RENUMBER();
  } else if (r == 1) {
    // Back onto the character that the marks join, as the cursor steps.
    LINE* lp = CURWP->dotp;
    while (CURWP->doto > 0 && ZEROWIDTHAT(lp, CURWP->doto))
      CURWP->doto = UTF8_PREV(lp->text, lp->used, CURWP->doto);
    SAVEUNDOINFO(UNDO_DELCHAR, nullptr, 0);
    if (DELETE_CHAR()) DELETE_MARKS();
  }
  ++CURBP->nchanges;
}

void DEL() {
  if (CURWP->marked) {
    DELETE_BLOCK();
    return;
  }
  // Refused before the undo record, which would otherwise undo a change never made.
  if (REFUSED_READONLY()) return;
  LINE* lp = CURWP->dotp;
  if (CURWP->doto < lp->used) {
    SAVEUNDOINFO(UNDO_DELCHAR, nullptr, 0);
    if (DELETE_CHAR()) DELETE_MARKS();
  } else if (lp->nextp) {
    SAVEUNDOINFO(UNDO_JOIN, nullptr, 0);
    DELETECR();
    RENUMBER();
  }
  ++CURBP->nchanges;
}

void DELETE_WORD_RIGHT() {
  if (REFUSED_READONLY()) return;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  UNMARK();
  CURWP->DROPANCHOR();
  if (INWORD()) {
    while (INWORD() && FORWARD()) {
    }
  } else {
    FORWARD();
  }
  while (ATBLANK()) FORWARD();
  DELETE_BLOCK();
}

void DELETE_WORD_LEFT() {
  if (REFUSED_READONLY()) return;
  if (CURWP->doto == 0) {
    BACKSPACE();
    return;
  }
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  UNMARK();
  CURWP->DROPANCHOR();
  BACK();
  if (INWORD()) {
    while (CURWP->doto != 0 && INWORD()) BACK();
    if (!INWORD()) FORWARD();
  } else {
    while (CURWP->doto != 0 && ATBLANK()) BACK();
    if (INWORD()) FORWARD();
  }
  DELETE_BLOCK();
}

void DELETE_TO_EOL() {
  if (REFUSED_READONLY()) return;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->DROPANCHOR();
  CURWP->doto = CURWP->dotp->used;
  CURWP->flags |= WFLINE;
  DELETE_BLOCK();
}

void DELETE_LINE() {
  if (REFUSED_READONLY()) return;
  UNMARK();
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->doto = 0;
  CURWP->DROPANCHOR();
  if (CURWP->dotp->nextp) {
    CURWP->dotp = CURWP->dotp->nextp;
    CURWP->flags |= WFREFRAME;
  } else {
    CURWP->doto = CURWP->dotp->used;
  }
  DELETE_BLOCK();
}
