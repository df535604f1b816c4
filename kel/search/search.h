// Searching the current buffer: the search state, the plain-text and pattern engines, the Find
// and Find Again commands with their dialog, and Matching Delimiter.
#pragma once
#include <cstdint>
#include <type_traits>

#include "kel/kel.h"

// The search state, one plain record of fixed fields so that it can be saved and restored whole
// (the tag commands do so around their own searches; the settings keep exact, magic and
// backward).
struct SearchInfo {
  char pattern[258];  // the text as typed, NUL-terminated
  char cmppat[258];   // pattern, with A-Z lowered unless exact
  int16_t patlen;
  uint16_t firstch;  // cmppat[0]
  int16_t exact;     // case-sensitive; the pattern matcher reads it too
  int16_t magic;     // pattern is a pattern of the matcher
  int16_t backward;  // towards the start of the buffer
};
static_assert(std::is_trivially_copyable_v<SearchInfo>, "saved and restored byte for byte");
extern SearchInfo SEARCH;

// The longest search or replacement text the dialogs take, in bytes.
constexpr int NMAXSEARCH = 255;

// The engines. Each searches CURWP's buffer from the cursor, never wrapping round; on success
// the found text is shown by MARK_FOUND_PATTERN and the result is 1, else nothing changes.
void PREPARE_CMPPAT();  // patlen, cmppat and firstch from pattern and exact
int DO_SEARCH();        // plain text forward, with cmppat as it stands
int DO_REV_SEARCH();    // plain text backward
int DO_RE_SEARCH();     // compiles pattern and searches in the direction of backward; a
                        // pattern that does not compile searches nothing (PATERROR says why)
// The cursor to (lp, o); for n > 0 the n bytes there become the marked block with the cursor
// behind them, for n = 0 no block is left.
void MARK_FOUND_PATTERN(LINE* lp, uint32_t o, uint32_t n);
int MATCH(const char* p);        // the patlen bytes at p, A-Z folded, equal cmppat
int EXACT_MATCH(const char* p);  // ... exactly
// One search from the cursor with SEARCH as it stands: the pattern engine, or the plain-text one
// in the direction of backward with cmppat prepared.
int SEARCH_FROM_CURSOR();
// With a block marked (the text found last): the cursor to its start, recorded for undo, and
// the block dropped.
void TO_BLOCK_START();
// What a search that found nothing says: why the pattern did not compile, or "Pattern not
// found".
const char* NOT_FOUND_TEXT();

// The commands and their helpers.
void FIND();
void FIND_AGAIN();
int FIND_IT();                  // searches with SEARCH as it stands, with messages; 1 when found
int FIND_STRING(const char* s);  // the same for s, silently
void MATCH_DELIMITER();
int PATTERN_GIVEN();  // a search text has been given, so Find Again has something to find

// Copies the current view's block into buf when it lies within one line and holds 1 to max
// bytes; its length, else 0 with buf empty.
unsigned GET_SELECTION(char* buf, unsigned max);

// The Find dialog (template 20) and the search history.
BOOL SRCHDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void SAVE_SEARCH_ARG(const char* s);
void FILL_SEARCH_COMBOBOX(HWND dialog, int control);

// A long search or replacement says it is working: the hourglass while it runs, and a status
// message once it has run for half a second. The engines call TICK for every line they pass.
class BUSY {
 public:
  explicit BUSY(const char* what);
  ~BUSY();
  BUSY(const BUSY&) = delete;
  BUSY& operator=(const BUSY&) = delete;
  static void TICK(uint32_t nlines = 1) {
    if (now_ && (now_->nlines_ += nlines) >= 16384) now_->CHECK();
  }

 private:
  void CHECK();
  static BUSY* now_;
  BUSY* outer_;
  HCURSOR old_;
  const char* what_;
  uint32_t start_;
  uint32_t nlines_ = 0;
  bool shown_ = false;
};

// What the Find and Replace dialogs share: a combo box set to one line of at most NMAXSEARCH
// bytes showing text, all of it selected; the pattern box filled from the history and offered
// the selection or the most recent search text, with the focus; the text of a box read back
// into dst (NMAXSEARCH + 1 bytes).
void INIT_SEARCH_COMBO(HWND dlg, int id, const char* text);
void OFFER_PATTERN(HWND dlg);
void GET_SEARCH_TEXT(HWND dlg, int id, char* dst);
