// The pattern compiler: the code it writes, what it refuses, and that it stays in its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kel/search/magic.h"
#include "kel/search/magic_char.h"
#include "tests/kel/magic_line.h"

namespace {

TEST(MagicCompile, WritesTheCodeOfEachElement) {
  struct Case {
    const char* arg;
    std::string code;
  } cases[] = {
      {"a", "ca"},
      {"?", "?"},
      {"*", "@?"},
      {"?@", "@?"},
      {"a@", "@ca"},
      {"x[ab]@y", std::string("cx@[\x02" "abcy")},
      {"<ab>", "<cacb>"},
      {"%ab$", "<cacb>"},
      {"<", "<"},
      {"$", ">"},
      {"a%b$c", "cac%cbc$cc"},
      {"a<>b", "cac<c>cb"},
      {"@a", "c@ca"},
      {"\\t\\f\\@\\*\\\\", "c\tc\fc@c*c\\"},
      {"a\\", "cac\\"},
      {"[a-c]", "[\x03" "abc"},
      {"[~0-3]", "!\x04" "0123"},
      {"[a-c-e]", "[\x05" "abcde"},
      {"[z-a]", "[\x03z-a"},
      {"[a-]", "[\x02" "a-"},
      {"[-a]", "[\x02-a"},
      {"[a-a]", "[\x03" "a-a"},
      {"[.-z]", "[\x03.-z"},
      {"[\\t-z]", "[\x07\tuvwxyz"},  // the range starts from the 't' as written
      {"[\\]\\\\]", "[\x02]\\"},
      {"[]", std::string("[\0", 2)},
      {"[~]", std::string("!\0", 2)},
      {"[a~]", "[\x02" "a~"},
      {"\xc3\xa9", "c\xc3\xa9"},
      {"\xe2\x82\xac@", "@c\xe2\x82\xac"},
      {"\xff", "c\xff\xff"},             // an invalid byte is marked as one
      {"\xc3x", "c\xff\xc3" "cx"},       // a lead byte without its follower
      {"[\xc3\\\xa9\xc3\xa9]", "[\x06\xff\xc3\xff\xa9\xc3\xa9"},  // members stay apart
  };
  for (const Case& c : cases) {
    char pat[NPATMAX];
    std::memset(pat, 0x55, sizeof pat);
    EXPECT_EQ(MAKEPAT(c.arg, pat), static_cast<int>(std::strlen(c.arg))) << c.arg;
    EXPECT_EQ(PATERROR, PATERR_NONE) << c.arg;
    // A class of no members has a 0 count byte, so compare the known length.
    EXPECT_EQ(std::string(pat, c.code.size()), c.code) << c.arg;
    EXPECT_EQ(pat[c.code.size()], 0) << c.arg;
  }
}

TEST(MagicCompile, RefusesBadPatternsAndSaysWhy) {
  struct Case {
    std::string arg;
    PATERR why;
  } cases[] = {
      {"", PATERR_EMPTY},
      {"[abc", PATERR_CLASS},
      {"a[", PATERR_CLASS},
      {"[\\]", PATERR_CLASS},
      {"a@@", PATERR_REPEAT},
      {"<@", PATERR_REPEAT},
      {"%@", PATERR_REPEAT},
      {"*@", PATERR_REPEAT},
      {"[ab]@@", PATERR_REPEAT},
      {std::string(128, 'a'), PATERR_LONG},   // 256 bytes of code and no room for the 0
      {"[" + std::string(300, 'a') + "]", PATERR_LONG},
      {"[a-zA-Z0-9][a-zA-Z0-9][a-zA-Z0-9][a-zA-Z0-9]", PATERR_LONG},
  };
  for (const Case& c : cases) {
    char pat[NPATMAX];
    EXPECT_EQ(MAKEPAT(c.arg.c_str(), pat), 0) << c.arg;
    EXPECT_EQ(PATERROR, c.why) << c.arg;
    EXPECT_STRNE(PATERROR_TEXT(PATERROR), "") << c.arg;
  }
}

TEST(MagicCompile, FillsTheBufferExactlyAtItsLimit) {
  char pat[NPATMAX];
  const std::string fits = std::string(127, 'a');                 // 254 bytes and the 0
  const std::string starred = std::string(126, 'a') + "b@";      // 255 bytes and the 0
  EXPECT_EQ(MAKEPAT(fits.c_str(), pat), 127);
  EXPECT_EQ(MAKEPAT(starred.c_str(), pat), 128);
  EXPECT_EQ(std::string(pat + 252, 4), std::string("@cb\0", 4));
}

// The "@" moves the element before it up by one byte; at the end of a full buffer that byte
// has nowhere to go.
TEST(MagicCompile, NothingIsWrittenPastTheBuffer) {
  const std::string args[] = {
      std::string(127, 'a') + "b@",
      std::string(128, 'a') + "@",
      std::string(200, 'a') + "@b@c@",
      std::string(125, 'a') + "[xyz]@",
      std::string(127, 'a') + "?@",
      std::string(126, 'a') + "\xff@",
      "[" + std::string(253, 'a') + "]@",
      "<" + std::string(130, 'a') + "@?@[a]@",
  };
  for (const std::string& arg : args) {
    // Exactly the buffer's size on the heap, so that the sanitizer sees a stray byte too.
    auto pat = std::make_unique<char[]>(NPATMAX);
    struct {
      char pat[NPATMAX];
      char guard[64];
    } guarded;
    std::memset(guarded.guard, 0x55, sizeof guarded.guard);
    EXPECT_EQ(MAKEPAT(arg.c_str(), pat.get()), 0) << arg.size();
    EXPECT_EQ(PATERROR, PATERR_LONG) << arg.size();
    EXPECT_EQ(MAKEPAT(arg.c_str(), guarded.pat), 0);
    for (char g : guarded.guard) ASSERT_EQ(g, 0x55) << arg.size();
  }
}

TEST(MagicCompile, AFailedPatternMatchesNothing) {
  const std::string bad[] = {"", "[abc", "a@@", std::string(256, '?')};
  TestLine lines[] = {TestLine(""), TestLine("abc", false), TestLine(std::string(300, 'a'))};
  for (const std::string& arg : bad) {
    ASSERT_EQ(MAKEPAT("abc", RE_PAT), 3);  // something that would match
    ASSERT_EQ(MAKEPAT(arg.c_str(), RE_PAT), 0);
    for (TestLine& l : lines) {
      EXPECT_EQ(MATCHLINE(&l.line, 0, RE_PAT), 0) << arg << " / " << l.text;
      EXPECT_EQ(REV_MATCHLINE(&l.line, l.line.used, RE_PAT), 0) << arg << " / " << l.text;
    }
  }
}

TEST(MagicCompile, ElementSizes) {
  char pat[NPATMAX];
  ASSERT_GT(MAKEPAT("<a\xe2\x82\xac\xff?[xy]*>", pat), 0);
  const int sizes[] = {1, 2, 4, 3, 1, 4, 1, 1, 1};
  int j = 0;
  for (int size : sizes) {
    EXPECT_EQ(PATSIZE(pat, j), size) << j;
    j += size;
  }
  EXPECT_EQ(pat[j], 0);
  EXPECT_EQ(PATSIZE("x", 0), -1);
}

}  // namespace
