// The terminal input decoder on random bytes, fed in random pieces with random pauses: every
// event it gives is one the window system can take, and what it holds stays bounded. Input: a
// byte that sets the piece size, then the bytes; a piece that starts with an odd byte is
// followed by a pause (the Esc delay passing).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/backend/tty/input.h"

namespace {

constexpr size_t kPasteLimit = 4096;
// An unfinished sequence is at most this long, and a paste holds back a few bytes of its end
// mark besides what it keeps.
constexpr size_t kHeldLimit = kPasteLimit + 128;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "decoder: %s\n", what);
  std::abort();
}

bool Scalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void Valid(const platform::InputEvent& ev) {
  using Kind = platform::InputEvent::Kind;
  switch (ev.kind) {
    case Kind::Key:
      Check(ev.key.vk <= 0xFF, "virtual key out of range");
      Check((ev.key.mods & ~7u) == 0, "unknown modifier bits");
      Check(Scalar(ev.key.ch), "a key types no character");
      Check(!ev.key.release, "a release reported");
      break;
    case Kind::Mouse:
      Check(ev.mouse.x >= 0 && ev.mouse.y >= 0, "mouse outside the screen");
      Check(static_cast<int>(ev.mouse.action) <= static_cast<int>(platform::MouseAction::WheelDown), "mouse action");
      Check(static_cast<int>(ev.mouse.button) <= static_cast<int>(platform::MouseButton::Right), "mouse button");
      Check((ev.mouse.mods & ~7u) == 0, "unknown mouse modifier bits");
      break;
    case Kind::Paste:
      Check(!ev.text.empty() && ev.text.size() <= kPasteLimit, "paste size");
      Check(ev.text.find('\r') == std::string::npos, "a pasted CR not made a line end");
      break;
    default: Check(false, "an event the decoder never makes");
  }
}

void Drain(platform::tty::Decoder& d, bool idle) {
  platform::InputEvent ev;
  for (int n = 0; d.next(ev, idle); ++n) {
    Valid(ev);
    Check(n < 1 << 20, "events without end");
  }
  Check(d.held() <= kHeldLimit, "held input grows without bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = 1 + data[0] % 64;
  std::string_view in(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::tty::Decoder d(kPasteLimit);
  while (!in.empty()) {
    const std::string_view p = in.substr(0, piece);
    in.remove_prefix(p.size());
    d.feed(p);
    Drain(d, false);
    if (static_cast<unsigned char>(p[0]) & 1) Drain(d, true);
  }
  Drain(d, true);
  Drain(d, true);  // a paste or string ended by the pause leaves nothing behind
  Check(!d.waiting() && d.held() == 0, "input held after the pause");
  return 0;
}
