// The matcher on single lines: where matches start and end, forward and backward.
#include <gtest/gtest.h>

#include <string>

#include "kel/search/magic.h"
#include "tests/kel/magic_line.h"

namespace {

enum Dir { FWD, REV };
enum Line { LAST, MORE };  // the buffer's last line, or a line with another after it

struct Case {
  const char* pattern;
  std::string text;
  int exact;
  int64_t start;  // i of MATCHLINE, n of REV_MATCHLINE
  Dir dir;
  Line line;
  int ret;  // the result; when not 0, MATCHO and MATCHLEN as well
  uint32_t o, len;
};

const Case CASES[] = {
    // The tag lookup's pattern, with a tab written as it is and as "\t".
    {"<foo[\t ]", "foo bar", 0, 0, FWD, MORE, 1, 0, 4},
    {"<foo[\\t ]", "foo\tx", 0, 0, FWD, MORE, 1, 0, 4},
    {"<foo[\t ]", "foobar", 0, 0, FWD, MORE, 0, 0, 0},
    {"<foo[\t ]", " foo bar", 0, 0, FWD, MORE, 0, 0, 0},
    {"<foo[\\t ]@>", "foo", 0, 0, FWD, MORE, 1, 0, 3},
    {"<foo[\\t ]@>", "foo   ", 0, 0, FWD, MORE, 1, 0, 6},
    {"<foo[\\t ]@>", "foo\t", 0, 0, FWD, MORE, 1, 0, 4},
    {"<foo[\\t ]@>", "foo x", 0, 0, FWD, MORE, 0, 0, 0},
    // Greedy repetition, given back one character at a time.
    {"a*b", "xaxxbxb", 0, 0, FWD, MORE, 1, 1, 6},
    {"a*", "baaa", 0, 0, FWD, MORE, 1, 1, 3},
    {"a@ab", "aaab", 0, 0, FWD, MORE, 1, 0, 4},
    {"*>", "abc", 0, 0, FWD, MORE, 1, 0, 3},
    {"x@", "abc", 0, 0, FWD, MORE, 1, 0, 0},
    {"[a-z]@", "123abc", 0, 0, FWD, MORE, 1, 0, 0},
    {"3[a-z]@4", "123abc456", 0, 0, FWD, MORE, 1, 2, 5},
    {"?[0-9]@?", "a123", 0, 0, FWD, MORE, 1, 0, 4},
    // Classes.
    {"[~0-9]", "123a4", 0, 0, FWD, MORE, 1, 3, 1},
    {"[a-]", "x-", 0, 0, FWD, MORE, 1, 1, 1},
    {"[a-]", "xa", 0, 0, FWD, MORE, 1, 1, 1},
    {"[\\t-z]", "\t", 0, 0, FWD, MORE, 1, 0, 1},
    {"[\\t-z]", "u", 0, 0, FWD, MORE, 1, 0, 1},
    {"[\\t-z]", "t", 0, 0, FWD, MORE, 0, 0, 0},
    {"[a-c-e]", "xd", 0, 0, FWD, MORE, 1, 1, 1},
    {"[z-a]", "b", 0, 0, FWD, MORE, 0, 0, 0},
    {"[z-a]", "b-", 0, 0, FWD, MORE, 1, 1, 1},
    {"[\\]]", "a]", 0, 0, FWD, MORE, 1, 1, 1},
    {"[]a", "a", 0, 0, FWD, MORE, 0, 0, 0},
    {"[~]", "\xc3\xa9", 0, 0, FWD, MORE, 1, 0, 2},
    // Case: A-Z fold when exact is 0, nothing else does.
    {"[A-C]", "b", 0, 0, FWD, MORE, 1, 0, 1},
    {"[A-C]", "b", 1, 0, FWD, MORE, 0, 0, 0},
    {"ABC", "xabc", 0, 0, FWD, MORE, 1, 1, 3},
    {"ABC", "xabc", 1, 0, FWD, MORE, 0, 0, 0},
    {"abc", "ABC", 0, 0, FWD, MORE, 1, 0, 3},
    {"[~a]", "A", 0, 0, FWD, MORE, 0, 0, 0},
    {"\xc3\xa9", "\xc3\x89", 0, 0, FWD, MORE, 0, 0, 0},
    // The ends of the line, and an empty match at the end of the buffer.
    {"$", "abc", 0, 0, FWD, MORE, 1, 3, 0},
    {"$", "abc", 0, 0, FWD, LAST, 0, 0, 0},
    {"$", "abc", 0, 3, FWD, LAST, 0, 0, 0},
    {"$", "", 0, 0, FWD, MORE, 1, 0, 0},
    {">", "abc", 0, 1, FWD, MORE, 1, 3, 0},
    {"x@", "", 0, 0, FWD, LAST, 0, 0, 0},
    {"a@", "ba", 0, 1, FWD, LAST, 1, 1, 1},
    {"<>", "", 0, 0, FWD, MORE, 1, 0, 0},
    {"<>", "x", 0, 0, FWD, MORE, 0, 0, 0},
    {"<a", "aaa", 0, 1, FWD, MORE, 0, 0, 0},
    {"%abc", "abcd", 0, 0, FWD, MORE, 1, 0, 3},
    {"a%b", "xa%b", 0, 0, FWD, MORE, 1, 1, 3},
    {"@a", "x@a", 0, 0, FWD, MORE, 1, 1, 2},
    {"a$b", "a$b", 0, 0, FWD, MORE, 1, 0, 3},
    {"a\\", "ba\\", 0, 0, FWD, MORE, 1, 1, 2},
    {"\\*", "a*b", 0, 0, FWD, MORE, 1, 1, 1},
    {"abc", "abcabc", 0, 1, FWD, MORE, 1, 3, 3},
    {"abc", "abc", 0, 4, FWD, MORE, 0, 0, 0},
    // Backward.
    {"ab", "ababab", 0, 3, REV, LAST, 1, 2, 2},
    {"ab", "ababab", 0, 100, REV, LAST, 1, 4, 2},
    {"ab", "ababab", 0, -1, REV, LAST, 0, 0, 0},
    {"ab", "ababab", 0, 0, REV, LAST, 1, 0, 2},
    {"b", "ababab", 0, 0, REV, LAST, 0, 0, 0},
    {"<a", "aaa", 0, 2, REV, LAST, 1, 0, 1},
    {"$", "abc", 0, 3, REV, LAST, 1, 3, 0},
    {"x@", "abc", 0, 1, REV, LAST, 1, 1, 0},
    {"a*", "abab", 0, 4, REV, LAST, 1, 2, 2},
    // UTF-8: a character is one whole sequence; an invalid byte is one of its own.
    {"?", "\xc3\xa9", 0, 0, FWD, MORE, 1, 0, 2},
    {"??", "\xc3\xa9", 0, 0, FWD, MORE, 0, 0, 0},
    {"?", "\xff", 0, 0, FWD, MORE, 1, 0, 1},
    {"??", "\xc3\xa9\xa9", 0, 0, FWD, MORE, 1, 0, 3},
    {"\xc3", "\xc3\xa9", 0, 0, FWD, MORE, 0, 0, 0},
    {"\xc3", "\xc3x", 0, 0, FWD, MORE, 1, 0, 1},
    {"\xa9", "\xc3\xa9\xa9", 0, 0, FWD, MORE, 1, 2, 1},
    {"[\xc3\xa9x]", "a\xc3\xa9", 0, 0, FWD, MORE, 1, 1, 2},
    {"[~\xc3\xa9]", "\xc3\xa9x", 0, 0, FWD, MORE, 1, 2, 1},
    {"[\xc3\\\xa9]", "\xc3\xa9", 0, 0, FWD, MORE, 0, 0, 0},
    {"[\xc3\\\xa9]@", "\xc3\xa9\xc3", 0, 2, FWD, MORE, 1, 2, 1},
    {"\xe2\x82\xac*\xe2\x82\xac", "x\xe2\x82\xac" "ab\xe2\x82\xac" "c", 0, 0, FWD, MORE, 1, 1, 8},
    {"?", "\xc3\xa9" "a", 0, 1, FWD, MORE, 1, 2, 1},         // from inside a character: the next
    {"?", "\xc3\xa9", 0, 1, FWD, MORE, 0, 0, 0},
    {"?", "\xc3\xa9" "a", 0, 1, REV, LAST, 1, 0, 2},         // backward: the one that holds it
    {"?", "a\xf0\x9f\x98\x80", 0, 4, REV, LAST, 1, 1, 4},
    {"a?", "a\xf0\x9f\x98\x80", 0, 0, FWD, MORE, 1, 0, 5},
    {"?@", "\xe2\x82", 0, 0, FWD, MORE, 1, 0, 2},             // a cut sequence: two bytes
    {"??", "\xe2\x82", 0, 0, FWD, MORE, 1, 0, 2},
    {"\xed\xa0\x80", "\xed\xa0\x80", 0, 0, FWD, MORE, 1, 0, 3},  // a surrogate: three bytes
    {"?", "\xed\xa0\x80", 0, 1, FWD, MORE, 1, 1, 1},
};

class MagicMatch : public ::testing::TestWithParam<Case> {};

TEST_P(MagicMatch, FindsWhereTheTableSays) {
  const Case& c = GetParam();
  SEARCH.exact = static_cast<int16_t>(c.exact);
  ASSERT_GT(MAKEPAT(c.pattern, RE_PAT), 0);
  TestLine l(c.text, c.line == LAST);
  const int ret = c.dir == FWD ? MATCHLINE(&l.line, static_cast<unsigned>(c.start), RE_PAT)
                               : REV_MATCHLINE(&l.line, c.start, RE_PAT);
  EXPECT_EQ(ret != 0, c.ret != 0);
  if (c.ret != 0) {
    EXPECT_EQ(MATCHP, &l.line);
    EXPECT_EQ(MATCHO, c.o);
    EXPECT_EQ(MATCHLEN, c.len);
    EXPECT_EQ(MATCHEND, c.o + c.len);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MagicMatch, ::testing::ValuesIn(CASES));

// Case-blind matching folds every letter from A to Z and nothing beside them, found by the fast
// scans (a long line before the match) and by the matcher alike, forward and backward.
TEST(MagicMatchCase, EveryLetterFoldsBothWays) {
  for (char lower = 'a'; lower <= 'z'; ++lower) {
    const char upper = static_cast<char>(lower - 'a' + 'A');
    for (const std::string& lead : {std::string("-."), std::string(70, '.')}) {
      for (const auto& [pattern, found] : {std::pair{std::string(2, lower), std::string(2, upper)},
                                           std::pair{std::string(2, upper), std::string(2, lower)},
                                           std::pair{std::string("x") + lower, std::string("X") + upper}}) {
        const std::string text = lead + found + "-";
        const uint32_t at = static_cast<uint32_t>(lead.size());
        for (int exact = 0; exact < 2; ++exact) {
          SCOPED_TRACE(pattern + " in " + text + (exact ? " exact" : ""));
          SEARCH.exact = static_cast<int16_t>(exact);
          ASSERT_GT(MAKEPAT(pattern.c_str(), RE_PAT), 0);
          TestLine l(text);
          EXPECT_EQ(MATCHLINE(&l.line, 0, RE_PAT) != 0, !exact);
          if (!exact) {
            EXPECT_EQ(MATCHO, at);
          }
          EXPECT_EQ(REV_MATCHLINE(&l.line, static_cast<int64_t>(text.size()), RE_PAT) != 0, !exact);
          if (!exact) {
            EXPECT_EQ(MATCHO, at);
          }
        }
      }
    }
  }
  // The characters next to the letters in the code table stay themselves.
  SEARCH.exact = 0;
  for (const auto& [pattern, text] : {std::pair{"`", "@"}, std::pair{"{", "["}, std::pair{"~~", "^^"}}) {
    ASSERT_GT(MAKEPAT(pattern, RE_PAT), 0);
    TestLine l(text);
    EXPECT_EQ(MATCHLINE(&l.line, 0, RE_PAT), 0) << pattern << " in " << text;
  }
}

TEST(MagicMatchEnd, AnEmptyMatchAtTheBufferEndStillSetsTheResults) {
  SEARCH.exact = 0;
  ASSERT_GT(MAKEPAT("$", RE_PAT), 0);
  TestLine l("abc");
  EXPECT_EQ(MATCHLINE(&l.line, 0, RE_PAT), 0);
  EXPECT_EQ(MATCHO, 3u);
  EXPECT_EQ(MATCHLEN, 0u);
  EXPECT_EQ(REV_MATCHLINE(&l.line, 3, RE_PAT), 1);
}

// Repetitions that would backtrack for ever without remembering what failed; the results must
// still be those of plain greedy backtracking.
TEST(MagicMatchCost, NestedRepetitionsOnALongLine) {
  const std::string a(20000, 'a');
  struct Case {
    const char* pattern;
    std::string text;
    int ret;
    uint32_t o, len;
  } cases[] = {
      {"*a*a*a*a*b", a, 0, 0, 0},
      {"*a*a*a*a*b", a + "b", 1, 0, 20001},
      {"*a*a*a*a*b", "b" + a, 0, 0, 0},
      {"a@a@a@a@b", a, 0, 0, 0},
      {"a@a@a@a@b", a + "ab", 1, 0, 20002},
      {"[a]@a[a]@a[ab]@a[~b]@c", a, 0, 0, 0},
      {"x*a*a*a*b", "x" + a + "b" + a, 1, 0, 20002},
      {"*a*a[~b]@b", a + "b", 1, 0, 20001},
  };
  SEARCH.exact = 1;
  for (const auto& c : cases) {
    ASSERT_GT(MAKEPAT(c.pattern, RE_PAT), 0);
    TestLine l(c.text, false);
    EXPECT_EQ(MATCHLINE(&l.line, 0, RE_PAT), c.ret) << c.pattern;
    if (c.ret) {
      EXPECT_EQ(MATCHO, c.o) << c.pattern;
      EXPECT_EQ(MATCHLEN, c.len) << c.pattern;
    }
    EXPECT_EQ(REV_MATCHLINE(&l.line, l.line.used, RE_PAT), c.ret) << c.pattern;
  }
}

}  // namespace
