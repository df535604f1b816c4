// The matcher against the slow reference on generated patterns and lines (fixed seed).
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kel/search/magic.h"
#include "tests/kel/magic_line.h"
#include "tests/kel/magic_reference.h"

namespace {

// Joins 0 to `most` parts, both ends included. The limit counts parts, not bytes, and a part
// listed twice is drawn twice as often.
std::string Pick(std::mt19937& rng, const std::vector<std::string>& parts, int most) {
  std::string s;
  for (int n = std::uniform_int_distribution<int>(0, most)(rng); n > 0; n--)
    s += parts[std::uniform_int_distribution<size_t>(0, parts.size() - 1)(rng)];
  return s;
}

// The lone bytes \xc3 and \xa9 may land side by side and form a valid "é", or stay apart as
// invalid bytes, so both readings get generated.
const std::vector<std::string> PATTERN_PARTS = {
    "a", "a", "b", "A", "B", "?", "*", "*", "@", "@", "<", ">", "%", "$", "[", "[", "]", "]",
    "~", "-", "\\", "\\t", "0", "9", "z", "Z", "y", "M", "\xc3\xa9", "\xe2\x82\xac", "\xc3", "\xa9", "\xff"};
const std::vector<std::string> TEXT_PARTS = {
    "a", "a", "b", "A", "B", "-", "\t", " ", "0", "z", "Z", "Y", "m", "@", "]", "\\",
    "\xc3\xa9", "\xe2\x82\xac", "\xc3", "\xa9", "\xff"};

std::string Show(const std::string& s) {
  std::string out;
  // Read as unsigned char, because a byte such as 0xC3 may be negative as a plain char and would
  // then print with more than two hex digits.
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

// The matcher's result and globals against the reference's.
void Expect(int ret, const magicref::Result& want, const std::string& what) {
  EXPECT_EQ(ret, want.ret) << what;
  // Position and length are compared only for a match. The matcher has already run by now, as it
  // is called in the argument list.
  if (want.found) {
    EXPECT_EQ(MATCHO, want.o) << what;
    EXPECT_EQ(MATCHLEN, want.len) << what;
  }
}

TEST(MagicAgree, GeneratedCasesMatchTheReference) {
  std::mt19937 rng(20240611);
  int compared = 0;
  for (int n = 0; n < 1500; n++) {
    const std::string pattern = Pick(rng, PATTERN_PARTS, 8);
    const std::string text = Pick(rng, TEXT_PARTS, 12);
    const magicref::Pattern ref = magicref::Parse(pattern);
    // Both sides must also agree on which patterns are refused, the empty one included.
    ASSERT_EQ(MAKEPAT(pattern.c_str(), RE_PAT) != 0, ref.ok) << Show(pattern);
    if (!ref.ok) continue;
    const uint32_t used = static_cast<uint32_t>(text.size());
    // Includes the line's end and one past it. The modulus is used + 1, so an empty text does not
    // divide by zero.
    const uint32_t starts[] = {0, used, used / 2, used + 1, static_cast<uint32_t>(rng() % (used + 1))};
    for (int exact = 0; exact < 2; exact++) {
      // Set after compiling: one compiled pattern serves both values.
      SEARCH.exact = static_cast<int16_t>(exact);
      magicref::Matcher m(ref, text, exact);
      for (uint32_t start : starts) {
        const std::string what = Show(pattern) + " on " + Show(text) + " at " + std::to_string(start);
        for (bool last : {false, true}) {
          TestLine l(text, last);
          // An empty result means the reference gives no answer, and the case is skipped
          // uncounted.
          if (const auto want = m.Forward(start, last)) {
            Expect(MATCHLINE(&l.line, start, RE_PAT), *want, what + " forward");
            compared++;
          }
        }
        TestLine l(text);
        if (const auto want = m.Backward(start)) Expect(REV_MATCHLINE(&l.line, start, RE_PAT), *want, what + " backward");
      }
    }
  }
  // Only forward comparisons count, at most 2 * 5 * 2 = 20 for a pattern, so more than 100
  // patterns must compile.
  EXPECT_GT(compared, 2000);  // the generator must keep producing patterns that compile
}

}  // namespace
