// The accelerator tables against the key table: every bindable key, pressed, reaches the
// command handling with the identifier its key table entry carries; table 5 leaves the menu
// bar's Alt+letters to the menus.
#include <gtest/gtest.h>

#include <string>

#include "kel/commands/bind.h"
#include "kel/resources/resources.h"
#include "platform/backend/headless.h"
#include "platform/win.h"

namespace {

UINT GOT = 0;

LRESULT RECEIVER(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) GOT = static_cast<UINT>(LOWORD(wp));
  return DefWindowProc(h, m, wp, lp);
}

// The identifier a key turns into with the table, or 0.
UINT TRANSLATED(HWND h, HACCEL table, const platform::KeyEvent& k) {
  MSG m;
  m.hwnd = h;
  m.message = (k.mods & platform::MOD_ALT) || k.vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
  m.wParam = k.vk;
  m.mods = k.mods;
  m.ch = k.ch;
  GOT = 0;
  return TranslateAccelerator(h, table, &m) ? GOT : 0;
}

TEST(AcceleratorTables, EveryKeyOfTheKeyTableIsACommand) {
  platform::use_headless(80, 25);
  REGISTER_ACCELERATORS();
  DEFAULT_BINDINGS();
  WNDCLASS wc;
  wc.lpfnWndProc = RECEIVER;
  wc.lpszClassName = "AccelReceiver";
  RegisterClass(&wc);
  HWND h = CreateWindow("AccelReceiver", "", WS_OVERLAPPEDWINDOW, 0, 0, 20, 5, 0, 0, 0, nullptr);
  HACCEL menus = LoadAccelerators(0, IDR_ACCEL1), all = LoadAccelerators(0, IDR_ACCEL2);
  ASSERT_NE(menus, 0);
  ASSERT_NE(all, 0);
  const std::string mnemonics = "Alt+E Alt+F Alt+G Alt+H Alt+M Alt+O Alt+S Alt+W";
  int keys = 0;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k, ++keys) {
    std::string name = k->keytext;
    platform::KeyEvent ev;
    ASSERT_TRUE(platform::parse_key_name(name, ev)) << name;
    EXPECT_EQ(TRANSLATED(h, all, ev), k->keyid) << name << " with table 6";
    bool menu_letter = mnemonics.find(name) != std::string::npos && name.size() == 5;
    EXPECT_EQ(TRANSLATED(h, menus, ev), menu_letter ? 0u : k->keyid) << name << " with table 5";
  }
  EXPECT_EQ(keys, NKEYS);
  // Alt+F4 stays with the window system.
  platform::KeyEvent f4;
  ASSERT_TRUE(platform::parse_key_name("Alt+F4", f4));
  EXPECT_EQ(TRANSLATED(h, all, f4), 0u);
  DestroyWindow(h);
}

}  // namespace
