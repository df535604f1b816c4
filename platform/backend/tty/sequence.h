// Escape sequences read from the terminal, turned into a generic record before anyone looks at
// what they mean: introducer, private prefix, parameters with their sub-parameters, final byte.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace platform::tty {

struct Sequence {
  static constexpr int kParams = 8, kSubs = 4;
  char intro = 0;   // '[' for CSI, 'O' for SS3
  char prefix = 0;  // a private marker '<' '=' '>' '?' before the parameters, or 0
  char intermediate = 0;  // a byte 0x20…0x2F before the final one, or 0
  char final = 0;
  int count = 0;    // parameters given (an empty one counts)
  std::array<std::array<int, kSubs>, kParams> params{};  // -1 where a value was left out

  // Parameter i (sub-parameter j), or def when left out.
  int param(int i, int def = -1, int j = 0) const {
    if (i >= count) return def;
    const int v = params[static_cast<size_t>(i)][static_cast<size_t>(j)];
    return v < 0 ? def : v;
  }
};

// TooLong: no final byte within any sane length; the caller drops the parameter bytes that
// still follow.
enum class Scan { Complete, Incomplete, Invalid, TooLong };

// Reads the sequence at the start of `in`, which starts with ESC [ or ESC O. On Complete and on
// Invalid, `used` is the number of bytes it takes (Invalid: the bytes to drop).
Scan scan_sequence(std::string_view in, Sequence& out, size_t& used);

}  // namespace platform::tty
