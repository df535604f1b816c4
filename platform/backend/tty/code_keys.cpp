/*
 * Maps the numeric codes of key reports to key events. key_for_code() tries the fixed control
 * codes, the keypad table and the F13 range before it treats a code as a character and asks
 * key_for_char() for the key. That order matters: the keypad and F13 codes lie inside the range
 * that the later check rejects.
 */
#include "platform/backend/tty/code_keys.h"

#include "platform/backend/keys.h"
#include "platform/consts.h"

namespace platform::tty {

namespace {

// A ch of 0 marks a key that types nothing, such as the keypad's arrows.
struct KeypadKey {
  uint32_t code;
  unsigned vk;
  char32_t ch;
};

// kitty's codes for the keypad, in order from KP_0.
constexpr KeypadKey kKeypad[] = {
    {57399, VK_NUMPAD0, U'0'},     {57400, VK_NUMPAD0 + 1, U'1'}, {57401, VK_NUMPAD0 + 2, U'2'},
    {57402, VK_NUMPAD0 + 3, U'3'}, {57403, VK_NUMPAD0 + 4, U'4'}, {57404, VK_NUMPAD0 + 5, U'5'},
    {57405, VK_NUMPAD0 + 6, U'6'}, {57406, VK_NUMPAD0 + 7, U'7'}, {57407, VK_NUMPAD0 + 8, U'8'},
    {57408, VK_NUMPAD0 + 9, U'9'}, {57409, VK_DECIMAL, U'.'},     {57410, VK_DIVIDE, U'/'},
    {57411, VK_MULTIPLY, U'*'},    {57412, VK_SUBTRACT, U'-'},    {57413, VK_ADD, U'+'},
    {57414, VK_RETURN, 0},         {57415, VK_OEM_PLUS, U'='},    {57416, VK_SEPARATOR, U','},
    {57417, VK_LEFT, 0},           {57418, VK_RIGHT, 0},          {57419, VK_UP, 0},
    {57420, VK_DOWN, 0},           {57421, VK_PRIOR, 0},          {57422, VK_NEXT, 0},
    {57423, VK_HOME, 0},           {57424, VK_END, 0},            {57425, VK_INSERT, 0},
    {57426, VK_DELETE, 0},
};

constexpr uint32_t kF13 = 57376;  // kitty's F13 … F35 follow on

}  // namespace

// Looks up the key of c, then searches printable ASCII for the character on the same key with
// Shift: ',' is on VK_OEM_COMMA, and so is '<'.
char32_t shifted(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  const KeyEvent base = key_for_char(c);
  if (base.vk == 0 || (base.mods & MOD_SHIFT)) return c;
  for (char32_t s = 0x21; s < 0x7F; ++s) {
    const KeyEvent k = key_for_char(s);
    if (k.vk == base.vk && (k.mods & MOD_SHIFT)) return s;
  }
  return c;
}

bool key_for_code(uint32_t code, uint8_t mods, KeyEvent& out) {
  // Reset first, so out is overwritten even when the result is false.
  out = KeyEvent{};
  out.mods = mods;
  const bool text = !(mods & MOD_CTRL);
  switch (code) {
    case 9: out.vk = VK_TAB; return true;
    case 13: out.vk = VK_RETURN; return true;
    case 27: out.vk = VK_ESCAPE; return true;
    case 8:
    case 127: out.vk = VK_BACK; return true;
    default: break;
  }
  for (const KeypadKey& k : kKeypad)
    if (k.code == code) {
      out.vk = k.vk;
      out.ch = text ? k.ch : 0;
      return true;
    }
  // Twelve codes, F13 to F24: 57376 gives VK_F1 + 12 and 57387 gives VK_F1 + 23. Later ones fall
  // into the rejected range.
  if (code >= kF13 && code < kF13 + 12) {
    out.vk = VK_F1 + 12 + (code - kF13);
    return true;
  }
  if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xD800 && code < 0xF900) ||
      code > 0x10FFFF)
    return false;  // controls, surrogates (no character), kitty's other private-use codes (modifier and media keys)
  const auto c = static_cast<char32_t>(code);
  const KeyEvent base = key_for_char(c);
  out.vk = base.vk;
  // A character such as '!' implies Shift even when the report's modifiers lack it.
  out.mods |= base.mods;
  // Code 'a' with Shift types 'A', while '!' with Shift is already the shifted character and
  // stays.
  if (text) out.ch = (mods & MOD_SHIFT) && !(base.mods & MOD_SHIFT) ? shifted(c) : c;
  return true;
}

}  // namespace platform::tty
