// The Find, Find Again and Matching Delimiter commands.
#include <cstring>

#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/resources/dialog_search.h"
#include "kel/screen/misc.h"
#include "kel/search/search.h"

namespace {

int16_t PATTERN_LENGTH() {
  return static_cast<int16_t>(strnlen(SEARCH.pattern, sizeof SEARCH.pattern - 1));
}

}  // namespace

int PATTERN_GIVEN() { return SEARCH.pattern[0] != 0; }

int FIND_IT() {
  SEARCH.patlen = PATTERN_LENGTH();
  if (SEARCH.patlen == 0) {
    STATUS_OUT("No pattern", 0);
    return 0;
  }
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  int found;
  {
    BUSY busy("Searching...");
    found = SEARCH_FROM_CURSOR();
  }
  if (!found) STATUS_OUT(NOT_FOUND_TEXT(), 0);
  return found;
}

int FIND_STRING(const char* s) {
  const size_t n = strnlen(s, sizeof SEARCH.pattern - 1);
  if (n == 0) return 0;
  std::memcpy(SEARCH.pattern, s, n);
  SEARCH.pattern[n] = 0;
  SEARCH.patlen = static_cast<int16_t>(n);
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  BUSY busy("Searching...");
  return SEARCH_FROM_CURSOR();
}

void FIND() {
  if (!CURWP) return;
  REGISTER_SEARCHDLGS();
  if (DIALOGBOXINSTANCE(IDD_FIND, SRCHDLG, CURWP->hwnd, 0) != IDOK) return;
  SAVE_SEARCH_ARG(SEARCH.pattern);
  FIND_IT();
}

void FIND_AGAIN() {
  Window* w = CURWP;
  SEARCH.patlen = PATTERN_LENGTH();
  if (SEARCH.patlen == 0) {
    STATUS_OUT("No pattern", 0);
    return;
  }
  TO_BLOCK_START();
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  LINE* const dotp = w->dotp;
  const uint32_t doto = w->doto;
  int found = 0;
  {
    BUSY busy("Searching...");
    // One character on, so that the text found last is not found again; with none left in
    // that direction there is nothing more to find.
    const int step = SEARCH.backward ? STEP_BACK(w->dotp, w->doto) : STEP_FORWARD(w->dotp, w->doto);
    if (step) found = SEARCH_FROM_CURSOR();
  }
  if (!found) {
    w->dotp = dotp;
    w->doto = doto;
    STATUS_OUT(NOT_FOUND_TEXT(), 0);
  }
  w->flags |= WFREFRAME;
}

void MATCH_DELIMITER() {
  Window* w = CURWP;
  LINE* lp = w->dotp;
  uint32_t o = w->doto;
  const char c = o < lp->used ? lp->text[o] : '\r';
  static constexpr char OPEN[] = "([{", CLOSE[] = ")]}";
  const char* at = c ? std::strchr(OPEN, c) : nullptr;
  const bool forward = at != nullptr;
  if (!forward && (!c || !(at = std::strchr(CLOSE, c)))) return;
  const char partner = forward ? CLOSE[at - OPEN] : OPEN[at - CLOSE];
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  // Brackets are single bytes, and no byte of a longer character equals one, so the text is
  // scanned byte by byte; line ends count as nothing.
  long depth = 1;
  for (;;) {
    if (forward) {
      if (++o >= lp->used) {
        do lp = lp->nextp;
        while (lp && lp->used == 0);
        if (!lp) break;
        o = 0;
      }
    } else {
      if (o == 0 || o > lp->used) {
        do lp = lp->prevp;
        while (lp && lp->used == 0);
        if (!lp) break;
        o = lp->used;
      }
      o--;
    }
    const char b = lp->text[o];
    if (b == c) {
      depth++;
    } else if (b == partner && --depth == 0) {
      w->dotp = lp;
      w->doto = o;
      w->flags |= WFREFRAME;
      return;
    }
  }
  STATUS_OUT("No match found", 0);
}
