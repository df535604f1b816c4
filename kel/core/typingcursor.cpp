// Cursor steps and column arithmetic for typing, wrapping and indentation.
#include "kel/core/typingcursor.h"

#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"

namespace typing {

// Measures display columns and moves the cursor by characters, blocks and paragraphs. COLUMNOF and
// OFFSETAT walk from the line's start in opposite senses, offset to column and column to offset,
// both adding up widths through ADVANCE. The cursor functions change CURWP and set WFREFRAME when
// the line may have changed.
uint32_t ADVANCE(const LINE* lp, uint32_t o, uint32_t col) {
  auto b = static_cast<unsigned char>(lp->text[o]);
  if (b >= 0x20 && b < 0x7F) return col + 1;  // the common case, without decoding
  if (b == '\t') {
    // With stops every 8 columns, column 10 goes to 16 and column 16 to 24, so a tab is at least
    // one column wide.
    uint32_t ts = TABSIZE();
    return col + ts - col % ts;
  }
  char32_t c;
  UTF8_DECODE(lp->text, lp->used, o, &c);
  return col + static_cast<uint32_t>(UTF8_CELLS(c));
}

uint32_t COLUMNOF(const LINE* lp, uint32_t o) {
  uint32_t col = 0;
  for (uint32_t i = 0; i < o; i = UTF8_NEXT(lp->text, lp->used, i)) col = ADVANCE(lp, i, col);
  return col;
}

uint32_t OFFSETAT(const LINE* lp, uint32_t goal, uint32_t* col) {
  uint32_t i = 0, c = 0;
  while (c < goal && i < lp->used) {
    c = ADVANCE(lp, i, c);
    i = UTF8_NEXT(lp->text, lp->used, i);
  }
  *col = c;
  return i;
}

int STEP_LEFT() {
  int r = STEP_BACK(CURWP->dotp, CURWP->doto);
  if (r == 2) CURWP->flags |= WFREFRAME;
  return r != 0;
}

int STEP_RIGHT() {
  int r = STEP_FORWARD(CURWP->dotp, CURWP->doto);
  if (r == 2) CURWP->flags |= WFREFRAME;
  return r != 0;
}

void TO_BLOCK_START() {
  if (!CURWP->marked) return;
  SAVEUNDOINFO(1, nullptr, 0);
  if (CURWP->flags & WFRENUMBER) RENUMBER();
  CURWP->SETBLOCK();
  CURWP->dotp = CURWP->startp;
  CURWP->doto = CURWP->starto;
  UNMARK();
  CURWP->flags |= WFREFRAME;
}

void TO_PARAGRAPH_START() {
  SAVEUNDOINFO(1, nullptr, 0);
  LINE* lp = CURWP->dotp;
  while (lp->used == 0 && lp->prevp) lp = lp->prevp;
  if (lp->prevp) {
    while (lp->used != 0 && lp->prevp) lp = lp->prevp;
    // The climb ended either on the empty line above the paragraph, which is one line too far, or
    // on the buffer's first line, which stays.
    if (lp->used == 0) lp = lp->nextp;
  }
  CURWP->dotp = lp;
  CURWP->doto = 0;
  CURWP->flags |= WFREFRAME;
}

int REFUSED() {
  if (!(CURBP->mode & MODE_READONLY)) return 0;
  MessageBeep(0);
  return 1;
}

}  // namespace typing
