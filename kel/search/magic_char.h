// Characters as the pattern matcher sees them, in the text and in the compiled code.
#pragma once
#include <cstddef>
#include <cstdint>

inline bool ISCONT(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the character at p, of which avail bytes may be read: a whole valid UTF-8
// sequence, else 1, since an invalid byte is a character of its own. Stops at a NUL, so a
// pattern text may pass a large avail.
inline uint32_t CHARLEN(const unsigned char* p, size_t avail) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  uint32_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;  // overlong
    if (b == 0xED) hi = 0x9F;  // surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;  // overlong
    if (b == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 1;
  }
  if (avail < n || p[1] < lo || p[1] > hi) return 1;
  for (uint32_t k = 2; k < n; k++)
    if (!ISCONT(p[k])) return 1;
  return n;
}

// The start of the character that holds byte i of a text of used bytes (i itself when i is a
// character's first byte or lies at or past the end).
inline uint32_t CHARSTART(const unsigned char* text, uint32_t used, uint32_t i) {
  if (i >= used || !ISCONT(text[i])) return i;
  uint32_t q = i;
  while (q > 0 && i - q < 3 && ISCONT(text[q])) q--;
  if (!ISCONT(text[q]) && q + CHARLEN(text + q, used - q) > i) return q;
  return i;
}

// The start of the character before the one at p (0 < p; p starts a character).
inline uint32_t PREVCHAR(const unsigned char* text, uint32_t p) {
  uint32_t q = p - 1;
  while (q > 0 && p - q < 4 && ISCONT(text[q])) q--;
  if (!ISCONT(text[q]) && CHARLEN(text + q, p - q) == p - q) return q;
  return p - 1;
}

// In the code a character is stored as its bytes, except that an invalid byte b is stored as
// CODE_RAWBYTE b, so that the members of a class stay apart.
constexpr unsigned char CODE_RAWBYTE = 0xFF;

// Length in the code of the character whose first code byte is b.
inline int CODECHARLEN(unsigned char b) {
  if (b < 0x80) return 1;
  if (b == CODE_RAWBYTE) return 2;
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  return 2;
}

// Size of the element at pat[j], or -1 when pat[j] is not an element's code.
inline int PATSIZE(const char* pat, int j) {
  switch (pat[j]) {
    case '[':
    case '!': return static_cast<unsigned char>(pat[j + 1]) + 2;
    case '<':
    case '>':
    case '?':
    case '@': return 1;
    case 'c': return 1 + CODECHARLEN(static_cast<unsigned char>(pat[j + 1]));
  }
  return -1;
}
