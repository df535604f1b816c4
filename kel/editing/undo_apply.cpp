// The Undo command: takes back the newest group of the current buffer, record by record.
#include <algorithm>
#include <cstring>

#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/utf8.h"
#include "kel/editing/undo_store.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"

namespace {

// The line numbered n, or the last line when the buffer is shorter. The records of a group lie
// close together, so the walk starts from the cursor line unless an end is nearer.
LINE* LINEAT(uint32_t n) { return NUMBERED_LINE(CURBP, n, CURWP->dotp); }

void TO_POSITION(uint32_t line, uint32_t offset) {
  LINE* lp = LINEAT(line);
  if (lp != CURWP->dotp) CURWP->flags |= WFREFRAME;
  CURWP->dotp = lp;
  CURWP->doto = std::min(offset, lp->used);
}

void TO_CURSOR(const UNDORECORD* r) { TO_POSITION(r->line, r->offset); }

// Puts the record's whole character back in place of the one at the cursor.
int RESTORE_CHARACTER(const UNDORECORD* r) {
  LINE* lp = CURWP->dotp;
  uint32_t o = CURWP->doto;
  if (o >= lp->used || r->nch == 0) return 0;
  uint32_t now = UTF8_NEXT(lp->text, lp->used, o) - o;
  if (now == r->nch) {
    std::memcpy(lp->text + o, r->ch, r->nch);
    LCHANGE(WFLINE);
    return 1;
  }
  int ok = INSERTTEXT(r->ch, r->nch) && DELETE_CHAR();
  CURWP->doto = o;
  return ok;
}


// Carries out the inverse of the record; 0 when a primitive refused it.
int INVERSE(const UNDORECORD* r) {
  switch (r->kind) {
    case UNDO_POSITION:
      TO_CURSOR(r);
      return 1;
    case UNDO_INSCHAR:
      TO_CURSOR(r);
      CURWP->flags |= WFLINE;
      return DELETE_CHAR();
    case UNDO_DELCHAR: {
      TO_CURSOR(r);
      int ok = INSERTTEXT(r->ch, r->nch);
      CURWP->doto = r->offset;
      CURWP->flags |= WFLINE;
      return ok;
    }
    case UNDO_INSERTED:
      TO_CURSOR(r);
      return LDELETE(r->count);
    case UNDO_DELBLOCK: {
      // Back in at the block's start, which is the earlier of cursor and anchor.
      bool anchor_first = (r->flags & UF_ANCHOR) &&
                          (r->markline < r->line || (r->markline == r->line && r->marko <= r->offset));
      if (anchor_first)
        TO_POSITION(r->markline, r->marko);
      else
        TO_CURSOR(r);
      int ok = INSERT_UNDOTEXT(r->text);
      TO_CURSOR(r);
      CURWP->flags |= WFHARD;
      return ok;
    }
    case UNDO_AUTOINDENT:
      TO_CURSOR(r);
      return DELETECR() && LDELETE(r->count);
    case UNDO_JOIN: {
      TO_CURSOR(r);
      int ok = INSERTCR();
      TO_CURSOR(r);
      return ok;
    }
    case UNDO_SPLIT:
    case UNDO_NEWLINE:
      TO_CURSOR(r);
      return DELETECR();
    case UNDO_OVERTYPE:
      TO_CURSOR(r);
      CURWP->flags |= WFLINE;
      return RESTORE_CHARACTER(r);
    case UNDO_REPLACED: {
      TO_CURSOR(r);
      int ok = LDELETE(r->count) && INSERT_UNDOTEXT(r->text);
      CURWP->flags |= WFHARD;
      return ok;
    }
    default:
      return 1;
  }
}

// What every record gives back besides its inverse: the modified bit, the block, the redraw.
void RESTORE_STATE(const UNDORECORD* r) {
  Window* w = CURWP;
  if (r->flags & UF_MODIFIED)
    CURBP->flags |= BF_MODIFIED;
  else
    CURBP->flags &= static_cast<uint8_t>(~BF_MODIFIED);
  if (r->flags & UF_MARKED) {
    if (r->flags & UF_ANCHOR) {
      w->markp = LINEAT(r->markline);
      w->marko = std::min(r->marko, w->markp->used);
    }
    if (!w->marked && w->hwnd) HideCaret(w->hwnd);
    w->marked = 1;
    w->flags |= WFHARD;
  } else if (w->marked) {
    w->marked = 0;
    w->flags |= WFHARD;
    if (w->hwnd) ShowCaret(w->hwnd);
  }
  if (r->flags & UF_MACRO) w->flags |= WFHARD;
}

bool MOVES_ONLY(UNDOKIND kind) { return kind == UNDO_POSITION || kind == UNDO_NOTHING; }

}  // namespace

void UNDO() {
  if (!CURBP || !CURWP || CONFIG.undolevels == 0) return;
  BUFFER* bp = CURBP;
  DROP_PENDING(bp);
  if (!bp->undotailp) {
    MessageBeep(0);
    STATUS_OUT("Nothing left to undo", 0);
    return;
  }
  uint16_t stamp = bp->undotailp->stamp;
  // A read-only buffer refuses the whole group before any of it is undone.
  if (bp->mode & MODE_READONLY) {
    for (const UNDORECORD* r = bp->undotailp; r && r->stamp == stamp; r = r->older) {
      if (!MOVES_ONLY(r->kind)) {
        MessageBeep(0);
        return;
      }
    }
  }
  HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  uint16_t before = bp->nchanges;
  bool changed = false;
  while (bp->undotailp && bp->undotailp->stamp == stamp) {
    UNDORECORD* r = TAKE_NEWEST(bp);
    int ok = INVERSE(r);
    RESTORE_STATE(r);
    changed |= !MOVES_ONLY(r->kind);
    FREE_RECORD(bp, r);
    if (!ok) {
      // The older records describe a text that is no longer there.
      RESETUNDO(bp);
      STATUS_OUT("Undo failed; undo information discarded", 0);
      break;
    }
  }
  // A whole undo counts as one change.
  bp->nchanges = static_cast<uint16_t>(before + (changed ? 1 : 0));
  SetCursor(previous);
}
