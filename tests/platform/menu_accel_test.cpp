// Accelerators: keys with their exact shift state become commands for the window given; the
// rest goes on as keys, and the menus still open where the table leaves a key alone.
#include "menu_fixture.h"

using namespace menutest;

namespace {

constexpr UINT kStar = 3000;

std::vector<ACCEL> table() {
  return {
      {FVIRTKEY | FCONTROL, 'A', 2200},
      {FVIRTKEY | FCONTROL | FSHIFT, VK_LEFT, 2418},
      {FVIRTKEY, VK_F3, 2302},
      {FVIRTKEY, VK_F10, 2309},
      {FVIRTKEY | FALT, 'X', 2123},
      {FVIRTKEY | FALT | FSHIFT, VK_OEM_COMMA, 2138},  // Alt+<
      {FVIRTKEY, VK_ADD, 2492},                        // Gray +
      {FVIRTKEY | FCONTROL, VK_F4, static_cast<WORD>(SC_CLOSE)},
      {0, '*', kStar},  // a character, however it is typed
  };
}

}  // namespace

TEST_F(MenuTest, AcceleratorsWantTheExactShiftState) {
  RegisterAcceleratorResource(905, table());
  HACCEL accel = LoadAccelerators(0, 905);
  ASSERT_TRUE(accel);
  struct Case {
    const char* key;
    int cmd;  // -1: none
  } cases[] = {
      {"Ctrl+A", 2200},         {"Ctrl+Shift+A", -1}, {"a", -1},           {"Alt+A", -1},
      {"Ctrl+Shift+Left", 2418}, {"Ctrl+Left", -1},   {"F3", 2302},        {"Shift+F3", -1},
      {"F10", 2309},            {"Alt+X", 2123},      {"Alt+<", 2138},     {"Alt+,", -1},
      {"Gray +", 2492},         {"+", -1},            {"*", kStar},        {"Gray *", -1},
  };
  for (const Case& c : cases) {
    log().clear();
    hb->key(c.key);
    ASSERT_TRUE(run(accel)) << c.key;
    std::vector<Logged> cmds = got(WM_COMMAND, frame);
    if (c.cmd < 0) {
      EXPECT_TRUE(cmds.empty()) << c.key;
      continue;
    }
    ASSERT_EQ(cmds.size(), 1u) << c.key;
    EXPECT_EQ(cmds[0].wp, static_cast<WPARAM>(c.cmd)) << c.key;
    EXPECT_EQ(cmds[0].lp, MAKELONG(0, 1)) << c.key;  // "from an accelerator"
    if (c.cmd != static_cast<int>(kStar)) {
      // A key taken is not also typed, nor does it open a menu.
      EXPECT_TRUE(got(WM_CHAR, frame).empty() && got(WM_SYSCHAR, frame).empty()) << c.key;
      EXPECT_TRUE(got(WM_INITMENU, frame).empty()) << c.key;
    }
  }
}

TEST_F(MenuTest, AcceleratorForASystemMenuItemIsASystemCommand) {
  HACCEL accel = CreateAcceleratorTable(table().data(), static_cast<int>(table().size()));
  HWND child = CreateWindow("MenuLog", "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, 10, 5, frame,
                            1, 0, nullptr);
  GetSystemMenu(child, FALSE);
  hb->key("Ctrl+F4");
  ASSERT_TRUE(run(accel, child));
  EXPECT_TRUE(got(WM_COMMAND, child).empty());
  EXPECT_FALSE(IsWindow(child));  // SC_CLOSE reached it
  // The frame has no copy of its system menu yet: the same key is a plain command there.
  hb->key("Ctrl+F4");
  ASSERT_TRUE(run(accel));
  ASSERT_EQ(got(WM_COMMAND, frame).size(), 1u);
  EXPECT_EQ(got(WM_COMMAND, frame)[0].wp, SC_CLOSE);
}

TEST_F(MenuTest, KeysTheTableLeavesReachTheMenusAndTheWindowSystem) {
  RegisterAcceleratorResource(905, table());
  HACCEL accel = LoadAccelerators(0, 905);
  struct Case {
    std::vector<std::string> keys;
    std::string want;
  } cases[] = {
      {{"Alt+F", "Enter"}, "C101"},
      {{"Alt+Space", "Right", "Enter"}, "C101"},  // the way in when F10 is taken
      {{"Alt+F", "Ctrl+A", "F3", "Esc", "Esc"}, ""},  // not translated inside menu mode
  };
  for (const Case& c : cases) {
    log().clear();
    keys(c.keys);
    ASSERT_TRUE(run(accel)) << c.keys[0];
    EXPECT_EQ(commands(), c.want) << c.keys.size();
  }
  hb->key("Alt+F4");  // in no table: the frame closes
  ASSERT_TRUE(run(accel));
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(MenuTest, AResourceIsLoadedOnce) {
  RegisterAcceleratorResource(906, table());
  RegisterAcceleratorResource("Keys", table());
  HACCEL a = LoadAccelerators(0, 906);
  ASSERT_TRUE(a);
  EXPECT_EQ(LoadAccelerators(0, 906), a);
  EXPECT_EQ(LoadAccelerators(0, "#906"), a);
  EXPECT_NE(LoadAccelerators(0, "Keys"), a);
  EXPECT_EQ(LoadAccelerators(0, 4242), 0);
  ASSERT_TRUE(DestroyAcceleratorTable(a));
  MSG m;
  m.message = WM_KEYDOWN;
  m.wParam = VK_F3;
  EXPECT_FALSE(TranslateAccelerator(frame, a, &m));
  HACCEL b = LoadAccelerators(0, 906);
  EXPECT_TRUE(b && b != a);
  EXPECT_TRUE(TranslateAccelerator(frame, b, &m));
}
