// UTF-8 stepping and classes, with utf8proc for validity, widths and categories.
#include "kel/core/utf8.h"

#include <utf8proc.h>

#include <cstring>

uint32_t UTF8_DECODE(const char* s, uint32_t n, uint32_t o, char32_t* c) {
  auto b = static_cast<unsigned char>(s[o]);
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  utf8proc_int32_t cp = 0;
  uint32_t left = n - o < 4 ? n - o : 4;
  utf8proc_ssize_t len =
      utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(s + o), left, &cp);
  if (len <= 0) {
    *c = INVALIDCHAR;
    return 1;
  }
  *c = static_cast<char32_t>(cp);
  return static_cast<uint32_t>(len);
}

uint32_t UTF8_NEXT(const char* s, uint32_t n, uint32_t o) {
  char32_t c;
  return o + UTF8_DECODE(s, n, o, &c);
}

uint32_t UTF8_PREV(const char* s, uint32_t n, uint32_t o) {
  // The character before o is a valid sequence ending exactly at o that starts on a lead byte
  // within four bytes, or else the single byte before o. This agrees with forward stepping,
  // since a lead byte always starts a character.
  for (uint32_t len = 2; len <= 4 && len <= o; ++len) {
    auto b = static_cast<unsigned char>(s[o - len + 1]);
    if ((b & 0xC0) != 0x80) break;  // not a continuation byte: no longer sequence
    char32_t c;
    if ((static_cast<unsigned char>(s[o - len]) & 0xC0) == 0xC0 &&
        UTF8_DECODE(s, n, o - len, &c) == len && c != INVALIDCHAR)
      return o - len;
  }
  return o - 1;
}

int UTF8_CELLS(char32_t c) {
  if (c == INVALIDCHAR || c < 0x20 || (c >= 0x7F && c < 0xA0)) return 1;
  int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
  if (w == 0) {
    auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    bool mark = cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME ||
                cat == UTF8PROC_CATEGORY_MC;
    return mark ? 0 : 1;
  }
  return w;
}

int STEP_FORWARD(LINE*& lp, uint32_t& o) {
  if (o < lp->used) {
    o = UTF8_NEXT(lp->text, lp->used, o);
    return 1;
  }
  if (!lp->nextp) return 0;
  lp = lp->nextp;
  o = 0;
  return 2;
}

std::string UTF8_TAIL(const std::string& t, int cells) {
  const uint32_t n = static_cast<uint32_t>(t.size());
  int used = 0;
  for (uint32_t o = 0; o < n;) {
    char32_t c;
    o += UTF8_DECODE(t.data(), n, o, &c);
    used += UTF8_CELLS(c);
  }
  if (used <= cells) return t;
  uint32_t from = n;
  for (used = 1; from > 0;) {
    uint32_t before = UTF8_PREV(t.data(), n, from);
    char32_t c;
    UTF8_DECODE(t.data(), n, before, &c);
    if (used + UTF8_CELLS(c) > cells) break;
    used += UTF8_CELLS(c);
    from = before;
  }
  // A mark whose base was cut goes with it.
  for (char32_t c; from < n && (UTF8_DECODE(t.data(), n, from, &c), UTF8_CELLS(c) == 0);)
    from = UTF8_NEXT(t.data(), n, from);
  return "…" + t.substr(from);
}

int STEP_BACK(LINE*& lp, uint32_t& o) {
  if (o > 0) {
    o = UTF8_PREV(lp->text, lp->used, o);
    return 1;
  }
  if (!lp->prevp) return 0;
  lp = lp->prevp;
  o = lp->used;
  return 2;
}

int ISWORDCHAR(const LINE* lp, uint32_t o) {
  if (o >= lp->used) return 0;
  char32_t c;
  UTF8_DECODE(lp->text, lp->used, o, &c);
  if (c < 0x80) return c >= 33 && c <= 127 && !std::strchr(DELIMITERS, static_cast<int>(c));
  if (c == INVALIDCHAR) return 0;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC: case UTF8PROC_CATEGORY_ME: case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
      return 1;
    default:
      return 0;
  }
}
