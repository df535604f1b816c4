#include "platform/backend/tty/sequence.h"

namespace platform::tty {

namespace {
// No sequence the terminal sends us is this long without its final byte.
constexpr size_t kMaxLength = 64;
}  // namespace

// The introducer ESC [ or ESC O has not been checked beyond its two bytes.
Scan scan_sequence(std::string_view in, Sequence& out, size_t& used) {
  out = Sequence{};
  out.intro = in[1];
  for (auto& p : out.params) p.fill(-1);
  size_t i = 2;
  if (i < in.size() && in[i] >= '<' && in[i] <= '?' && out.intro == '[') out.prefix = in[i++];
  int sub = 0;
  auto finish = [&](size_t end, char final) {
    out.final = final;
    used = end;
    if (out.count > Sequence::kParams) out.count = Sequence::kParams;
    return Scan::Complete;
  };
  for (; i < in.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (b >= '0' && b <= '9' && !out.intermediate) {
      if (out.count == 0) out.count = 1;
      if (out.count <= Sequence::kParams && sub < Sequence::kSubs) {
        int& v = out.params[static_cast<size_t>(out.count - 1)][static_cast<size_t>(sub)];
        if (v < 0) v = 0;
        if (v < 100000000) v = v * 10 + (b - '0');
      }
    } else if ((b == ';' || b == ':') && !out.intermediate) {
      if (out.count == 0) out.count = 1;
      if (b == ';') {
        ++out.count;
        sub = 0;
      } else {
        ++sub;
      }
    } else if (b >= 0x40 && b <= 0x7E) {
      return finish(i + 1, static_cast<char>(b));
    } else if (b == '$' && out.intro == '[' && out.prefix == 0) {
      return finish(i + 1, '$');  // rxvt ends its Shift+key sequences with '$'
    } else if (b >= 0x20 && b < 0x30) {
      out.intermediate = static_cast<char>(b);
    } else {
      // A control byte or ESC: the sequence is broken. Drop it up to here and let the byte be
      // read again on its own.
      used = i;
      return Scan::Invalid;
    }
  }
  if (in.size() > kMaxLength) {
    used = in.size();
    return Scan::TooLong;
  }
  return Scan::Incomplete;
}

}  // namespace platform::tty
