// The scans for a match's first bytes, against a byte-by-byte search, over every length, start
// and position of the bytes sought, so that each block size and its overlapping last block is
// crossed.
#include <gtest/gtest.h>

#include <string>

#include "kel/search/magic_scan.h"

namespace {

uint32_t Naive(const LEAD& l, const std::string& t, uint32_t s) {
  for (uint32_t p = s; p + l.n <= t.size(); p++)
    if (FITS(l, reinterpret_cast<const unsigned char*>(t.data()) + p, 0) &&
        (l.n == 1 || FITS(l, reinterpret_cast<const unsigned char*>(t.data()) + p, 1)))
      return p;
  return static_cast<uint32_t>(t.size());
}

uint32_t NaiveBack(const LEAD& l, const std::string& t, uint32_t lo, uint32_t hi) {
  for (uint32_t p = hi + 1; p-- > lo;)
    if (FITS(l, reinterpret_cast<const unsigned char*>(t.data()) + p, 0)) return p;
  return UINT32_MAX;
}

TEST(MagicScan, FindsWhatAByteByByteSearchFinds) {
  const LEAD leads[] = {
      {1, {0, 0}, {'x', 0}},         // one byte exactly
      {1, {0x20, 0}, {'x', 0}},      // a letter in either case
      {2, {0, 0}, {'x', 'y'}},       // two bytes
      {2, {0x20, 0x20}, {'x', 'y'}},
      {2, {0x20, 0}, {'x', '_'}},
  };
  // Texts of each length with the sought bytes, or their other case, at one place, and a
  // near-miss elsewhere.
  for (const LEAD& l : leads) {
    for (uint32_t len = 0; len <= 40; len++) {
      for (uint32_t at = 0; at <= len; at++) {
        for (const char* put : {"xy", "XY", "Xy", "x_", "X_", "xq"}) {
          std::string t(len, 'y');
          for (uint32_t k = 0; k < 2 && at + k < len; k++) t[at + k] = put[k];
          if (len > 3) t[len / 3] = "X8\xf8"[len % 3];  // 'x' with one other bit changed
          const auto* u = reinterpret_cast<const unsigned char*>(t.data());
          for (uint32_t s = 0; s <= len; s++) {
            ASSERT_EQ(FINDLEAD(l, u, s, len), Naive(l, t, s)) << t << " from " << s;
            if (s < len) {
              ASSERT_EQ(FINDLEADBACK(l, u, s, len - 1), NaiveBack(l, t, s, len - 1)) << t << " back to " << s;
            }
          }
        }
      }
    }
  }
}

}  // namespace
