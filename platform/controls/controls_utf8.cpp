// UTF-8 stepping, case folding and copying for the controls.
#include <utf8proc.h>

#include <cstring>

#include "platform/controls/controls.h"

namespace platform::ctl {

namespace {

// The length of the character at i; an invalid byte is a character of one byte.
size_t char_len(std::string_view t, size_t i) {
  utf8proc_int32_t cp = 0;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(t.data() + i),
                            static_cast<utf8proc_ssize_t>(t.size() - i), &cp);
  // An error or an empty rest counts as one byte, so stepping through damaged text still moves
  // forward.
  return n <= 0 ? 1 : static_cast<size_t>(n);
}

// Bytes of the form 10xxxxxx follow the first byte of a longer character.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// Moves forward whenever i is inside the text, which the loops over characters rely on to end.
size_t next_char(std::string_view t, size_t i) {
  if (i >= t.size()) return t.size();
  return i + char_len(t, i);
}

size_t prev_char(std::string_view t, size_t i) {
  if (i == 0) return 0;
  i = std::min(i, t.size());
  // Back over up to three continuation bytes, then check that they made one character.
  size_t j = i - 1;
  for (int k = 0; k < 3 && j > 0 && continuation(static_cast<unsigned char>(t[j])); ++k) --j;
  // For "é" (C3 A9) at 2, j goes back to 0 and one step from there lands on 2, so 0 is right. For
  // "a" followed by a lone A9, the step from 0 lands on 1, so the stray byte counts as a character
  // by itself.
  return next_char(t, j) == i ? j : i - 1;
}

// Walks from the start of the text, so the cost grows with i.
size_t char_start(std::string_view t, size_t i) {
  if (i >= t.size()) return t.size();
  size_t p = 0;
  for (size_t n; (n = next_char(t, p)) <= i; p = n)
    if (n == p) break;
  return p;
}

// For "aé", 3 bytes long, a limit of 2 gives 1: half of the "é" is never kept.
size_t fit_bytes(std::string_view t, size_t n) {
  if (n >= t.size()) return t.size();
  size_t p = 0;
  for (size_t q; (q = next_char(t, p)) <= n && q > p; p = q) {
  }
  return p;
}

char32_t char_at(std::string_view t, size_t i) {
  if (i >= t.size()) return 0;
  utf8proc_int32_t cp = 0;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(t.data() + i),
                            static_cast<utf8proc_ssize_t>(t.size() - i), &cp);
  // An invalid byte reads as the replacement character, which keeps it apart from the 0 given past
  // the end.
  return n <= 0 ? U'\uFFFD' : static_cast<char32_t>(cp);
}

int cells(std::string_view t) { return text_width(t); }

char32_t fold_char(char32_t c) {
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

std::string fold(std::string_view t) {
  std::string out(t);
  AnsiLowerBuff(out.data(), static_cast<UINT>(out.size()));
  return out;
}

// One to four bytes; a value that is no valid code point gives an empty string.
std::string encode(char32_t c) {
  utf8proc_uint8_t buf[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
  return std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
}

int copy_out(std::string_view text, char* buf, size_t n) {
  if (!buf || n == 0) return 0;
  // One byte of the buffer is kept for the terminator, which the returned length does not count. A
  // buffer of 1 byte gets just the terminator.
  size_t len = fit_bytes(text, n - 1);
  std::memcpy(buf, text.data(), len);
  buf[len] = 0;
  return static_cast<int>(len);
}

}  // namespace platform::ctl
