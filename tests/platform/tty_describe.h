// Events written as short text, so that decoder tests read as tables.
#pragma once
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/keys.h"
#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/input.h"

namespace tty_test {

// "Ctrl+Shift+Left", "A 'a'", "Gray * '*'", "press left 2,3", "paste <text>", "resize 80x25".
inline std::string describe(const platform::InputEvent& ev) {
  using platform::InputEvent;
  using platform::MouseAction;
  switch (ev.kind) {
    case InputEvent::Kind::Key: {
      std::string s = platform::key_name(ev.key);
      // Keys without a name fall back to raw numbers, so an accented letter typed with Alt reads
      // "vk0/4".
      if (s.empty()) s = "vk" + std::to_string(ev.key.vk) + "/" + std::to_string(ev.key.mods);
      // A key that types nothing has a zero character and gets no quoted part, which keeps "Alt+X
      // 'x'" distinct from a bare "Ctrl+A".
      if (ev.key.ch) {
        s += " '";
        platform::tty::append_utf8(s, ev.key.ch);
        s += "'";
      }
      if (ev.key.repeat) s += " repeat";
      return s;
    }
    case InputEvent::Kind::Mouse: {
      // Both tables are indexed by the enum's numeric value, so their order must follow the
      // declarations of the action and button enums.
      static const char* kActions[] = {"press", "release", "move", "wheelup", "wheeldown"};
      static const char* kButtons[] = {"none", "left", "middle", "right"};
      const auto& m = ev.mouse;
      std::string s = kActions[static_cast<int>(m.action)];
      // A wheel turn has no button worth showing, so it reads "wheelup 2,2" and not "wheelup none
      // 2,2".
      if (m.action != MouseAction::WheelUp && m.action != MouseAction::WheelDown)
        s += std::string(" ") + kButtons[static_cast<int>(m.button)];
      s += " " + std::to_string(m.x) + "," + std::to_string(m.y);
      if (m.mods & platform::MOD_SHIFT) s += " shift";
      if (m.mods & platform::MOD_ALT) s += " alt";
      if (m.mods & platform::MOD_CTRL) s += " ctrl";
      return s;
    }
    case InputEvent::Kind::Paste: return "paste " + ev.text;
    case InputEvent::Kind::Resize:
      return "resize " + std::to_string(ev.width) + "x" + std::to_string(ev.height);
    case InputEvent::Kind::Hangup: return "hangup";
  }
  return "?";
}

// Feeds the pieces one after another, taking the events each allows, then lets the Esc delay
// pass and takes the rest.
inline std::vector<std::string> decode(const std::vector<std::string>& pieces) {
  platform::tty::Decoder d;
  std::vector<std::string> out;
  platform::InputEvent ev;
  for (const std::string& p : pieces) {
    // With false the decoder may hold back an unfinished sequence for the next piece; the loop
    // after the last piece passes true to force it out.
    d.feed(p);
    while (d.next(ev, false)) out.push_back(describe(ev));
  }
  while (d.next(ev, true)) out.push_back(describe(ev));
  return out;
}

inline std::string printable_bytes(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    // The byte must be unsigned: as a signed char, 0xc3 would be negative, pass the test below
    // 0x20 and index the digits out of range. UTF-8 bytes go through unchanged, while 0x0a becomes
    // a backslash, "x0a".
    if (c == 0x1b) out += "\\e";
    else if (c < 0x20 || c == 0x7f) out += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
    else out += static_cast<char>(c);
  }
  return out;
}

}  // namespace tty_test
