// The command and key tables: their lookups, the binding operations, and the identifiers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kel/commands/bind.h"

namespace {

class BindTest : public ::testing::Test {
 protected:
  void SetUp() override { DEFAULT_BINDINGS(); }
  void TearDown() override { DEFAULT_BINDINGS(); }
};

std::string STR(const char* s) { return s ? s : "(null)"; }

TEST_F(BindTest, Lookups) {
  struct Case {
    const char* what;
    std::string got, want;
  };
  const Case cases[] = {
      {"first key of copy in table order", STR(MENU_STRING("copy")), "Ctrl+Ins"},
      {"key names ignore case", STR(MENU_STRING("COPY")), "Ctrl+Ins"},
      {"a command without a key", STR(MENU_STRING("compare")), "(null)"},
      {"no command", STR(MENU_STRING("")), "(null)"},
      {"an unbound key", STR(KEY_FUNCTION("F5")), ""},
      {"no such key", STR(KEY_FUNCTION("Ctrl+Alt+Q")), "(null)"},
      {"a bound key, named in lower case", STR(KEY_FUNCTION("shift+ins")), "paste"},
      {"a punctuation key", STR(KEY_FUNCTION("Alt+-")), "close_window"},
      {"a keypad key", STR(KEY_FUNCTION("Gray *")), "undo"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

  EXPECT_NE(FNMATCH("cursor_up"), nullptr);
  EXPECT_EQ(FNMATCH("Cursor_Up"), FNMATCH("cursor_up"));
  EXPECT_EQ(FNMATCH("insert_tab"), nullptr) << "the old name is read from files only";
  EXPECT_EQ(FNMATCH(""), nullptr);
  EXPECT_EQ(FNMATCH(nullptr), nullptr);
}

TEST_F(BindTest, BindingChangesOnlyWithAKeyAndACommand) {
  struct Case {
    const char* key;
    const char* cmd;
    const char* after;  // KEY_FUNCTION(key) afterwards; the key is F5 where none is given
  };
  const Case cases[] = {
      {"F5", "undo", "undo"},
      {"f5", "PASTE", "paste"},  // rebinding, names in any case; the table keeps its own
      {"F5", "no_such_command", "paste"},
      {"F5", "", "paste"},
      {"", "undo", "paste"},
  };
  for (const Case& c : cases) {
    BIND_KEY(c.key, c.cmd);
    EXPECT_STREQ(KEY_FUNCTION("F5"), c.after) << c.key << " " << c.cmd;
  }
  EXPECT_EQ(KEY_HANDLER(2304), FNMATCH("paste"));
  UNBIND_KEY("F5");
  EXPECT_STREQ(KEY_FUNCTION("F5"), "");
  EXPECT_EQ(KEY_HANDLER(2304), nullptr);
  // A rebound key's old command loses it.
  BIND_KEY("Ctrl+Ins", "cut");
  EXPECT_STREQ(MENU_STRING("copy"), "Gray +");
}

TEST_F(BindTest, ResolveSetsHandlersFromNames) {
  for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k) k->handler = nullptr;
  RESOLVE_BINDINGS();
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) EXPECT_EQ(k->handler, FNMATCH(k->cmdname)) << k->keytext;
  EXPECT_EQ(KEY_HANDLER(2301), FNMATCH("save_file"));  // F2
}

// Every key has a name and an identifier of its own, so that each runs what is bound to it:
// Shift+F11 and Shift+F12 are not Shift+F1 and Shift+F2.
TEST_F(BindTest, KeysAreUnique) {
  std::set<unsigned> ids;
  std::set<std::string> names;
  int n = 0;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k, ++n) {
    EXPECT_TRUE(ids.insert(k->keyid).second) << k->keytext;
    EXPECT_TRUE(names.insert(k->keytext).second) << k->keytext;
    EXPECT_GE(k->keyid, 2100);
    EXPECT_LE(k->keyid, 2513);
  }
  EXPECT_EQ(n, NKEYS);
  BIND_KEY("Shift+F11", "undo");
  BIND_KEY("Shift+F1", "paste");
  EXPECT_EQ(KEY_HANDLER(2370), FNMATCH("undo"));
  EXPECT_EQ(KEY_HANDLER(2360), FNMATCH("paste"));
  EXPECT_EQ(KEY_HANDLER(2371), nullptr);
}

TEST_F(BindTest, EveryCommandHasItsOperation) {
  std::set<std::string> names;
  int n = 0;
  for (const NAMEENTRY* c = NAMES; c->handler; ++c, ++n) {
    EXPECT_TRUE(names.insert(c->cmdname).second) << c->cmdname;
    EXPECT_EQ(FNMATCH(c->cmdname), c->handler);
  }
  EXPECT_EQ(n, NCOMMANDS);
  // Every built-in binding names a command.
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k) {
    if (k->cmdname[0]) {
      EXPECT_NE(k->handler, nullptr) << k->keytext;
    }
  }
}

}  // namespace
