// Case mapping and comparison of UTF-8 text.
#include <utf8proc.h>

#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

// Maps each character of s[0..n) in place; a mapping that would change the byte length, and
// any invalid byte, is left alone.
void map_case(char* s, size_t n, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  auto* p = reinterpret_cast<utf8proc_uint8_t*>(s);
  size_t i = 0;
  while (i < n) {
    utf8proc_int32_t c = 0;
    utf8proc_ssize_t len = utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(n - i), &c);
    if (len <= 0) {
      ++i;
      continue;
    }
    utf8proc_uint8_t enc[4];
    utf8proc_int32_t mapped = map(c);
    if (mapped != c && utf8proc_encode_char(mapped, enc) == len) std::memcpy(p + i, enc, len);
    i += static_cast<size_t>(len);
  }
}

// The next character of s, lower-cased; an invalid byte sorts after every character.
int32_t next_folded(const char*& s) {
  auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s);
  utf8proc_int32_t c = 0;
  utf8proc_ssize_t len = utf8proc_iterate(p, -1, &c);
  if (len <= 0) {
    ++s;
    return 0x110000 + *p;
  }
  s += len;
  return utf8proc_tolower(c);
}

}  // namespace

void AnsiUpper(char* s) {
  if (s) map_case(s, std::strlen(s), utf8proc_toupper);
}
void AnsiLower(char* s) {
  if (s) map_case(s, std::strlen(s), utf8proc_tolower);
}
void AnsiUpperBuff(char* s, UINT n) {
  if (s) map_case(s, n, utf8proc_toupper);
}
void AnsiLowerBuff(char* s, UINT n) {
  if (s) map_case(s, n, utf8proc_tolower);
}

BOOL IsCharLower(char32_t c) { return utf8proc_islower(static_cast<utf8proc_int32_t>(c)) != 0; }
BOOL IsCharUpper(char32_t c) { return utf8proc_isupper(static_cast<utf8proc_int32_t>(c)) != 0; }

int lstrcmp(const char* a, const char* b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  return (r > 0) - (r < 0);
}

int lstrcmpi(const char* a, const char* b) {
  a = a ? a : "";
  b = b ? b : "";
  while (*a && *b) {
    int32_t ca = next_folded(a), cb = next_folded(b);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return (*a != '\0') - (*b != '\0');
}

int lstrlen(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

char* lstrcpy(char* d, const char* s) { return std::strcpy(d, s ? s : ""); }

char* lstrcat(char* d, const char* s) { return std::strcat(d, s ? s : ""); }
