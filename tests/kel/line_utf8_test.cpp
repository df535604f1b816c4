// Characters of UTF-8 text: stepping both ways agrees, word characters, cells.
#include <random>

#include "model_fixture.h"

namespace model_test {
namespace {

std::vector<uint32_t> FORWARD_STARTS(const std::string& s) {
  std::vector<uint32_t> v;
  auto n = static_cast<uint32_t>(s.size());
  for (uint32_t o = 0; o < n; o = UTF8_NEXT(s.data(), n, o)) v.push_back(o);
  return v;
}

std::vector<uint32_t> BACKWARD_STARTS(const std::string& s) {
  std::vector<uint32_t> v;
  auto n = static_cast<uint32_t>(s.size());
  for (uint32_t o = n; o > 0;) {
    o = UTF8_PREV(s.data(), n, o);
    v.insert(v.begin(), o);
  }
  return v;
}

TEST(Utf8, CharactersAreValidSequencesOrSingleBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> starts;
  };
  const Case cases[] = {
      {"aé€😀", {0, 1, 3, 6}},
      {"\xC3\xA9\xA9", {0, 2}},                  // a stray continuation byte
      {"\xF0\x9F\x98\x80\x80", {0, 4}},          // the same after four bytes
      {"\xE2\x82", {0, 1}},                      // a cut sequence: two bytes of their own
      {"\xC0\x80", {0, 1}},                      // overlong
      {"\xED\xA0\x80", {0, 1, 2}},               // a surrogate
      {"\xF4\x90\x80\x80", {0, 1, 2, 3}},        // beyond U+10FFFF
      {"\x80\x80\xC3", {0, 1, 2}},
      {std::string("a\0b", 3), {0, 1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FORWARD_STARTS(c.text), c.starts) << c.text;
    EXPECT_EQ(BACKWARD_STARTS(c.text), c.starts) << c.text;
  }
}

TEST(Utf8, SteppingBackAgreesWithSteppingForwardOnAnyBytes) {
  std::mt19937 rng(3);
  const unsigned char pieces[] = {'a', 0x80, 0xBF, 0xC3, 0xA9, 0xE2, 0x82, 0xAC,
                                  0xF0, 0x9F, 0x98, 0xED, 0xA0, 0xFF, 0xC0};
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    for (int i = rng() % 12; i >= 0; --i) s += static_cast<char>(pieces[rng() % sizeof pieces]);
    ASSERT_EQ(BACKWARD_STARTS(s), FORWARD_STARTS(s));
  }
}

TEST(Utf8, WordCharacters) {
  struct Case {
    const char* text;
    int word;
  };
  const Case cases[] = {
      {"a", 1}, {"Z", 1}, {"7", 1}, {"\x7F", 1}, {"_", 0}, {".", 0}, {" ", 0},
      {"\t", 0}, {"é", 1}, {"Ж", 1}, {"字", 1}, {"٣", 1}, {"\xCC\x81", 1},  // a combining mark
      {"—", 0}, {"\xE9", 0},  // a Latin-1 byte is invalid here
      {"", 0},                // the end of the line
  };
  for (const Case& c : cases) {
    LINE lp{0, 0, nullptr, nullptr, 0, static_cast<uint32_t>(std::strlen(c.text)),
            const_cast<char*>(c.text)};
    EXPECT_EQ(ISWORDCHAR(&lp, 0), c.word) << c.text;
  }
}

TEST(Utf8, Cells) {
  EXPECT_EQ(UTF8_CELLS(U'a'), 1);
  EXPECT_EQ(UTF8_CELLS(U'字'), 2);
  EXPECT_EQ(UTF8_CELLS(0x301), 0);  // joins the cell before
  EXPECT_EQ(UTF8_CELLS(1), 1);      // controls are drawn as a stand-in
  EXPECT_EQ(UTF8_CELLS(0x85), 1);
  EXPECT_EQ(UTF8_CELLS(INVALIDCHAR), 1);
}

TEST(Utf8, TheTailThatFits) {
  const struct {
    const char* text;
    int cells;
    const char* want;
  } cases[] = {
      {"/a/b/name.c", 11, "/a/b/name.c"},   // fits as it is
      {"/a/b/name.c", 7, "…name.c"},        // the ellipsis takes a cell
      {"/ab/字.c", 5, "…字.c"},             // a wide character takes two
      {"/ab/字.c", 4, "….c"},               // and is not split
      {"x/e\xcc\x81.c", 3, "….c"},         // a mark goes with its base
      {"/a/\xff.c", 4, "…\xff.c"},         // an invalid byte is one cell
  };
  for (const auto& c : cases) EXPECT_EQ(UTF8_TAIL(c.text, c.cells), c.want) << c.text << " in " << c.cells;
}

}  // namespace
}  // namespace model_test
