/*
 * Turns the key bytes of older terminals into KeyEvents by lookup in constant tables, and lists
 * those tables back as whole sequences with their keys. The lookups take one parsed piece, a
 * control byte, a numeric code or a final letter, and a miss returns false with `out` untouched.
 * They never see a modifier parameter: mods_from_param works that out apart, for the result to be
 * added to the key found. legacy_sequences walks the same tables, so a new row shows up in its
 * list by itself.
 */
#include "platform/backend/tty/legacy_keys.h"

#include "platform/backend/keys.h"
#include "platform/consts.h"

namespace platform::tty {

namespace {

struct CodeKey {
  int code;
  unsigned vk;
};

// The codes have gaps, so the function key can't be computed from the code: 15 is F5 but 17 is F6.
// Home and End have two codes each, 1 and 7, 4 and 8.
constexpr CodeKey kTilde[] = {
    {1, VK_HOME},   {2, VK_INSERT}, {3, VK_DELETE}, {4, VK_END},    {5, VK_PRIOR},
    {6, VK_NEXT},   {7, VK_HOME},   {8, VK_END},    {11, VK_F1},    {12, VK_F1 + 1},
    {13, VK_F1 + 2}, {14, VK_F1 + 3}, {15, VK_F1 + 4}, {17, VK_F1 + 5}, {18, VK_F1 + 6},
    {19, VK_F1 + 7}, {20, VK_F1 + 8}, {21, VK_F1 + 9}, {23, VK_F1 + 10}, {24, VK_F1 + 11},
    {25, VK_F1 + 12}, {26, VK_F1 + 13}, {28, VK_F1 + 14}, {29, VK_F1 + 15}, {31, VK_F1 + 16},
    {32, VK_F1 + 17}, {33, VK_F1 + 18}, {34, VK_F1 + 19},
};

// `mods` holds what the final letter itself implies, such as Shift for 'Z'. `ch` is the character
// a keypad key types, 0 for keys that type none.
struct LetterKey {
  char final;
  unsigned vk;
  uint8_t mods;
  char32_t ch;
};

// CSI <letter>: xterm's cursor keys and F1-F4, rxvt's Shift+arrows, the back tab.
constexpr LetterKey kCsiLetters[] = {
    {'A', VK_UP, 0, 0},    {'B', VK_DOWN, 0, 0},  {'C', VK_RIGHT, 0, 0}, {'D', VK_LEFT, 0, 0},
    {'H', VK_HOME, 0, 0},  {'F', VK_END, 0, 0},   {'P', VK_F1, 0, 0},    {'Q', VK_F2, 0, 0},
    {'R', VK_F3, 0, 0},    {'S', VK_F4, 0, 0},    {'Z', VK_TAB, MOD_SHIFT, 0},
    {'a', VK_UP, MOD_SHIFT, 0}, {'b', VK_DOWN, MOD_SHIFT, 0}, {'c', VK_RIGHT, MOD_SHIFT, 0},
    {'d', VK_LEFT, MOD_SHIFT, 0},
};

// SS3 <letter>: the same keys in application cursor mode, the keypad in application keypad
// mode (its digits and point still type themselves), rxvt's Ctrl+arrows.
constexpr LetterKey kSs3Letters[] = {
    {'A', VK_UP, 0, 0},        {'B', VK_DOWN, 0, 0},       {'C', VK_RIGHT, 0, 0},
    {'D', VK_LEFT, 0, 0},      {'H', VK_HOME, 0, 0},       {'F', VK_END, 0, 0},
    {'P', VK_F1, 0, 0},        {'Q', VK_F2, 0, 0},         {'R', VK_F3, 0, 0},
    {'S', VK_F4, 0, 0},        {'M', VK_RETURN, 0, 0},     {'j', VK_MULTIPLY, 0, U'*'},
    {'k', VK_ADD, 0, U'+'},    {'m', VK_SUBTRACT, 0, U'-'}, {'o', VK_DIVIDE, 0, U'/'},
    {'l', VK_SEPARATOR, 0, U','}, {'n', VK_DECIMAL, 0, U'.'}, {'X', VK_OEM_PLUS, 0, U'='},
    {'p', VK_NUMPAD0, 0, U'0'}, {'q', VK_NUMPAD0 + 1, 0, U'1'}, {'r', VK_NUMPAD0 + 2, 0, U'2'},
    {'s', VK_NUMPAD0 + 3, 0, U'3'}, {'t', VK_NUMPAD0 + 4, 0, U'4'}, {'u', VK_NUMPAD0 + 5, 0, U'5'},
    {'v', VK_NUMPAD0 + 6, 0, U'6'}, {'w', VK_NUMPAD0 + 7, 0, U'7'}, {'x', VK_NUMPAD0 + 8, 0, U'8'},
    {'y', VK_NUMPAD0 + 9, 0, U'9'}, {'a', VK_UP, MOD_CTRL, 0},  {'b', VK_DOWN, MOD_CTRL, 0},
    {'c', VK_RIGHT, MOD_CTRL, 0}, {'d', VK_LEFT, MOD_CTRL, 0},
};

// The first match wins, so a final may stand only once in a table. The event is reset before it is
// filled, so nothing of the caller's old one survives a match.
bool find_letter(const LetterKey* begin, const LetterKey* end, char final, KeyEvent& out) {
  for (const LetterKey* k = begin; k != end; ++k)
    if (k->final == final) {
      out = KeyEvent{};
      out.vk = k->vk;
      out.mods = k->mods;
      out.ch = k->ch;
      return true;
    }
  return false;
}

KeyEvent make(unsigned vk, uint8_t mods = 0, char32_t ch = 0) {
  KeyEvent k;
  k.vk = vk;
  k.mods = mods;
  k.ch = ch;
  return k;
}

}  // namespace

uint8_t mods_from_param(int p, bool kitty) {
  if (p < 1) return 0;
  // The parameter is one more than its bits: 6 gives 5, Shift and Ctrl. Bits not tested below are
  // dropped, so kitty's Super (bit 8) leaves no trace.
  const int bits = p - 1;
  uint8_t m = 0;
  if (bits & 1) m |= MOD_SHIFT;
  if (bits & 2) m |= MOD_ALT;
  if (bits & 4) m |= MOD_CTRL;
  if (bits & (kitty ? 32 : 8)) m |= MOD_ALT;
  return m;
}

bool control_key(unsigned char b, KeyEvent& out) {
  switch (b) {
    case 0x00: out = make(VK_SPACE, MOD_CTRL); return true;
    case 0x08: out = make(VK_BACK, MOD_CTRL); return true;  // what Ctrl+BkSp sends; Ctrl+H too
    case 0x09: out = make(VK_TAB); return true;
    case 0x0D: out = make(VK_RETURN); return true;
    // ESC opens the longer sequences, so it is no key here.
    case 0x1B: return false;
    case 0x1C: out = make(VK_OEM_5, MOD_CTRL); return true;
    case 0x1D: out = make(VK_OEM_6, MOD_CTRL); return true;
    case 0x1E: out = make('6', MOD_CTRL); return true;
    case 0x1F: out = make(VK_OEM_MINUS, MOD_CTRL); return true;
    case 0x7F: out = make(VK_BACK); return true;
    default: break;
  }
  if (b >= 0x01 && b <= 0x1A) {
    out = make('A' + b - 1, MOD_CTRL);
    return true;
  }
  return false;
}

// The key comes back without modifiers, whatever final or second parameter the sequence had.
bool tilde_key(int code, KeyEvent& out) {
  for (const CodeKey& k : kTilde)
    if (k.code == code) {
      out = make(k.vk);
      return true;
    }
  return false;
}

bool csi_letter_key(char final, KeyEvent& out) {
  return find_letter(std::begin(kCsiLetters), std::end(kCsiLetters), final, out);
}

bool ss3_key(char final, KeyEvent& out) {
  return find_letter(std::begin(kSs3Letters), std::end(kSs3Letters), final, out);
}

std::vector<std::pair<std::string, KeyEvent>> legacy_sequences() {
  std::vector<std::pair<std::string, KeyEvent>> all;
  // Adds to the modifiers the table row already has, and with Ctrl takes away the character, since
  // such a chord types no text.
  auto with = [](KeyEvent k, uint8_t mods) {
    k.mods |= mods;
    if (mods & MOD_CTRL) k.ch = 0;
    return k;
  };
  // Printable bytes and ESC are refused by control_key and so stay out of the list; a listed ESC
  // would be a prefix of every sequence below. The counted string constructor keeps the NUL byte
  // of Ctrl+Space.
  for (int b = 0; b < 0x80; ++b) {
    KeyEvent k;
    if (control_key(static_cast<unsigned char>(b), k)) all.emplace_back(std::string(1, char(b)), k);
  }
  for (const CodeKey& c : kTilde) {
    const std::string code = std::to_string(c.code);
    all.emplace_back("\x1b[" + code + "~", make(c.vk));
    all.emplace_back("\x1b[" + code + "^", make(c.vk, MOD_CTRL));
    all.emplace_back("\x1b[" + code + "@", make(c.vk, MOD_CTRL | MOD_SHIFT));
    all.emplace_back("\x1b[" + code + "$", make(c.vk, MOD_SHIFT));
    // 2 to 8 are all the mixes of Shift, Alt and Ctrl; 1 would mean none. ESC [3;5~ is thus
    // Ctrl+Delete, as 5 - 1 is the Ctrl bit.
    for (int p = 2; p <= 8; ++p)
      all.emplace_back("\x1b[" + code + ";" + std::to_string(p) + "~",
                       make(c.vk, mods_from_param(p)));
  }
  for (const LetterKey& l : kCsiLetters) {
    KeyEvent k = make(l.vk, l.mods, l.ch);
    // Unmodified F1-F4 come as SS3; CSI P … S alone are not keys.
    if (l.final < 'P' || l.final > 'S') all.emplace_back(std::string("\x1b[") + l.final, k);
    // The lowercase finals and Z carry their modifier in the letter, so they get no parameter
    // form. P to S do: ESC [1;2P is Shift+F1.
    if (l.final >= 'A' && l.final <= 'Z' && l.final != 'Z')
      for (int p = 2; p <= 8; ++p)
        all.emplace_back("\x1b[1;" + std::to_string(p) + l.final, with(k, mods_from_param(p)));
  }
  for (const LetterKey& l : kSs3Letters)
    all.emplace_back(std::string("\x1bO") + l.final, make(l.vk, l.mods, l.ch));
  // F1 to F5 as the Linux console sends them, with a second bracket: ESC [[C is F3. They are in
  // neither letter table.
  for (char f = 'A'; f <= 'E'; ++f) all.emplace_back(std::string("\x1b[[") + f, make(VK_F1 + (f - 'A')));
  return all;
}

}  // namespace platform::tty
