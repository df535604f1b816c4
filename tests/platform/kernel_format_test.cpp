// The printf subset of wsprintf and format.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/kernel/kernel.h"

namespace {

// Formats the compiler would refuse to let through.
std::string unchecked(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  return s;
}

TEST(Format, TheEditorsFormats) {
  const char* none = nullptr;
  // In the rows below, %hd keeps 16 bits: 70000 - 65536 is 4464. A sign counts into the width, so
  // -42 in %05d is "-0042", and '-' overrules '0'. Widths and precisions of %s count characters,
  // not bytes: "äö" has four bytes but still gets two blanks in %-4s. At an unknown conversion
  // such as %f the rest of the format is copied as it stands, since the size of its argument is
  // not known and later ones could not be found.
  struct Case {
    std::string got, want;
  } cases[] = {
      {format("%02u-%02u-%02u %u:%02u%cm", 3u, 4u, 21u, 5u, 7u, 'p'), "03-04-21 5:07pm"},
      {format("%lu", 4294967295ul), "4294967295"},
      {format("%s-%d", "Untitled", 3), "Untitled-3"},
      {format("%d.%02ld", 3, 5L), "3.05"},
      {format("%ld", LONG_MIN), "-9223372036854775808"},
      {format("%d", INT_MIN), "-2147483648"},
      {format("%hd", 70000), "4464"},
      {unchecked("%5d|%-5d|%05d|%-05d", 42, 42, -42, 7), "   42|42   |-0042|7    "},
      {format("%.3d|%5.3u", 7, 7u), "007|  007"},
      {format("%x %X %#x %lx", 255u, 255u, 255u, 0x1234abcdul), "ff FF 0xff 1234abcd"},
      {format("%-6s|%6s|", "ab", "ab"), "ab    |    ab|"},
      {format("%-4s|%.2s", "äö", "äöü"), "äö  |äö"},
      {unchecked("%s", none), "(null)"},
      {format("100%% %c%c", 'o', 'k'), "100% ok"},
      {format("%3c|", 'x'), "  x|"},
      {unchecked("%s %f %s", "a", 1.5, "b"), "a %f %s"},
      {unchecked("end %"), "end %"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Wsprintf, WritesAtMostItsLimitAndNeverHalfACharacter) {
  // Twice the limit, so that a write past the limit stays inside the buffer and shows up as a
  // wrong length.
  char buf[2 * WSPRINTF_MAX] = {};
  EXPECT_EQ(wsprintf(buf, "%s: %d", "Line", 12), 8);
  EXPECT_STREQ(buf, "Line: 12");

  std::string ascii(3000, 'a');
  // The limit includes the closing zero, so at most WSPRINTF_MAX - 1 bytes of text fit, and the
  // return value counts what was written, not what was asked for.
  EXPECT_EQ(wsprintf(buf, "%s", ascii.c_str()), int(WSPRINTF_MAX - 1));
  EXPECT_EQ(std::strlen(buf), WSPRINTF_MAX - 1);

  std::string cut = std::string(WSPRINTF_MAX - 2, 'a') + "ä";  // "ä" would end past the limit
  // "ä" takes two bytes in UTF-8 and only one is left after WSPRINTF_MAX - 2 letters. The
  // character is dropped whole and the result ends one byte below the limit.
  EXPECT_EQ(wsprintf(buf, "%s", cut.c_str()), int(WSPRINTF_MAX - 2));
  EXPECT_EQ(std::string(buf), std::string(WSPRINTF_MAX - 2, 'a'));
}

}  // namespace
