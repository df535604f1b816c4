// The search engines: plain text in four variants (forward or backward, exact or ignoring
// case) and patterns through the matcher, over the lines of the current buffer.
#include "kel/search/search.h"

#include <cstring>

#include "kel/core/init.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/search/magic.h"
#include "kel/search/magic_char.h"
#include "kel/search/magic_scan.h"

SearchInfo SEARCH;
BUSY* BUSY::now_ = nullptr;

namespace {

inline unsigned char LOWER(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// A byte of cmppat as the fast scans look for it: a letter in either case unless exact.
LEAD LEADOF(unsigned char b) {
  const bool letter = !SEARCH.exact && b >= 'a' && b <= 'z';
  return LEAD{1, {static_cast<unsigned char>(letter ? 0x20 : 0), 0}, {b, 0}};
}
LEAD FIRSTLEAD() { return LEADOF(static_cast<unsigned char>(SEARCH.firstch)); }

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

// Scans lp and the lines after it for the places where the first and last of n bytes fit
// first and last, and asks check(line, offset) about each that lies within one line: 1 found
// (lp and found say where), 0 go on, -1 pass over the rest of that line. Lines whose texts
// follow each other in memory (at most two bytes apart, as a file read lays them out) are
// scanned as one stretch.
template <class CHECK>
bool SCAN_FORWARD(LINE*& lp, uint32_t& found, const LEAD& first, const LEAD& last, uint32_t n, CHECK check) {
  constexpr int NRUN = 1024;
  constexpr uintptr_t NMAXRUN = uintptr_t{1} << 30;
  auto ADDR = [](const char* p) { return reinterpret_cast<uintptr_t>(p); };
  LINE* run[NRUN];
  // Stretches start short, so that a text close by is found without walking far, and grow.
  int nrun = 8;
  while (lp) {
    int k = 0;
    run[k++] = lp;
    const char* end = lp->text + lp->used;
    LINE* next = lp->nextp;
    // Addresses compared as numbers: the texts need not lie in one allocation.
    while (k < nrun && next && ADDR(next->text) - ADDR(end) <= 2 &&
           ADDR(next->text) + next->used - ADDR(run[0]->text) < NMAXRUN) {
      run[k++] = next;
      end = next->text + next->used;
      next = next->nextp;
    }
    BUSY::TICK(static_cast<uint32_t>(k));
    if (nrun < NRUN) nrun *= 2;
    const auto* base = reinterpret_cast<const unsigned char*>(run[0]->text);
    const auto total = static_cast<uint32_t>(ADDR(end) - ADDR(run[0]->text));
    const uint32_t stop = total >= n ? total - n + 1 : 0;
    int i = 0;
    for (uint32_t s = 0; s < stop;) {
      s = FINDPAIR(first, last, n - 1, base, s, stop);
      if (s >= stop) break;
      while (i + 1 < k && reinterpret_cast<const unsigned char*>(run[i + 1]->text) <= base + s) i++;
      const auto off = static_cast<uint32_t>(base + s - reinterpret_cast<const unsigned char*>(run[i]->text));
      const int r = off + uint64_t{n} <= run[i]->used ? check(run[i], off) : 0;
      if (r > 0) {
        lp = run[i];
        found = off;
        return true;
      }
      if (r < 0) {
        if (i + 1 >= k) break;
        s = static_cast<uint32_t>(reinterpret_cast<const unsigned char*>(run[++i]->text) - base);
      } else {
        s++;
      }
    }
    lp = next;
  }
  return false;
}

// The first match of the comparison copy on lp or a following line.
bool FORWARD_FROM(LINE*& lp, uint32_t& found) {
  const auto n = static_cast<uint32_t>(SEARCH.patlen);
  return SCAN_FORWARD(lp, found, FIRSTLEAD(), LEADOF(static_cast<unsigned char>(SEARCH.cmppat[n - 1])), n,
                      [](const LINE* l, uint32_t o) { return MATCHES_AT(l, o) ? 1 : 0; });
}

// The bytes every match of the compiled pattern begins with (its leading literal characters),
// folded unless exact; their count, at most NPREFIX.
constexpr int NPREFIX = 32;
int PREFIXOF(const char* pat, unsigned char* prefix) {
  int n = 0, j = pat[0] == '<' ? 1 : 0;
  while (pat[j] == 'c' && static_cast<unsigned char>(pat[j + 1]) != CODE_RAWBYTE) {
    const int len = CODECHARLEN(static_cast<unsigned char>(pat[j + 1]));
    if (n + len > NPREFIX) break;
    for (int k = 0; k < len; k++) {
      const auto b = static_cast<unsigned char>(pat[j + 1 + k]);
      prefix[n++] = SEARCH.exact ? b : LOWER(b);
    }
    j += 1 + len;
  }
  return n;
}

// The first pattern match on lp or a following line (MATCHP and the rest say where): only lines
// that hold the pattern's leading literal characters are matched.
bool RE_FORWARD_FROM(LINE*& lp, const char* pat) {
  unsigned char prefix[NPREFIX];
  const int n = PREFIXOF(pat, prefix);
  if (n == 0) {
    for (; lp; lp = lp->nextp) {
      BUSY::TICK();
      if (MATCHLINE(lp, 0, pat)) return true;
    }
    return false;
  }
  uint32_t found;
  return SCAN_FORWARD(lp, found, LEADOF(prefix[0]), LEADOF(prefix[n - 1]), static_cast<uint32_t>(n),
                      [&](LINE* l, uint32_t o) {
                        for (int k = 0; k < n; k++) {
                          const auto b = static_cast<unsigned char>(l->text[o + k]);
                          if ((SEARCH.exact ? b : LOWER(b)) != prefix[k]) return 0;
                        }
                        return MATCHLINE(l, 0, pat) ? 1 : -1;
                      });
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
  lp = lp->nextp;
  if (FORWARD_FROM(lp, o)) return FOUND(lp, o, SEARCH.patlen, false);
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
    if (!found) {
      lp = lp->nextp;
      found = RE_FORWARD_FROM(lp, RE_PAT);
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
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  w->SETBLOCK();
  w->dotp = w->startp;
  w->doto = w->starto;
  UNMARK();
  w->flags |= WFREFRAME;
}

const char* NOT_FOUND_TEXT() {
  return SEARCH.magic && PATERROR != PATERR_NONE ? PATERROR_TEXT(PATERROR) : "Pattern not found";
}
