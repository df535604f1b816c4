// Case mapping and comparison of UTF-8 text.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/kernel.h"

namespace {

// Checks in-place case mapping, character classes, comparing and copying on UTF-8 text. The
// helpers upper and lower take the string by value and map that copy through data(), so the case
// table stays as written and the mapped text must keep its byte length.
std::string upper(std::string s) {
  AnsiUpper(s.data());
  return s;
}
std::string lower(std::string s) {
  AnsiLower(s.data());
  return s;
}

TEST(AnsiCase, MapsWholeCharactersOfTheSameLength) {
  // The invalid-byte literals are split after \xff because a hex escape would take the following b
  // as one more digit.
  struct Case {
    std::string in, up, low;
  } cases[] = {
      {"abc XYZ 1;", "ABC XYZ 1;", "abc xyz 1;"},
      {"äöü ÄÖÜ é", "ÄÖÜ ÄÖÜ É", "äöü äöü é"},
      {"straße", "STRAßE", "straße"},            // ß has no capital of its own length
      {"ſ ı", "ſ ı", "ſ ı"},                    // their capitals are one byte: left alone
      {"a\xff" "b\xc3", "A\xff" "B\xc3", "a\xff" "b\xc3"},  // invalid bytes stay
      {"ωΣ", "ΩΣ", "ωσ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(upper(c.in), c.up) << c.in;
    EXPECT_EQ(lower(c.in), c.low) << c.in;
  }
}

TEST(AnsiCase, BuffersStopAtTheirLength) {
  // The ä takes two bytes, so the string has five and a length of 4 ends between them.
  std::string s = "abcä";
  AnsiUpperBuff(s.data(), 2);
  EXPECT_EQ(s, "ABcä");
  AnsiUpperBuff(s.data(), 4);  // "ä" cut in half by the length: left alone
  EXPECT_EQ(s, "ABCä");
  s = "XÄ";
  AnsiLowerBuff(s.data(), static_cast<UINT>(s.size()));
  EXPECT_EQ(s, "xä");
}

TEST(CharClass, UsesUnicodeCategories) {
  EXPECT_TRUE(IsCharLower(U'a'));
  EXPECT_TRUE(IsCharLower(U'ä'));
  EXPECT_FALSE(IsCharLower(U'A'));
  EXPECT_FALSE(IsCharLower(U'1'));
  EXPECT_TRUE(IsCharUpper(U'Ä'));
  EXPECT_FALSE(IsCharUpper(U'_'));
}

TEST(Lstr, ComparesBytesOrCharactersIgnoringCase) {
  // Plain comparison goes by bytes: "a" (0x61) comes after "B" (0x42) and gives 1, while without
  // case a comes before b and gives -1.
  struct Case {
    const char *a, *b;
    int cmp, cmpi;
  } cases[] = {
      {"a", "b", -1, -1},       {"b", "a", 1, 1},        {"abc", "abc", 0, 0},
      {"ABC", "abc", -1, 0},    {"a", "B", 1, -1},       {"abc", "ab", 1, 1},
      {"Äpfel", "äPFEL", -1, 0}, {"ä", "z", 1, 1},        {"\xff", "\xff", 0, 0},
      {"\xff", "z", 1, 1},      {"", "", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lstrcmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.cmpi) << c.a << " " << c.b;
  }
}

TEST(Lstr, CopiesAndLengths) {
  char buf[32];
  lstrcpy(buf, "Replace ");
  lstrcat(buf, "all");
  EXPECT_STREQ(buf, "Replace all");
  EXPECT_EQ(lstrlen(buf), 11);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
