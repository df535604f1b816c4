// The printf subset of the editor's messages, formatted without a fixed buffer.
#include <algorithm>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

// Expands a printf-style format into a growing string, which the fixed-buffer calls then cut to
// WSPRINTF_MAX. vformat parses each conversion into a Spec, takes its argument from the va_list
// and sends it through put_number or pad. Arguments are consumed strictly in format order, so
// their types must agree with the conversions.
struct Spec {
  bool left = false, zero = false, alt = false;
  size_t width = 0;
  bool has_precision = false;
  size_t precision = 0;
  char size = 0;  // 'l', 'h' or none
};

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the bytes that start a character, so a two-byte "é" counts once and padded columns line
// up.
size_t utf8_chars(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += !continuation(c);
  return n;
}

// The bytes of the first max characters of s.
std::string_view first_chars(std::string_view s, size_t max) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Cuts where character max + 1 starts, never inside one: two characters of "aéb" are three
    // bytes.
    if (!continuation(static_cast<unsigned char>(s[i])) && chars++ == max) return s.substr(0, i);
  }
  return s;
}

// A width or precision; absurd ones are capped rather than allocated.
size_t read_count(const char*& p) {
  // The cap applies after each digit, so n * 10 cannot overflow however long the digit run:
  // "99999" yields 65536.
  size_t n = 0;
  while (*p >= '0' && *p <= '9') n = std::min<size_t>(n * 10 + static_cast<size_t>(*p++ - '0'), 1 << 16);
  return n;
}

// body_width is passed separately because for %s it counts characters, while body.size() counts
// bytes.
void pad(std::string& out, std::string_view body, size_t body_width, const Spec& spec) {
  size_t fill = spec.width > body_width ? spec.width - body_width : 0;
  if (!spec.left) out.append(fill, ' ');
  out += body;
  if (spec.left) out.append(fill, ' ');
}

void put_number(std::string& out, unsigned long long magnitude, bool negative, unsigned base,
                bool upper, const Spec& spec) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string num;
  // Runs at least once so that zero still yields a digit; digits emerge lowest first and are
  // inserted at the front.
  do {
    num.insert(num.begin(), digits[magnitude % base]);
    magnitude /= base;
  } while (magnitude);
  if (spec.has_precision && num.size() < spec.precision)
    num.insert(0, spec.precision - num.size(), '0');
  std::string prefix = negative ? "-" : "";
  if (spec.alt && base == 16 && num != "0") prefix += upper ? "0X" : "0x";
  // Zeros go between the sign and the digits: %05d of -42 gives "-0042". A precision or left
  // alignment turns this off, and pad fills with blanks instead.
  if (spec.zero && !spec.left && !spec.has_precision && spec.width > prefix.size() + num.size())
    num.insert(0, spec.width - prefix.size() - num.size(), '0');
  std::string body = prefix + num;
  pad(out, body, body.size(), spec);
}

}  // namespace

std::string vformat(const char* fmt, va_list ap) {
  std::string out;
  if (!fmt) return out;
  for (const char* p = fmt; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char* start = p++;
    Spec spec;
    // Leading zeros are consumed here as flags, so "%02u" has the zero flag and width 2.
    for (;; ++p) {
      if (*p == '-') spec.left = true;
      else if (*p == '0') spec.zero = true;
      else if (*p == '#') spec.alt = true;
      else break;
    }
    spec.width = read_count(p);
    if (*p == '.') {
      spec.has_precision = true;
      spec.precision = read_count(++p);
    }
    if (*p == 'l' || *p == 'h') spec.size = *p++;
    switch (*p) {
      case '%': out += '%'; break;
      case 'd':
      case 'i': {
        // Variadic calls promote short to int, so 'h' must read an int and then narrow it.
        long long v = spec.size == 'l' ? va_arg(ap, long)
                      : spec.size == 'h' ? static_cast<short>(va_arg(ap, int))
                                         : va_arg(ap, int);
        // Negating in unsigned arithmetic keeps the most negative value from overflowing.
        unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                       : static_cast<unsigned long long>(v);
        put_number(out, mag, v < 0, 10, false, spec);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned long long v = spec.size == 'l' ? va_arg(ap, unsigned long)
                               : spec.size == 'h'
                                   ? static_cast<unsigned short>(va_arg(ap, unsigned))
                                   : va_arg(ap, unsigned);
        put_number(out, v, false, *p == 'u' ? 10 : 16, *p == 'X', spec);
        break;
      }
      case 'c': {
        char c = static_cast<char>(va_arg(ap, int));
        pad(out, std::string_view(&c, 1), 1, spec);
        break;
      }
      case 's': {
        const char* s = va_arg(ap, const char*);
        std::string_view text = s ? s : "(null)";
        // A bare "." reads as precision 0 and prints no text.
        if (spec.has_precision) text = first_chars(text, spec.precision);
        pad(out, text, utf8_chars(text), spec);
        break;
      }
      default:
        // Unknown: its argument cannot be taken safely, so the rest stands as written.
        out += start;
        return out;
    }
  }
  return out;
}

std::string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  return s;
}

int wvsprintf(char* out, const char* fmt, va_list ap) {
  if (!out) return 0;
  std::string s = vformat(fmt, ap);
  // Leaves room for the terminator. If the first dropped byte continues a character, the cut moves
  // back to that character's start, so the result stays valid UTF-8 when the text was.
  size_t n = std::min(s.size(), WSPRINTF_MAX - 1);
  while (n < s.size() && n > 0 && continuation(static_cast<unsigned char>(s[n]))) --n;
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

int wsprintf(char* out, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintf(out, fmt, ap);
  va_end(ap);
  return n;
}
