// The pattern matcher: runs the code of MAKEPAT against one line.
//
// Repetition is greedy with backtracking. To keep the cost of one call polynomial, each "@"
// remembers the offsets from which it has already failed on this line: from offset k it tries
// the rest of the pattern at every offset of its run [k, R]; if all fail, it fails from any
// offset of [k, R] as well, since the run from there ends at the same R. A later try inside
// such an interval fails at once, and one below it only tries the offsets under it. The answers
// stay those of the plain backtracking matcher: a success ends the whole match, so only
// failures need remembering.
#include <cstring>
#include <vector>

#include "kel/search/magic.h"
#include "kel/search/magic_char.h"
#include "kel/search/magic_scan.h"

namespace {

constexpr uint32_t NONE = UINT32_MAX;

// The state of one MATCHLINE or REV_MATCHLINE call.
struct MATCHSTATE {
  const unsigned char* text;
  uint32_t used;
  bool exact;
  LEAD lead;  // what can begin the first element
  // For a "@" of "?" at code offset j: every try from FAILFROM[j] on has failed.
  uint32_t FAILFROM[NPATMAX];
  // For any other "@": row of FAILBITS that marks the offsets it failed from, or -1.
  int ROW[NPATMAX];
  int nrows;
  size_t rowwords;
};

MATCHSTATE M;
std::vector<uint64_t> FAILBITS;  // kept from call to call, so matching rarely allocates

inline unsigned char FOLD(unsigned char c) {
  return (!M.exact && c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Is the text character t (len bytes) the character m of the code?
inline bool SAMECHAR(const unsigned char* t, uint32_t len, const unsigned char* m) {
  if (m[0] < 0x80) return len == 1 && FOLD(t[0]) == FOLD(m[0]);
  if (m[0] == CODE_RAWBYTE) return len == 1 && t[0] == m[1];
  return static_cast<int>(len) == CODECHARLEN(m[0]) && std::memcmp(t, m, len) == 0;
}

// Is the text character t a member of the class whose count byte is at pat[k]?
bool LOCATE(const unsigned char* t, uint32_t len, const char* pat, int k) {
  const auto* m = reinterpret_cast<const unsigned char*>(pat + k + 1);
  const unsigned char* end = m + static_cast<unsigned char>(pat[k]);
  for (; m < end; m += CODECHARLEN(m[0]))
    if (SAMECHAR(t, len, m)) return true;
  return false;
}

// Matches the one-character element at pat[j] at offset i and steps i past the character.
int MATCH_CHAR(uint32_t& i, const char* pat, int j) {
  if (i >= M.used) return 0;
  const unsigned char* t = M.text + i;
  const uint32_t len = t[0] < 0x80 ? 1 : CHARLEN(t, M.used - i);
  bool ok;
  switch (pat[j]) {
    case 'c': ok = SAMECHAR(t, len, reinterpret_cast<const unsigned char*>(pat + j + 1)); break;
    case '?': ok = true; break;
    case '[': ok = LOCATE(t, len, pat, j + 1); break;
    case '!': ok = !LOCATE(t, len, pat, j + 1); break;
    default: ok = false;
  }
  if (ok) i += len;
  return ok;
}

// What a match of the elements from pat[j] on must begin with: the bytes of up to two leading
// one-byte characters, or the first byte of a longer one.
LEAD LEADOF(const char* pat, int j) {
  LEAD l{0, {0, 0}, {0, 0}};
  for (int k = 0; k < 2 && pat[j] == 'c'; k++) {
    const auto c = static_cast<unsigned char>(pat[j + 1]);
    const unsigned char b = c == CODE_RAWBYTE ? static_cast<unsigned char>(pat[j + 2]) : c;
    const bool letter = !M.exact && (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
    l.mask[k] = letter ? 0x20 : 0;
    l.target[k] = letter ? b | 0x20 : b;
    l.n = k + 1;
    if (c >= 0x80 && c != CODE_RAWBYTE) break;
    j += PATSIZE(pat, j);
  }
  return l;
}

bool FAILED(int row, uint32_t k) {
  return (FAILBITS[row * M.rowwords + k / 64] >> (k % 64)) & 1;
}

void MARKFAILED(int row, uint32_t from, uint32_t to) {
  for (uint32_t k = from; k <= to; k++) FAILBITS[row * M.rowwords + k / 64] |= uint64_t{1} << (k % 64);
}

int AMATCH(uint32_t i, const char* pat, int j);

// Tries the rest of the pattern, from the element at pat[next], at the offsets from top down
// to i, skipping those where that element cannot begin.
int BACKTRACK(uint32_t i, uint32_t top, const char* pat, int next) {
  const LEAD lead = LEADOF(pat, next);
  for (uint32_t k = top;;) {
    if (lead.n > 0) {
      if (k >= M.used) {  // a character cannot match at the end
        if (i >= M.used) return 0;
        k = M.used - 1;
      }
      k = FINDLEADBACK(lead, M.text, i, k);
      if (k == NONE) return 0;
    }
    if (CHARSTART(M.text, M.used, k) == k && AMATCH(k, pat, next)) return 1;
    if (k == i) return 0;
    k = lead.n == 0 ? PREVCHAR(M.text, k) : k - 1;
  }
}

// The "@" at pat[j], tried at offset i: the rest of the pattern at the end of its run, then one
// character less, down to none.
int STAR(uint32_t i, const char* pat, int j) {
  const int e = j + 1;
  const int next = e + PATSIZE(pat, e);
  if (pat[e] == '?') {  // its run always reaches the end of the line
    const uint32_t from = M.FAILFROM[j];
    if (from != NONE && i >= from) return 0;
    if (BACKTRACK(i, from == NONE ? M.used : PREVCHAR(M.text, from), pat, next)) return 1;
    M.FAILFROM[j] = i;
    return 0;
  }
  if (M.ROW[j] < 0) {
    M.ROW[j] = M.nrows++;
    FAILBITS.resize(M.nrows * M.rowwords);
    std::memset(&FAILBITS[M.ROW[j] * M.rowwords], 0, M.rowwords * sizeof(uint64_t));
  }
  const int row = M.ROW[j];
  uint32_t k = i;
  while (!FAILED(row, k) && MATCH_CHAR(k, pat, e)) {
  }
  // k is the end of the run, or the first offset of it that is known to fail.
  uint32_t top = k;
  if (FAILED(row, k)) {
    if (k == i) return 0;
    top = PREVCHAR(M.text, k);
  }
  if (BACKTRACK(i, top, pat, next)) return 1;
  MARKFAILED(row, i, top);
  return 0;
}

// Matches the rest of the pattern from the element at pat[j] at offset i.
int AMATCH(uint32_t i, const char* pat, int j) {
  if (pat[j] == '<') {
    if (i != 0) return 0;
    j++;
  }
  for (;;) {
    switch (pat[j]) {
      case 0: MATCHEND = i; return 1;
      case '>':
        if (i != M.used) return 0;
        MATCHEND = i;
        return 1;
      case '@': return STAR(i, pat, j);
    }
    if (!MATCH_CHAR(i, pat, j)) return 0;
    j += PATSIZE(pat, j);
  }
}

// The last code found whole, kept to skip the check while one pattern runs over many lines.
struct CHECKED {
  char code[NPATMAX];
  int len;  // with its 0 byte; 0 before the first check
  int stars[NPATMAX];  // offsets of its "@" elements
  int nstars;
};
CHECKED LASTCODE;

// Is the code whole within its buffer, each element known and each "@" followed by a
// one-character element?
bool CHECKCODE(const char* pat) {
  LASTCODE.len = 0;
  LASTCODE.nstars = 0;
  for (int j = 0; j < NPATMAX;) {
    const char code = pat[j];
    if (code == 0) {
      std::memcpy(LASTCODE.code, pat, j + 1);
      LASTCODE.len = j + 1;
      return true;
    }
    if (j + 1 >= NPATMAX) return false;
    if (code == '@') {
      const char e = pat[j + 1];
      if (e != 'c' && e != '?' && e != '[' && e != '!') return false;
      LASTCODE.stars[LASTCODE.nstars++] = j++;
      continue;
    }
    const int size = PATSIZE(pat, j);
    if (size < 0 || j + size >= NPATMAX) return false;
    if (code == '[' || code == '!') {  // every member whole within the class
      int m = j + 2;
      while (m < j + size) m += CODECHARLEN(static_cast<unsigned char>(pat[m]));
      if (m != j + size) return false;
    }
    j += size;
  }
  return false;
}

// Sets up the state of one call. A code that is not whole matches nothing.
bool PREPARE(const LINE* lp, const char* pat) {
  if ((LASTCODE.len == 0 || std::memcmp(pat, LASTCODE.code, LASTCODE.len) != 0) && !CHECKCODE(pat))
    return false;
  M.text = reinterpret_cast<const unsigned char*>(lp->text);
  M.used = lp->used;
  M.exact = SEARCH.exact != 0;
  M.nrows = 0;
  M.rowwords = M.used / 64 + 1;
  for (int k = 0; k < LASTCODE.nstars; k++) {
    M.FAILFROM[LASTCODE.stars[k]] = NONE;
    M.ROW[LASTCODE.stars[k]] = -1;
  }
  M.lead = LEADOF(pat, 0);
  return true;
}

void FOUND(LINE* lp, uint32_t s) {
  MATCHP = lp;
  MATCHO = s;
  MATCHLEN = MATCHEND - s;
}

// The first character start from s on (s itself when it starts a character) where the pattern
// can start.
uint32_t SKIP(uint32_t s) {
  const uint32_t st = CHARSTART(M.text, M.used, s);
  if (st != s) s = st + CHARLEN(M.text + st, M.used - st);
  if (M.lead.n == 0) return s;
  for (;; s++) {  // a byte inside a character starts nothing
    s = FINDLEAD(M.lead, M.text, s, M.used);
    if (s == M.used || CHARSTART(M.text, M.used, s) == s) return s;
  }
}

}  // namespace

int MATCHLINE(LINE* lp, unsigned i, const char* pat) {
  if (!PREPARE(lp, pat)) return 0;
  uint32_t s = 0;
  if (pat[0] == '<') {
    if (i != 0 || !AMATCH(0, pat, 0)) return 0;
  } else {
    if (i > M.used) return 0;
    for (s = SKIP(i); !AMATCH(s, pat, 0); s = SKIP(s + CHARLEN(M.text + s, M.used - s)))
      if (s >= M.used) return 0;
  }
  FOUND(lp, s);
  return !(MATCHLEN == 0 && s == M.used && lp->nextp == nullptr);
}

int REV_MATCHLINE(LINE* lp, int64_t n, const char* pat) {
  if (n < 0 || !PREPARE(lp, pat)) return 0;
  uint32_t s = n > M.used ? M.used : CHARSTART(M.text, M.used, static_cast<uint32_t>(n));
  if (pat[0] == '<') {
    if (!AMATCH(0, pat, 0)) return 0;
    s = 0;
  } else {
    while (!AMATCH(s, pat, 0)) {
      if (s == 0) return 0;
      s = PREVCHAR(M.text, s);
    }
  }
  FOUND(lp, s);
  return 1;
}
