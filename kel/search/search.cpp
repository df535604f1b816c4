// The search engines: plain text in four variants (forward or backward, exact or ignoring
// case) and patterns through the matcher, over the lines of the current buffer.
#include "kel/search/search.h"

#include <cstring>

#include "kel/core/init.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/options/status.h"
#include "kel/search/magic.h"
#include "kel/search/magicchar.h"
#include "kel/search/magicscan.h"

SearchInfo SEARCH;
BUSY* BUSY::now_ = nullptr;

namespace {

inline unsigned char LOWER(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The first byte of a match, as the fast scans look for it: a letter in either case unless
// exact.
LEAD FIRSTLEAD() {
  const auto b = static_cast<unsigned char>(SEARCH.firstch);
  const bool letter = !SEARCH.exact && b >= 'a' && b <= 'z';
  return LEAD{1, {static_cast<unsigned char>(letter ? 0x20 : 0), 0}, {b, 0}};
}

// Does the whole comparison copy match at o, starting and ending on character starts?
inline bool MATCHES_AT(const LINE* lp, uint32_t o) {
  const char* p = lp->text + o;
  if (!(SEARCH.exact ? EXACT_MATCH(p) : MATCH(p))) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(lp->text);
  const uint32_t end = o + static_cast<uint32_t>(SEARCH.patlen);
  return CHARSTART(t, lp->used, o) == o && CHARSTART(t, lp->used, end) == end;
}

// The first match on lp starting at o or later; UINT32_MAX when none.
uint32_t FORWARD_ON(const LINE* lp, uint32_t o, const LEAD& lead) {
  const auto n = static_cast<uint32_t>(SEARCH.patlen);
  if (lp->used < n) return UINT32_MAX;
  const uint32_t last = lp->used - n;
  const auto* t = reinterpret_cast<const unsigned char*>(lp->text);
  for (; o <= last; o++) {
    o = FINDFIRST(lead, t, o, last + 1);
    if (o > last) break;
    if (MATCHES_AT(lp, o)) return o;
  }
  return UINT32_MAX;
}

// The last match on lp starting at o or earlier; UINT32_MAX when none.
uint32_t BACKWARD_ON(const LINE* lp, uint32_t o, const LEAD& lead) {
  const auto n = static_cast<uint32_t>(SEARCH.patlen);
  if (lp->used < n) return UINT32_MAX;
  uint32_t k = o < lp->used - n ? o : lp->used - n;
  const auto* t = reinterpret_cast<const unsigned char*>(lp->text);
  for (;;) {
    k = FINDLEADBACK(lead, t, 0, k);
    if (k == UINT32_MAX) return k;
    if (MATCHES_AT(lp, k)) return k;
    if (k == 0) return UINT32_MAX;
    k--;
  }
}

// Shows a text found on lp, which is the cursor line or not.
int FOUND(LINE* lp, uint32_t o, uint32_t n, bool cursorline) {
  MARK_FOUND_PATTERN(lp, o, n);
  CURWP->flags |= cursorline ? WFLINE : (WFSCROLL | WFHARD | WFREFRAME);
  return 1;
}

}  // namespace

BUSY::BUSY(const char* what) : outer_(now_), old_(SetCursor(HHOURGLASS)), what_(what), start_(GetTickCount()) {
  now_ = this;
}

BUSY::~BUSY() {
  now_ = outer_;
  if (shown_ && SZSTATUS == std::string(" ") + what_) STATUS_CLEAR();
  SetCursor(old_);
}

void BUSY::CHECK() {
  nlines_ = 0;
  if (shown_ || GetTickCount() - start_ < 500) return;
  shown_ = true;
  STATUS_OUT(what_, 1);
}

void PREPARE_CMPPAT() {
  const size_t n = strnlen(SEARCH.pattern, sizeof SEARCH.pattern - 1);
  SEARCH.pattern[n] = 0;
  SEARCH.patlen = static_cast<int16_t>(n);
  for (size_t i = 0; i <= n; i++) {
    const auto c = static_cast<unsigned char>(SEARCH.pattern[i]);
    SEARCH.cmppat[i] = static_cast<char>(SEARCH.exact ? c : LOWER(c));
  }
  SEARCH.firstch = static_cast<unsigned char>(SEARCH.cmppat[0]);
}

int MATCH(const char* p) {
  const auto* a = reinterpret_cast<const unsigned char*>(p);
  const auto* b = reinterpret_cast<const unsigned char*>(SEARCH.cmppat);
  for (int i = 0; i < SEARCH.patlen; i++)
    if (LOWER(a[i]) != b[i]) return 0;
  return 1;
}

int EXACT_MATCH(const char* p) {
  return SEARCH.patlen <= 0 || std::memcmp(p, SEARCH.cmppat, static_cast<size_t>(SEARCH.patlen)) == 0;
}

void MARK_FOUND_PATTERN(LINE* lp, uint32_t o, uint32_t n) {
  Window* w = CURWP;
  w->dotp = lp;
  w->doto = o;
  if (n == 0) {
    UNMARK();
    return;
  }
  w->MOVEANCHOR();
  w->doto = o + n;
}

int DO_SEARCH() {
  if (SEARCH.patlen <= 0) return 0;
  SEARCH.firstch = static_cast<unsigned char>(SEARCH.cmppat[0]);
  const LEAD lead = FIRSTLEAD();
  LINE* lp = CURWP->dotp;
  uint32_t o = FORWARD_ON(lp, CURWP->doto, lead);
  if (o != UINT32_MAX) return FOUND(lp, o, SEARCH.patlen, true);
  for (lp = lp->nextp; lp; lp = lp->nextp) {
    BUSY::TICK();
    o = FORWARD_ON(lp, 0, lead);
    if (o != UINT32_MAX) return FOUND(lp, o, SEARCH.patlen, false);
  }
  return 0;
}

int DO_REV_SEARCH() {
  if (SEARCH.patlen <= 0) return 0;
  SEARCH.firstch = static_cast<unsigned char>(SEARCH.cmppat[0]);
  const LEAD lead = FIRSTLEAD();
  LINE* lp = CURWP->dotp;
  uint32_t o = BACKWARD_ON(lp, CURWP->doto, lead);
  if (o != UINT32_MAX) return FOUND(lp, o, SEARCH.patlen, true);
  for (lp = lp->prevp; lp; lp = lp->prevp) {
    BUSY::TICK();
    o = BACKWARD_ON(lp, lp->used, lead);
    if (o != UINT32_MAX) return FOUND(lp, o, SEARCH.patlen, false);
  }
  return 0;
}

int DO_RE_SEARCH() {
  if (!MAKEPAT(SEARCH.pattern, RE_PAT)) return 0;
  LINE* lp = CURWP->dotp;
  bool found;
  if (SEARCH.backward) {
    found = REV_MATCHLINE(lp, CURWP->doto, RE_PAT);
    for (lp = lp->prevp; !found && lp; lp = lp->prevp) {
      BUSY::TICK();
      found = REV_MATCHLINE(lp, lp->used, RE_PAT);
    }
  } else {
    found = MATCHLINE(lp, CURWP->doto, RE_PAT);
    for (lp = lp->nextp; !found && lp; lp = lp->nextp) {
      BUSY::TICK();
      found = MATCHLINE(lp, 0, RE_PAT);
    }
  }
  if (!found) return 0;
  MARK_FOUND_PATTERN(MATCHP, MATCHO, MATCHLEN);
  CURWP->flags |= WFSCROLL | WFHARD | WFREFRAME;
  return 1;
}

int SEARCH_FROM_CURSOR() {
  if (SEARCH.magic) return DO_RE_SEARCH();
  PREPARE_CMPPAT();
  return SEARCH.backward ? DO_REV_SEARCH() : DO_SEARCH();
}

void TO_BLOCK_START() {
  Window* w = CURWP;
  if (!w->marked) return;
  SAVEUNDOINFO(1, nullptr, 0);
  w->SETBLOCK();
  w->dotp = w->startp;
  w->doto = w->starto;
  UNMARK();
  w->flags |= WFREFRAME;
}

const char* NOT_FOUND_TEXT() {
  return SEARCH.magic && PATERROR != PATERR_NONE ? PATERROR_TEXT(PATERROR) : "Pattern not found";
}
