// Accelerator tables 5 and 6: every bindable key becomes a command with its fixed identifier;
// which command runs is decided by the key table. Table 5 leaves the Alt+letters of the menu
// bar's mnemonics to the menus.
#include <string_view>

#include "kel/resources/resources.h"

namespace {

struct KEYSCHEME {
  BYTE mods;  // FSHIFT, FCONTROL, FALT
  WORD vk;
  WORD id;
};

std::vector<KEYSCHEME> SCHEME() {
  std::vector<KEYSCHEME> k;
  auto add = [&](BYTE mods, WORD vk, int id) { k.push_back({mods, vk, static_cast<WORD>(id)}); };
  // Alt and Ctrl with letters, digits and four punctuation keys: 2100 on, 2200 on.
  for (BYTE mod : {FALT, FCONTROL}) {
    int base = mod == FALT ? 2100 : 2200;
    for (int i = 0; i < 26; ++i) add(mod, static_cast<WORD>('A' + i), base + i);
    for (int i = 1; i <= 9; ++i) add(mod, static_cast<WORD>('0' + i), base + 25 + i);
    add(mod, '0', base + 35);
    add(mod, VK_OEM_MINUS, base + 36);
    add(mod, VK_OEM_PLUS, base + 37);
    add(mod | FSHIFT, VK_OEM_COMMA, base + 38);   // <
    add(mod | FSHIFT, VK_OEM_PERIOD, base + 39);  // >
  }
  for (int i = 0; i < 12; ++i) {
    auto vk = static_cast<WORD>(VK_F1 + i);
    add(0, vk, 2300 + i);
    if (i != 3) add(FALT, vk, 2320 + i);  // Alt+F4 stays with the window system
    add(FCONTROL, vk, 2340 + i);
    add(FSHIFT, vk, 2360 + i);  // Shift+F11 and Shift+F12 are 2370 and 2371
  }
  const WORD arrows[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
  for (int i = 0; i < 4; ++i) {
    add(0, arrows[i], 2400 + i);
    add(FALT, arrows[i], 2404 + i);
    add(FCONTROL, arrows[i], 2408 + i);
    add(FSHIFT, arrows[i], 2412 + i);
  }
  add(FCONTROL | FSHIFT, VK_LEFT, 2418);
  add(FCONTROL | FSHIFT, VK_RIGHT, 2419);
  const BYTE page_mods[] = {0, FCONTROL, FSHIFT, FCONTROL | FSHIFT};
  for (int i = 0; i < 4; ++i) {
    add(page_mods[i], VK_PRIOR, 2420 + 2 * i);
    add(page_mods[i], VK_NEXT, 2421 + 2 * i);
  }
  const BYTE home_mods[] = {0, FALT, FCONTROL, FSHIFT, FCONTROL | FSHIFT};
  for (int i = 0; i < 5; ++i) {
    add(home_mods[i], VK_HOME, 2430 + i);
    add(home_mods[i], VK_END, 2435 + i);
  }
  add(0, VK_TAB, 2440);
  add(FSHIFT, VK_TAB, 2441);
  const BYTE ins_mods[] = {0, FCONTROL, FSHIFT};
  for (int i = 0; i < 3; ++i) {
    add(ins_mods[i], VK_INSERT, 2450 + i);
    add(ins_mods[i], VK_DELETE, 2453 + i);
  }
  const BYTE four_mods[] = {0, FALT, FCONTROL, FSHIFT};
  for (int i = 0; i < 4; ++i) {
    add(four_mods[i], VK_BACK, 2460 + i);
    add(four_mods[i], VK_RETURN, 2470 + i);
  }
  add(0, VK_DIVIDE, 2490);
  add(0, VK_MULTIPLY, 2491);
  add(0, VK_ADD, 2492);
  add(0, VK_SUBTRACT, 2493);
  add(0, VK_ESCAPE, 2500);
  add(FALT, VK_OEM_4, 2510);
  add(FCONTROL, VK_OEM_4, 2511);
  add(FALT, VK_OEM_6, 2512);
  add(FCONTROL, VK_OEM_6, 2513);
  return k;
}

std::vector<ACCEL> TABLE(bool menu_letters) {
  constexpr std::string_view kMnemonics = "EFGHMOSW";
  std::vector<ACCEL> t;
  for (const KEYSCHEME& k : SCHEME()) {
    bool letter = k.vk >= 'A' && k.vk <= 'Z';
    if (menu_letters && k.mods == FALT && letter &&
        kMnemonics.find(static_cast<char>(k.vk)) != std::string_view::npos)
      continue;
    t.push_back(ACCEL{static_cast<BYTE>(FVIRTKEY | k.mods), k.vk, k.id});
  }
  return t;
}

}  // namespace

void REGISTER_ACCELERATORS() {
  RegisterAcceleratorResource(IDR_ACCEL1, TABLE(true));
  RegisterAcceleratorResource(IDR_ACCEL2, TABLE(false));
}
