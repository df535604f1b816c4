/*
 * Translates between characters, key events and the key names of the editor's key table. Two
 * constant tables carry the knowledge: kPunct holds the digit, space and punctuation keys, kNamed
 * the keys known by a word. key_for_char() goes from a character to its key, and parse_key_name()
 * builds on it for names of one character, so both follow the same layout. key_name() reads the
 * same tables in the other direction, from key to name. Nothing is kept between calls.
 */
#include "platform/backend/keys.h"

#include "platform/consts.h"
#include "platform/backend/headless.h"

namespace platform {

namespace {

// A key that types two characters has two rows, as ';' and ':' both sit on VK_OEM_1.
struct Punct {
  char c;
  unsigned vk;
  bool shift;
};

// The US layout's punctuation keys.
constexpr Punct kPunct[] = {
    {' ', VK_SPACE, false},  {'0', '0', false},       {')', '0', true},
    {'1', '1', false},       {'!', '1', true},        {'2', '2', false},
    {'@', '2', true},        {'3', '3', false},       {'#', '3', true},
    {'4', '4', false},       {'$', '4', true},        {'5', '5', false},
    {'%', '5', true},        {'6', '6', false},       {'^', '6', true},
    {'7', '7', false},       {'&', '7', true},        {'8', '8', false},
    {'*', '8', true},        {'9', '9', false},       {'(', '9', true},
    {';', VK_OEM_1, false},  {':', VK_OEM_1, true},   {'=', VK_OEM_PLUS, false},
    {'+', VK_OEM_PLUS, true}, {',', VK_OEM_COMMA, false}, {'<', VK_OEM_COMMA, true},
    {'-', VK_OEM_MINUS, false}, {'_', VK_OEM_MINUS, true}, {'.', VK_OEM_PERIOD, false},
    {'>', VK_OEM_PERIOD, true}, {'/', VK_OEM_2, false}, {'?', VK_OEM_2, true},
    {'`', VK_OEM_3, false},  {'~', VK_OEM_3, true},   {'[', VK_OEM_4, false},
    {'{', VK_OEM_4, true},   {'\\', VK_OEM_5, false}, {'|', VK_OEM_5, true},
    {']', VK_OEM_6, false},  {'}', VK_OEM_6, true},   {'\'', VK_OEM_7, false},
    {'"', VK_OEM_7, true},
};

struct Named {
  const char* name;
  unsigned vk;
};

// key_name() writes these spellings and parse_key_name() matches them exactly, case included, so a
// changed spelling changes both directions.
constexpr Named kNamed[] = {
    {"BkSp", VK_BACK},     {"Tab", VK_TAB},        {"Enter", VK_RETURN},  {"Esc", VK_ESCAPE},
    {"Space", VK_SPACE},   {"PgUp", VK_PRIOR},     {"PgDn", VK_NEXT},     {"End", VK_END},
    {"Home", VK_HOME},     {"Left", VK_LEFT},      {"Up", VK_UP},         {"Right", VK_RIGHT},
    {"Down", VK_DOWN},     {"Ins", VK_INSERT},     {"Del", VK_DELETE},    {"Gray *", VK_MULTIPLY},
    {"Gray +", VK_ADD},    {"Gray -", VK_SUBTRACT}, {"Gray /", VK_DIVIDE},
};

}  // namespace

KeyEvent key_for_char(char32_t c) {
  KeyEvent k;
  k.ch = c;
  if (c >= 'a' && c <= 'z') {
    // The virtual key of a letter is its capital: 'c' gives 'A' + 2, which is 'C'.
    k.vk = 'A' + (c - 'a');
  } else if (c >= 'A' && c <= 'Z') {
    k.vk = c;
    k.mods = MOD_SHIFT;
  } else {
    for (const Punct& p : kPunct)
      if (static_cast<char32_t>(p.c) == c) {
        k.vk = p.vk;
        k.mods = p.shift ? MOD_SHIFT : 0;
      }
  }
  return k;
}

std::string key_name(const KeyEvent& k) {
  std::string base;
  // A copy, since Shift is removed from it once the character itself expresses the shift.
  uint8_t mods = k.mods;
  for (const Named& n : kNamed)
    if (n.vk == k.vk) base = n.name;
  if (base.empty()) {
    // Digits keep Shift as a prefix: the 1 key with Shift is "Shift+1", not "!".
    if ((k.vk >= 'A' && k.vk <= 'Z') || (k.vk >= '0' && k.vk <= '9')) {
      base = std::string(1, static_cast<char>(k.vk));
    } else if (k.vk >= VK_F1 && k.vk <= VK_F24) {
      base = "F" + std::to_string(k.vk - VK_F1 + 1);
    } else {
      // Punctuation is named by the character it types, the shift folded into it ("Alt+<").
      for (const Punct& p : kPunct)
        if (p.vk == k.vk && p.vk != VK_SPACE && !(p.vk >= '0' && p.vk <= '9') &&
            p.shift == ((mods & MOD_SHIFT) != 0)) {
          // The loop runs on after a match and then compares with Shift cleared. So each
          // punctuation key's unshifted row in kPunct has to come before its shifted one; the
          // other way round, a found '<' would be replaced by ','.
          base = std::string(1, p.c);
          mods &= ~MOD_SHIFT;
        }
    }
  }
  // Modifiers alone make no name: a key without a base name gives an empty string whatever is
  // held.
  if (base.empty()) return {};
  std::string name;
  if (mods & MOD_ALT) name += "Alt+";
  if (mods & MOD_CTRL) name += "Ctrl+";
  if (mods & MOD_SHIFT) name += "Shift+";
  return name + base;
}

// Strips the modifier prefixes, then tries the named keys, the function keys and single characters
// in that order. `out` is written only on success.
bool parse_key_name(const std::string& text, KeyEvent& out) {
  KeyEvent k;
  std::string rest = text;
  // Modifiers first; "Gray +" and a lone "+" or "-" are keys, not prefixes.
  for (;;) {
    // The size test leaves at least one character for the key, so a bare "Alt+" is not stripped
    // and fails further down.
    if (rest.rfind("Alt+", 0) == 0 && rest.size() > 4) {
      k.mods |= MOD_ALT;
      rest.erase(0, 4);
    } else if (rest.rfind("Ctrl+", 0) == 0 && rest.size() > 5) {
      k.mods |= MOD_CTRL;
      rest.erase(0, 5);
    } else if (rest.rfind("Shift+", 0) == 0 && rest.size() > 6) {
      k.mods |= MOD_SHIFT;
      rest.erase(0, 6);
    } else {
      break;
    }
  }
  for (const Named& n : kNamed)
    if (rest == n.name) {
      k.vk = n.vk;
      // Space types its character only while neither Ctrl nor Alt is held.
      if (n.vk == VK_SPACE && !(k.mods & (MOD_CTRL | MOD_ALT))) k.ch = U' ';
      out = k;
      return true;
    }
  if (rest.size() >= 2 && rest[0] == 'F' && rest[1] >= '1' && rest[1] <= '9') {
    int n = std::stoi(rest.substr(1));
    // Printing the number again and comparing rejects trailing characters: "F5x" reads as 5, but
    // "F5" is not "F5x".
    if (n >= 1 && n <= 24 && rest == "F" + std::to_string(n)) {
      k.vk = VK_F1 + n - 1;
      out = k;
      return true;
    }
  }
  if (rest.size() == 1) {
    char c = rest[0];
    // With a modifier, a letter names its key ("Ctrl+A" is Ctrl with the A key).
    if (k.mods && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    KeyEvent base = key_for_char(static_cast<unsigned char>(c));
    // A character that the US layout cannot type has no key to name.
    if (base.vk == 0) return false;
    if (k.mods && c >= 'A' && c <= 'Z') base.mods &= ~MOD_SHIFT;  // "Ctrl+A" is no Shift
    k.vk = base.vk;
    k.mods |= base.mods;
    // Without Ctrl or Alt the key types the character as written. With Alt a letter is carried in
    // lower case, so "Alt+X" holds 'x'; with Ctrl and no Alt, ch is left unset.
    if (!(k.mods & (MOD_CTRL | MOD_ALT))) k.ch = static_cast<unsigned char>(rest[0]);
    else if (k.mods & MOD_ALT) k.ch = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    out = k;
    return true;
  }
  return false;
}

}  // namespace platform
