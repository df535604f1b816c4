// Words, runs of white space and paragraphs.
#include "kel/core/utf8.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "kel/screen/move.h"
#include "kel/screen/move_family.h"

using namespace move;

namespace {

// Finds words, blanks and paragraphs by testing characters or line lengths around the cursor.
// NEXT_WORD and PREV_WORD do the stepping for the plain and the selecting word commands, while
// SELECT_WORD and SELECT_WHITESPACE go back to the start of a run, drop the anchor there and walk
// to its end.
bool ATEND() { return CURWP->doto >= CURWP->dotp->used; }

// The offset of the character before o (o > 0), with the marks that join it.
uint32_t BEFORE(const LINE* lp, uint32_t o) {
  o = UTF8_PREV(lp->text, lp->used, o);
  while (o > 0 && ZEROWIDTHAT(lp, o)) o = UTF8_PREV(lp->text, lp->used, o);
  return o;
}

bool BLANKAT(const LINE* lp, uint32_t o) {
  // The bound makes a line's end count as no blank, which ends the forward walk in
  // SELECT_WHITESPACE.
  return o < lp->used && (lp->text[o] == ' ' || lp->text[o] == '\t');
}

// Back to the first character of the word the cursor is in.
void TO_WORD_START() {
  Window* wp = CURWP;
  while (wp->doto > 0) {
    uint32_t o = BEFORE(wp->dotp, wp->doto);
    if (!ISWORDCHAR(wp->dotp, o)) break;
    wp->doto = o;
  }
}

}  // namespace

void NEXT_WORD() {
  // In "ab  cd" the cursor goes from 0 past the word and the blanks to 4. From a line's end it
  // crosses to the next line first.
  if (ATEND()) {
    if (!NEXT_CHAR()) return;
  } else {
    while (INWORD()) NEXT_CHAR();
  }
  while (!INWORD() && !ATEND()) NEXT_CHAR();
}

void PREV_WORD() {
  Window* wp = CURWP;
  for (;;) {
    const LINE* before = wp->dotp;
    if (!PREV_CHAR() || wp->dotp != before) return;  // the buffer's start, or a line's end
    // In "ab  cd" from 4, the steps reach 'b' at 1 and TO_WORD_START goes on to 0.
    if (INWORD()) break;
  }
  TO_WORD_START();
}

void WORD_RIGHT() {
  REFRAME();
  PLAIN();
  NEXT_WORD();
}

void WORD_LEFT() {
  REFRAME();
  PLAIN();
  PREV_WORD();
}

void SELECT_WORD_RIGHT() { SELECT_BY(NEXT_WORD); }
void SELECT_WORD_LEFT() { SELECT_BY(PREV_WORD); }

void SELECT_WORD() {
  if (!INWORD()) return;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  TO_WORD_START();
  Window* wp = CURWP;
  wp->DROPANCHOR();
  while (INWORD()) wp->doto = UTF8_NEXT(wp->dotp->text, wp->dotp->used, wp->doto);
  wp->flags |= WFLINE;
}

void SELECT_WHITESPACE() {
  Window* wp = CURWP;
  const LINE* lp = wp->dotp;
  uint32_t o = wp->doto;
  if (!BLANKAT(lp, o)) return;
  while (o > 0 && BLANKAT(lp, o)) o = UTF8_PREV(lp->text, lp->used, o);
  // The walk back may end on the character before the run: in "ab  cd" from 3 it stops at 1, and
  // this returns to 2.
  if (!BLANKAT(lp, o)) o = UTF8_NEXT(lp->text, lp->used, o);
  wp->doto = o;
  wp->DROPANCHOR();
  while (BLANKAT(lp, wp->doto)) ++wp->doto;
  wp->flags |= WFLINE;
}

void BEGINNING_OF_PARAGRAPH() {
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  Window* wp = CURWP;
  LINE* lp = wp->dotp;
  while (lp->used == 0 && lp->prevp) lp = lp->prevp;
  if (lp->prevp) {
    while (lp->used != 0 && lp->prevp) lp = lp->prevp;
    // The empty line is the one above the paragraph; without one, lp is already the buffer's first
    // line.
    if (lp->used == 0) lp = lp->nextp;
  }
  wp->dotp = lp;
  wp->doto = 0;
  wp->flags |= WFREFRAME;
}
