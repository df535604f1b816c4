// The undo store: writing records, confirming or discarding the one written before a change,
// trimming each buffer's chain to undolevels groups.
#include <cstring>

#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/utf8.h"
#include "kel/editing/macro.h"
#include "kel/editing/undo_store.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"

namespace {

// A group is a run of records with one stamp; a record opens one when the record before it
// has another stamp (or there is none), so nundogroups counts exactly the runs in the chain.
bool OPENS_GROUP(const UNDORECORD* r) { return !r->older || r->older->stamp != r->stamp; }

bool ANNOUNCES_CHANGE(UNDOKIND kind) {
  switch (kind) {
    case UNDO_INSCHAR: case UNDO_DELCHAR: case UNDO_DELBLOCK: case UNDO_AUTOINDENT:
    case UNDO_JOIN: case UNDO_SPLIT: case UNDO_OVERTYPE: case UNDO_NEWLINE:
      return true;
    default:
      return false;
  }
}

void DISCARD_OLDEST_GROUP(BUFFER* bp) {
  uint16_t s = bp->undoheadp->stamp;
  while (bp->undoheadp && bp->undoheadp->stamp == s) {
    UNDORECORD* r = bp->undoheadp;
    bp->undoheadp = r->newer;
    if (r->newer) r->newer->older = nullptr;
    FREE_RECORD(bp, r);
    --bp->nundo;
  }
  --bp->nundogroups;
  if (!bp->undoheadp) {
    bp->undotailp = nullptr;
    bp->nundo = 0;
    bp->nundogroups = 0;
  }
}

void TRIM(BUFFER* bp, int n) {
  while (bp->nundogroups > n) {
    if (!bp->undoheadp) {
      bp->undotailp = nullptr;
      bp->nundo = 0;
      bp->nundogroups = 0;
      return;
    }
    DISCARD_OLDEST_GROUP(bp);
  }
}

}  // namespace

UNDORECORD* TAKE_NEWEST(BUFFER* bp) {
  UNDORECORD* r = bp->undotailp;
  if (!r) return nullptr;
  if (OPENS_GROUP(r)) --bp->nundogroups;
  bp->undotailp = r->older;
  if (r->older)
    r->older->newer = nullptr;
  else
    bp->undoheadp = nullptr;
  --bp->nundo;
  r->older = nullptr;
  return r;
}

void FREE_RECORD(BUFFER* bp, UNDORECORD* r) {
  FREE_UNDOTEXT(bp, r->text);
  XFREE(bp, r, sizeof(UNDORECORD));
}

void DROP_PENDING(BUFFER* bp) {
  if (bp && bp->undotailp && (bp->undotailp->flags & UF_PENDING))
    FREE_RECORD(bp, TAKE_NEWEST(bp));
}

void SAVEUNDOINFO(UNDOKIND kind, char* text, unsigned long count) {
  BUFFER* bp = CURBP;
  if (!bp || !CURWP || CONFIG.undolevels == 0 || kind == UNDO_CLEAR) {
    if (bp) FREE_UNDOTEXT(bp, text);
    if (bp && kind == UNDO_CLEAR) RESETUNDO(bp);
    return;
  }
  DROP_PENDING(bp);
  auto* r = static_cast<UNDORECORD*>(XALLOC(bp, sizeof(UNDORECORD)));
  if (!r) {
    // The change goes on unrecorded, so no older record may be carried out any more.
    FREE_UNDOTEXT(bp, text);
    RESETUNDO(bp);
    STATUS_OUT("Not enough memory to undo; undo information discarded", 0);
    return;
  }
  const Window* w = CURWP;
  const LINE* lp = w->dotp;
  *r = UNDORECORD{};
  r->kind = kind;
  r->stamp = bp->cmdstamp;
  r->line = LINENUMBER(bp, lp);
  r->offset = w->doto;
  if (w->doto < lp->used) {
    r->nch = static_cast<uint8_t>(UTF8_NEXT(lp->text, lp->used, w->doto) - w->doto);
    std::memcpy(r->ch, lp->text + w->doto, r->nch);
  }
  if (w->markp) {
    r->flags |= UF_ANCHOR;
    r->markline = w->markp == lp ? r->line : LINENUMBER(bp, w->markp);
    r->marko = w->marko;
  }
  if (bp->flags & BF_MODIFIED) r->flags |= UF_MODIFIED;
  if (w->marked) r->flags |= UF_MARKED;
  if (PLAYING) r->flags |= UF_MACRO;
  if (ANNOUNCES_CHANGE(kind)) r->flags |= UF_PENDING;
  r->text = text;
  r->count = count;

  r->older = bp->undotailp;
  if (bp->undotailp)
    bp->undotailp->newer = r;
  else
    bp->undoheadp = r;
  bp->undotailp = r;
  ++bp->nundo;
  if (OPENS_GROUP(r)) ++bp->nundogroups;
  TRIM(bp, CONFIG.undolevels);
}

void UNDO_CONFIRM() {
  // Only a change of the same command stands for the record; a later command's change must
  // not make a record left waiting by an earlier one look done.
  UNDORECORD* r = CURBP ? CURBP->undotailp : nullptr;
  if (r && r->stamp == CURBP->cmdstamp) r->flags &= static_cast<uint8_t>(~UF_PENDING);
}

void UNDO_REFUSED() { DROP_PENDING(CURBP); }

int CAN_UNDO() {
  if (!CURBP || !CURBP->undotailp) return 0;
  const UNDORECORD* r = CURBP->undotailp;
  return !(r->flags & UF_PENDING) || r->older;
}

void RESETUNDO(BUFFER* bp) {
  if (!bp) return;
  while (UNDORECORD* r = bp->undoheadp) {
    bp->undoheadp = r->newer;
    FREE_RECORD(bp, r);
  }
  bp->undotailp = nullptr;
  bp->nundo = 0;
  bp->nundogroups = 0;
}

void SET_UNDO_LEVELS(int n) {
  if (n == CONFIG.undolevels || n < 0 || n > 300) return;
  if (n < CONFIG.undolevels)
    for (Window* w = Window::wheadp; w; w = w->wnextp)
      if (w->bp) TRIM(w->bp, n);
  CONFIG.undolevels = static_cast<uint16_t>(n);
}
