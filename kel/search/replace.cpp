// Replacing found texts: one at a time, all from the cursor on, and the Replace command.
#include "kel/search/replace.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kel/core/error.h"
#include "kel/core/init.h"
#include "kel/core/line.h"
#include "kel/core/startup.h"
#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/resources/dialog_search.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"
#include "kel/search/magic.h"
#include "kel/search/search.h"

// Runs the Replace command: once its dialog is accepted, a run either replaces all matches in one
// loop or shows the first one and opens a modeless confirmation dialog. REPLACE_SEARCH leaves a
// match selected with the cursor at its end, and REPLACE1 swaps that selection for REPLACE_PAT and
// moves the cursor behind the new text. LASTEND carries the end of one replacement into the next
// search, and LASTMATCH lets STILL_LAST_MATCH tell whether the selection is still the text found.
// REPLACING stays 1 while a run is under way.
char REPLACE_ARG[257];
char REPLACE_PAT[257];
int16_t CONFIRM = 1;
int32_t NREPLACED = 0;
int16_t REPLACING = 0;

namespace {

// Where the last replacement of the run ended, and the text found last.
struct SPOT {
  Window* view = nullptr;
  LINE* lp = nullptr;
  uint32_t o = 0;
};
SPOT LASTEND;
// Holds a copy of the found bytes, not just their place, so that an edit within the same offsets
// is noticed. An empty match has start equal to end and no text.
struct FOUNDTEXT {
  Window* view = nullptr;
  LINE* lp = nullptr;
  uint32_t start = 0, end = 0;
  std::string text;
};
FOUNDTEXT LASTMATCH;

void REMEMBER_MATCH() {
  Window* w = CURWP;
  LASTMATCH.view = w;
  LASTMATCH.lp = w->dotp;
  LASTMATCH.start = LASTMATCH.end = w->doto;
  LASTMATCH.text.clear();
  if (w->marked && w->markp == w->dotp && w->marko < w->doto) {
    LASTMATCH.start = w->marko;
    LASTMATCH.text.assign(w->dotp->text + w->marko, w->doto - w->marko);
  }
}

}  // namespace

// Each search starts at the cursor, so a match skipped here must also move the cursor or it would
// be found again. A failed search clears LASTMATCH.view, after which STILL_LAST_MATCH is false.
int REPLACE_SEARCH() {
  Window* w = CURWP;
  for (;;) {
    if (!SEARCH_FROM_CURSOR()) {
      LASTMATCH.view = nullptr;
      return 0;
    }
    const bool empty = !w->marked;
    if (!(empty && LASTEND.view == w && LASTEND.lp == w->dotp && LASTEND.o == w->doto)) break;
    // The empty text just behind a replacement: the next position is tried instead.
    LASTEND.view = nullptr;
    if (!STEP_FORWARD(w->dotp, w->doto)) {
      LASTMATCH.view = nullptr;
      return 0;
    }
  }
  REMEMBER_MATCH();
  return 1;
}

// The stored line pointer is only compared, not followed. The check of endo against used comes
// before memcmp, which keeps the comparison within the line's text.
bool STILL_LAST_MATCH() {
  Window* w = CURWP;
  if (!w || LASTMATCH.view != w) return false;
  if (LASTMATCH.text.empty()) return !w->marked && w->dotp == LASTMATCH.lp && w->doto == LASTMATCH.end;
  if (!w->marked) return false;
  w->SETBLOCK();
  return w->startp == LASTMATCH.lp && w->endp == LASTMATCH.lp && w->starto == LASTMATCH.start &&
         w->endo == LASTMATCH.end && w->endo <= w->endp->used &&
         std::memcmp(w->startp->text + w->starto, LASTMATCH.text.data(), LASTMATCH.text.size()) == 0;
}

// Returns the number of bytes inserted, 0 for an empty replacement, or -1 when it could not
// replace.
int REPLACE1() {
  Window* w = CURWP;
  static std::string old;  // the found text, to put back when the insertion is refused
  old.clear();
  char* undotext = nullptr;
  if (w->marked) {
    SETBLOCK();
    // A found text lies within one line.
    if (STARTBLOCK.lp != ENDBLOCK.lp) return -1;
    old.assign(STARTBLOCK.lp->text + STARTBLOCK.o, ENDBLOCK.o - STARTBLOCK.o);
    // The undo copy is made before the deletion, so running out of memory here leaves the text
    // unchanged.
    undotext = UNDOTEXT(old.data(), static_cast<uint32_t>(old.size()));
    if (!undotext) {
      NOMEM();
      return -1;
    }
    if (!DELETEMARKEDBLOCK()) {
      FREE_UNDOTEXT(CURBP, undotext);
      return -1;
    }
    UNMARK();
  }
  const size_t n = std::strlen(REPLACE_PAT);
  const unsigned long got = n ? INSERT_STRING(REPLACE_PAT, n) : 0;
  if (n && got == 0) {
    // Refused (no memory, too long a line): the found text goes back where it was, which
    // the line has just held.
    if (!old.empty()) INSERTTEXT(old.data(), static_cast<uint32_t>(old.size()));
    w->doto -= static_cast<uint32_t>(old.size());
    FREE_UNDOTEXT(CURBP, undotext);
    return -1;
  }
  // An empty match with an empty replacement changes nothing, so it is neither recorded nor
  // counted.
  if (undotext || got) {
    SAVEUNDOINFO(UNDO_REPLACED, undotext, got);
    NREPLACED++;
  }
  // Going past the new text keeps it from being searched again: with 2 bytes inserted at offset 3,
  // the next search starts at 5.
  w->doto += static_cast<uint32_t>(got);
  LASTEND = {w, w->dotp, w->doto};
  return static_cast<int>(got);
}

// A backslash yields the character after it, except that \t and \f become tab and form feed; one
// at the very end stays as it is. At most 255 bytes are stored plus the NUL, and 0 is returned
// when src needs more.
int CONVERT_PATTERN(char* dst, const char* src) {
  int j = 0;
  for (int i = 0; src[i]; i++) {
    char c = src[i];
    if (c == '\\' && src[i + 1]) {
      c = src[++i];
      if (c == 't') c = '\t';
      if (c == 'f') c = '\f';
    }
    if (j >= NPATMAX - 1) {
      dst[j] = 0;
      return 0;
    }
    dst[j++] = c;
  }
  dst[j] = 0;
  return 1;
}

void REPORT_REPLACED(const char* before) {
  char text[96];
  std::snprintf(text, sizeof text, "%s%ld occurrence%s changed", before, static_cast<long>(NREPLACED),
                NREPLACED > 1 ? "s" : "");
  STATUS_OUT(text, 0);
}

void REPLACE_ALL() {
  Window* w = CURWP;
  REPLACING = 1;
  const int32_t before = NREPLACED;
  LINE* const dotp = w->dotp;
  const uint32_t doto = w->doto;
  bool stopped = false;
  {
    BUSY busy("Replacing...");
    // The caret stays hidden for the whole run, instead of once for every text found.
    const bool hid = w->hwnd && HideCaret(w->hwnd);
    while (REPLACE_SEARCH()) {
      BUSY::TICK();
      if (REPLACE1() < 0) {
        stopped = true;
        break;
      }
    }
    if (hid) ShowCaret(w->hwnd);
  }
  UNMARK();
  if (stopped)
    REPORT_REPLACED("Replace stopped: ");
  else if (NREPLACED == 0)
    STATUS_OUT(NOT_FOUND_TEXT(), 0);
  else
    REPORT_REPLACED();
  // The whole run counts as one change of the buffer, and only if this call replaced something;
  // NREPLACED may already be above 0 on entry.
  if (NREPLACED > before) CURBP->nchanges++;
  REPLACING = 0;
  LASTEND.view = nullptr;
  w->dotp = dotp;
  // Replacements may have shortened the starting line: an old offset of 10 becomes 6 when only 6
  // bytes are left.
  w->doto = std::min(doto, dotp->used);
  w->flags |= WFREFRAME | WFHARD;
}

void END_REPLACING() {
  if (REPLACING && HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
}

void REPLACE() {
  Window* w = CURWP;
  if (!w) return;
  if (w->bp->mode & MODE_READONLY) {
    MessageBeep(0);
    return;
  }
  if (HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
  CONFIRM = 1;
  REGISTER_SEARCHDLGS();
  // The run is also dropped if another view became current while the dialog was open.
  if (DIALOGBOXINSTANCE(IDD_REPLACE, REPLDLG, w->hwnd, 0) != IDOK || CURWP != w) return;
  SEARCH.patlen = static_cast<int16_t>(std::strlen(SEARCH.pattern));
  if (SEARCH.patlen == 0) {
    STATUS_OUT("No pattern", 0);
    return;
  }
  TO_BLOCK_START();
  SAVE_SEARCH_ARG(SEARCH.pattern);
  SAVE_REPLACE_ARG(REPLACE_ARG);
  if (SEARCH.magic)
    CONVERT_PATTERN(REPLACE_PAT, REPLACE_ARG);
  else
    std::memcpy(REPLACE_PAT, REPLACE_ARG, sizeof REPLACE_PAT);
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  NREPLACED = 0;
  LASTEND.view = nullptr;
  if (!CONFIRM) {
    REPLACE_ALL();
    return;
  }
  REPLACING = 1;
  int found;
  {
    BUSY busy("Searching...");
    found = REPLACE_SEARCH();
  }
  if (!found) {
    STATUS_OUT(NOT_FOUND_TEXT(), 0);
    UNMARK();
    REPLACING = 0;
    return;
  }
  UPDATE_DISPLAY();
  // The dialog is modeless, so REPLACE returns with REPLACING still 1. If the dialog cannot be
  // created, the run ends here.
  if (!HDLGMODELESS) HDLGMODELESS = CreateDialog(HINST, SZCONFIRMREPLACE, HWNDFRAME, CONFIRMDLG);
  if (!HDLGMODELESS) REPLACING = 0;
}
