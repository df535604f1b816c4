// Keys and terminals: the keys common.key changes arrive from a terminal as themselves, and the
// Key Assignments dialog notes the keys a terminal may send as another.
#include <cstring>
#include <map>

#include "kel/commands/bind_dialog.h"
#include "kel/resources/dialog_keys.h"
#include "platform/backend/keys.h"
#include "platform/backend/tty/input.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// The keys the common map binds otherwise than the built-in one, sent as a terminal sends them
// (the legacy bytes, and the kitty protocol's code), arrive as those keys and run the commands
// the map gives them.
TEST(CommonKeyMap, EveryKeyItChangesArrivesFromATerminal) {
  DEFAULT_BINDINGS();
  std::vector<std::string> builtin;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) builtin.push_back(k->cmdname);
  COMMON_BINDINGS();
  int changed = 0;
  for (size_t i = 0; KEYTAB[i].keyid; ++i) {
    const std::string key = KEYTAB[i].keytext;
    if (builtin[i] == KEYTAB[i].cmdname) continue;
    ++changed;
    // Ctrl or Alt with a letter: the forms the map's keys take.
    ASSERT_TRUE(key.back() >= 'A' && key.back() <= 'Z') << key;
    const char letter = static_cast<char>(key.back() - 'A' + 'a');
    std::string legacy, kitty = "\x1b[" + std::to_string(static_cast<int>(letter));
    if (key.size() == 6 && key.rfind("Ctrl+", 0) == 0) {
      legacy = std::string(1, static_cast<char>(key.back() - 'A' + 1));
      kitty += ";5u";
    } else {
      ASSERT_TRUE(key.size() == 5 && key.rfind("Alt+", 0) == 0) << key;
      legacy = std::string("\x1b") + letter;
      kitty += ";3u";
    }
    for (const std::string& bytes : {legacy, kitty}) {
      platform::tty::Decoder d;
      d.feed(bytes);
      platform::InputEvent ev;
      ASSERT_TRUE(d.next(ev, true)) << key;
      ASSERT_EQ(ev.kind, platform::InputEvent::Kind::Key) << key;
      EXPECT_EQ(platform::key_name(ev.key), key) << "what the terminal sends for " << key;
      EXPECT_STREQ(KEY_FUNCTION(platform::key_name(ev.key).c_str()), KEYTAB[i].cmdname) << key;
      EXPECT_FALSE(d.next(ev, true)) << key << " gave more than one event";
    }
  }
  EXPECT_GT(changed, 0);
  DEFAULT_BINDINGS();
}

// Keys that a terminal sends as another key, or not at all, carry a note in the key list; the
// noted entry still acts on the key itself.
class KeyNotes : public EditorTest {
 protected:
  void TearDown() override {
    FORGET_KEYFILE();
    DEFAULT_BINDINGS();
    EditorTest::TearDown();
  }
};

TEST_F(KeyNotes, KeysATerminalMaySendAsAnotherCarryANote) {
  START();
  std::map<std::string, std::string> shown;  // key name -> the key list's text of it
  hb->on_screen = [&] {
    HWND dlg = GetParent(GetFocus());
    char text[64] = {};
    for (int i = 0; KEYTAB[i].keyid; ++i) {
      SendDlgItemMessage(dlg, IDC_KEY, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      shown[KEYTAB[i].keytext] = text;
    }
  };
  hb->screen_mark();
  // Shift+BkSp chosen in the key list and unassigned.
  std::vector<std::string> keys = {"Alt+K", "Home"};
  for (int i = 0; KEYTAB[i].keyid && strcmp(KEYTAB[i].keytext, "Shift+BkSp") != 0; ++i) keys.push_back("Down");
  keys.insert(keys.end(), {"Alt+U", "Enter"});
  hb->keys(keys);
  ASSIGNKEY();
  const char* const cases[][2] = {
      {"Ctrl+I", "Ctrl+I (often Tab)"},   {"Ctrl+M", "Ctrl+M (often Enter)"},
      {"Ctrl+H", "Ctrl+H (often Ctrl+BkSp)"}, {"Ctrl+[", "Ctrl+[ (often Esc)"},
      {"Shift+Enter", "Shift+Enter (often Enter)"}, {"Ctrl+5", "Ctrl+5 (often not sent)"},
      {"Shift+BkSp", "Shift+BkSp (often BkSp)"},
      {"Ctrl+A", "Ctrl+A"}, {"Ctrl+J", "Ctrl+J"}, {"Ctrl+]", "Ctrl+]"}, {"F2", "F2"}, {"Alt+Z", "Alt+Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown[c[0]], c[1]);
  EXPECT_STREQ(KEY_FUNCTION("Shift+BkSp"), "");
  EXPECT_STREQ(KEY_FUNCTION("BkSp"), "backspace");
}

}  // namespace
}  // namespace startup_test
