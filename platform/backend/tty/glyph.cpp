/*
 * Converts between UTF-8 and characters and settles what the terminal shows for each.
 * printable_text() joins the pieces: decode_utf8() takes a character off the front, visible()
 * substitutes what must not appear and append_utf8() writes the result. Categories and widths
 * beyond ASCII come from utf8proc.
 */
#include "platform/backend/tty/glyph.h"

#include <utf8proc.h>

namespace platform::tty {

char32_t printable(char32_t c) {
  // The control pictures follow the order of the controls, so ESC (0x1B) becomes U+241B.
  if (c < 0x20) return 0x2400 + c;
  if (c == 0x7F) return 0x2421;
  if ((c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return 0xFFFD;
  return c;
}

namespace {

// True for the three Unicode mark categories: nonspacing, spacing and enclosing.
bool is_mark(char32_t c) {
  if (c > 0x10FFFF) return false;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool is_combining(char32_t c) {
  return is_mark(c) || c == 0x200D;  // zero width joiner, which glues emoji sequences
}

int columns(char32_t c) {
  if (c < 0x7F) return c >= 0x20 ? 1 : 0;
  // One column, matching the U+FFFD that printable() puts in place of such a value.
  if (c > 0x10FFFF) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
}

// Does not check c, so surrogates would be encoded too; printable_text() passes it only characters
// that went through visible(). U+20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

size_t decode_utf8(std::string_view s, char32_t& c) {
  if (s.empty()) return 0;
  const auto b0 = static_cast<unsigned char>(s[0]);
  c = 0xFFFD;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  size_t len;
  char32_t min;
  // C0 and C1 are left out because they could only start overlong forms of ASCII; bytes above F4
  // would exceed U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, min = 0x80, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, min = 0x800, c = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, min = 0x10000, c = b0 & 0x07;
  } else {
    return 1;
  }
  for (size_t i = 1; i < len; ++i) {
    // Reached only while the bytes so far fit, so 0 means that more input could still complete the
    // character.
    if (i >= s.size()) {
      c = 0xFFFD;
      return 0;
    }
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) {
      c = 0xFFFD;
      // Consumes just the first byte, so the one that broke the sequence is read again as a
      // possible start.
      return 1;
    }
    c = (c << 6) | (b & 0x3F);
  }
  // `min` rejects overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
    c = 0xFFFD;
    return 1;
  }
  return len;
}

namespace {

// Characters without width that are no marks (bidirectional controls, zero-width spaces and
// joiners, the byte order mark) reorder or hide what a name shows: a stand-in, as on the screen.
char32_t visible(char32_t c) {
  // Goes first, so that controls already have their pictures when the width is tested.
  c = printable(c);
  if (c < 0x80 || c == 0xFFFD || columns(c) != 0 || is_mark(c)) return c;
  return 0xFFFD;
}

}  // namespace

std::string printable_text(std::string_view utf8, size_t max_chars) {
  std::string out;
  // Counts decoded characters, neither bytes nor columns, so wide characters can take more columns
  // than max_chars.
  for (size_t n = 0; !utf8.empty() && n < max_chars; ++n) {
    char32_t c;
    size_t len = decode_utf8(utf8, c);
    if (len == 0) len = utf8.size();  // cut short: one stand-in for the rest
    append_utf8(out, visible(c));
    utf8.remove_prefix(len);
  }
  return out;
}

}  // namespace platform::tty
