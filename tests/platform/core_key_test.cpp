// Keys: key names as the editor's key table writes them, system keys, characters.
#include "core_fixture.h"

#include "platform/backend/keys.h"

using namespace coretest;

// Parses each name and compares key, modifiers and character, then turns the key back into a name.
// A ch of 0 means that the key gives no character: Ctrl+A has none, while Alt+X keeps its 'x'.
// Characters typed with Shift carry that modifier although the name does not say so, as "*" is
// Shift and '8'.
TEST(KeyNames, ParseAndNameAgree) {
  struct Case {
    const char* name;
    unsigned vk;
    uint8_t mods;
    char32_t ch;
  } cases[] = {
      {"a", 'A', 0, U'a'},
      {"A", 'A', platform::MOD_SHIFT, U'A'},
      {"*", '8', platform::MOD_SHIFT, U'*'},  // typed, not the keypad key
      {"Gray *", VK_MULTIPLY, 0, 0},
      {"Gray +", VK_ADD, 0, 0},
      {"Ctrl+Shift+Left", VK_LEFT, platform::MOD_CTRL | platform::MOD_SHIFT, 0},
      {"Alt+<", VK_OEM_COMMA, platform::MOD_ALT | platform::MOD_SHIFT, U'<'},
      {"Ctrl+-", VK_OEM_MINUS, platform::MOD_CTRL, 0},
      {"Alt+X", 'X', platform::MOD_ALT, U'x'},
      {"Ctrl+A", 'A', platform::MOD_CTRL, 0},
      {"F10", VK_F10, 0, 0},
      {"Shift+F12", VK_F12, platform::MOD_SHIFT, 0},
      {"BkSp", VK_BACK, 0, 0},
      {"Ctrl+[", VK_OEM_4, platform::MOD_CTRL, 0},
  };
  for (const Case& c : cases) {
    platform::KeyEvent k;
    ASSERT_TRUE(platform::parse_key_name(c.name, k)) << c.name;
    EXPECT_EQ(k.vk, c.vk) << c.name;
    EXPECT_EQ(k.mods, c.mods) << c.name;
    EXPECT_EQ(k.ch, c.ch) << c.name;
    // Names of a single character are checked in the parsing direction only.
    if (std::string(c.name).size() > 1) {
      EXPECT_EQ(platform::key_name(k), c.name);
    }
  }
  platform::KeyEvent k;
  // An unknown modifier and a function key that does not exist are refused.
  EXPECT_FALSE(platform::parse_key_name("Hyper+Q", k));
  EXPECT_FALSE(platform::parse_key_name("F99", k));
}

// Each key must give a press, at most one character message and the matching release. A chmsg of 0
// marks keys without a character. Ctrl+B gives 2, the letter's place in the alphabet, and F10
// comes as a system key without Alt.
TEST_F(Core, KeysBecomeKeyDownCharAndKeyUp) {
  HWND f = frame();
  run();
  struct Case {
    const char* key;
    UINT down;
    UINT chmsg;
    WPARAM ch;
  } cases[] = {
      {"a", WM_KEYDOWN, WM_CHAR, 'a'},
      {"Enter", WM_KEYDOWN, WM_CHAR, 13},
      {"Ctrl+B", WM_KEYDOWN, WM_CHAR, 2},
      {"Alt+X", WM_SYSKEYDOWN, WM_SYSCHAR, 'x'},
      {"F10", WM_SYSKEYDOWN, 0, 0},
      {"Left", WM_KEYDOWN, 0, 0},
  };
  for (const Case& c : cases) {
    log().clear();
    hb->key(c.key);
    run();
    // Both character messages are in the list, so for a key without a character a length of
    // exactly 2 proves that neither was sent.
    auto seq = sequence(f, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR, WM_KEYUP, WM_SYSKEYUP});
    ASSERT_GE(seq.size(), 2u) << c.key;
    EXPECT_EQ(seq.front(), c.down) << c.key;
    EXPECT_EQ(seq.back(), c.down + 1) << c.key;  // the matching release
    if (c.chmsg) {
      auto chars = got(f, c.chmsg);
      ASSERT_EQ(chars.size(), 1u) << c.key;
      EXPECT_EQ(chars[0].wp, c.ch) << c.key;
    } else {
      EXPECT_EQ(seq.size(), 2u) << c.key;
    }
  }
}

TEST_F(Core, ShiftStateFollowsTheMessageTaken) {
  HWND f = frame();
  run();
  hb->key("Ctrl+Shift+Left");
  MSG m;
  // Takes messages off the queue without dispatching them, up to the key press. If the queue runs
  // dry first, the loop ends as well and the check after it fails.
  while (PeekMessage(&m, 0, 0, 0, PM_REMOVE) && m.message != WM_KEYDOWN) {
  }
  EXPECT_EQ(m.message, WM_KEYDOWN);
  // A key that is down has the top bit of its state set, which makes the signed result negative.
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_MENU), 0);
  (void)f;
}

TEST_F(Core, AltF4ClosesTheFrame) {
  HWND f = frame();
  run();
  hb->key("Alt+F4");
  run();
  // LogProc handles only painting itself, so the keys reach DefWindowProc, and the default
  // handling of the close destroys the frame.
  EXPECT_FALSE(IsWindow(f));
}

TEST_F(Core, PasteArrivesWholeAtTheFocusWindow) {
  HWND f = frame();
  run();
  log().clear();
  hb->paste("two\nlines");
  run();
  auto p = got(f, WM_PASTETEXT);
  ASSERT_EQ(p.size(), 1u);
  // The length of the text: 3 letters, one line break and 5 letters. The break stays a single
  // character.
  EXPECT_EQ(p[0].wp, 9u);
  EXPECT_TRUE(got(f, WM_CHAR).empty());
}
