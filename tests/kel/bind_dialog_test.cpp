// The Key Assignments dialog driven by keys: bindings made, undone and saved, a key map
// loaded in a fresh editor, the menus' key texts and the menu accelerators kept current.
#include <strings.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "kel/commands/bind_dialog.h"
#include "kel/resources/dialog_keys.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

class KeyDialog : public EditorTest {
 protected:
  void TearDown() override {
    FORGET_KEYFILE();
    DEFAULT_BINDINGS();
    EditorTest::TearDown();
  }
  void RUNDIALOG(const std::vector<std::string>& keys, const std::vector<int>& answers = {}) {
    hb->message_boxes.clear();
    for (int a : answers) hb->answer(a);
    hb->keys(keys);
    ASSIGNKEY();
    EXPECT_TRUE(hb->script_empty()) << "the dialog left keys unread";
  }
  // Keys that choose a command in the sorted command list, from its top.
  static std::vector<std::string> FUNCTION(const char* name) {
    std::vector<std::string> names;
    for (const NAMEENTRY* e = NAMES; e->handler; ++e) names.push_back(e->cmdname);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    auto at = std::find(names.begin(), names.end(), name) - names.begin();
    std::vector<std::string> k = {"Alt+F", "Home"};
    k.insert(k.end(), static_cast<size_t>(at), "Down");
    return k;
  }
  // Keys that choose a key in the key list (the table's order), from its top.
  static std::vector<std::string> KEY(const char* keytext) {
    int at = 0;
    while (KEYTAB[at].keyid && strcmp(KEYTAB[at].keytext, keytext) != 0) ++at;
    std::vector<std::string> k = {"Alt+K", "Home"};
    k.insert(k.end(), static_cast<size_t>(at), "Down");
    return k;
  }
  static std::vector<std::string> NAMED(const std::string& file) {
    std::vector<std::string> k = {"Alt+N", "End"};
    k.insert(k.end(), 140, "BkSp");
    for (char c : file) k.push_back(std::string(1, c));
    return k;
  }
  // The text of menu item id after its tab.
  static std::string KEYTEXT(HMENU menu, UINT id) {
    char text[128] = {};
    GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
    const char* tab = strchr(text, '\t');
    return tab ? tab + 1 : "";
  }
};

TEST_F(KeyDialog, BindSaveAndLoadInAFreshEditor) {
  START();
  ASSERT_EQ(KEYTEXT(HEDITMENU, 102), "F2");
  RUNDIALOG(FUNCTION("save_file") + KEY("Ctrl+Q") + std::vector<std::string>{"Alt+A"} +
            NAMED(PATH("mine.key")) + std::vector<std::string>{"Alt+S", "Alt+N", "Enter"});
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+Q"), "save_file");
  EXPECT_STREQ(KEY_FUNCTION("F2"), "save_file");
  // Ctrl+Q comes before F2 in the table.
  EXPECT_EQ(KEYTEXT(HEDITMENU, 102), "Ctrl+Q");
  ASSERT_TRUE(std::filesystem::exists(PATH("mine.key")));

  // A new run starts from the built-in bindings.
  DEFAULT_BINDINGS();
  FORGET_KEYFILE();
  RESTART();
  ASSERT_STREQ(KEY_FUNCTION("Ctrl+Q"), "");
  RUNDIALOG(NAMED(PATH("mine.key")) + std::vector<std::string>{"Alt+L", "Alt+N", "Enter"});
  EXPECT_TRUE(BOXES().empty());
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+Q"), "save_file");
  EXPECT_EQ(KEYTEXT(HEDITMENU, 102), "Ctrl+Q");
}

TEST_F(KeyDialog, UnbindShowsTheOtherKey) {
  START();
  ASSERT_EQ(KEYTEXT(HEDITMENU, 137), "Ctrl+F4");
  RUNDIALOG(KEY("Ctrl+F4") + std::vector<std::string>{"Alt+U", "Alt+N", "Enter"});
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+F4"), "");
  EXPECT_EQ(KEYTEXT(HEDITMENU, 137), "Alt+-");
}

TEST_F(KeyDialog, CancelPutsEveryBindingBackAfterALoadToo) {
  START();
  RUNDIALOG(FUNCTION("save_file") + KEY("Ctrl+Q") +
            std::vector<std::string>{"Alt+A", "Alt+E"} + NAMED(PATH("a.key")) +
            std::vector<std::string>{"Alt+S", "Alt+N", "Esc"});
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+Q"), "");
  ASSERT_TRUE(std::filesystem::exists(PATH("a.key")));
  // The file holds what the dialog had when it was saved.
  RUNDIALOG(KEY("F2") + std::vector<std::string>{"Alt+U"} + NAMED(PATH("a.key")) +
            std::vector<std::string>{"Alt+L", "Esc"});
  EXPECT_TRUE(BOXES().empty());
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+Q"), "");
  EXPECT_STREQ(KEY_FUNCTION("F2"), "save_file");
  EXPECT_EQ(CONFIG.menuaccel, 1);
  EXPECT_EQ(KEYTEXT(HEDITMENU, 102), "F2");
  // A file that is not there: the message, and nothing changes.
  RUNDIALOG(NAMED(PATH("none.key")) + std::vector<std::string>{"Alt+L", "Alt+N", "Enter"}, {IDOK});
  EXPECT_EQ(BOXES(), std::vector<std::string>{"File does not exist."});
  EXPECT_STREQ(KEY_FUNCTION("F2"), "save_file");
}

// The lists follow the choice: a command shows its keys, a key its command, and a key chosen
// among the command's keys is chosen in the key list too.
TEST_F(KeyDialog, ChoosingACommandOrAKeyShowsWhatItIsBoundTo) {
  START();
  struct Seen {
    std::vector<std::string> keys;
    std::string key, function;
  };
  std::vector<Seen> seen;
  hb->on_screen = [&] {
    HWND dlg = GetParent(GetFocus());
    Seen s;
    char text[64] = {};
    LRESULT n = SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      SendDlgItemMessage(dlg, IDC_CURRENTKEYS, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      s.keys.push_back(text);
    }
    GetDlgItemText(dlg, IDC_KEY, text, sizeof text);
    s.key = text;
    GetDlgItemText(dlg, IDC_CURRENTFUNCTION, text, sizeof text);
    s.function = text;
    seen.push_back(s);
  };
  hb->keys(FUNCTION("close_window"));
  hb->screen_mark();
  hb->keys(KEY("F2"));
  hb->screen_mark();
  hb->keys({"Alt+F", "Tab", "Home", "Down"});
  hb->screen_mark();
  RUNDIALOG({"Esc"});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].keys, (std::vector<std::string>{"Alt+-", "Ctrl+F4"}));
  EXPECT_EQ(seen[1].function, "save_file");
  EXPECT_EQ(seen[1].keys, seen[0].keys) << "the command's keys stay while a key is chosen";
  EXPECT_EQ(seen[2].key, "Ctrl+F4");
  EXPECT_EQ(seen[2].function, "close_window");
}

// Save tells at once, while the dialog is still open, how each save went: a failed save after
// a good one never leaves "Write successful" on the screen.
TEST_F(KeyDialog, EachSaveIsReportedWhileTheDialogIsOpen) {
  START();
  std::vector<std::string> shown;
  hb->on_screen = [&] { shown.push_back(hb->row_text(hb->height() - 1)); };
  hb->keys(NAMED(PATH("good.key")) + std::vector<std::string>{"Alt+S"});
  hb->screen_mark();
  hb->keys(NAMED(PATH("no/such/folder/bad.key")) + std::vector<std::string>{"Alt+S"});
  hb->screen_mark();
  RUNDIALOG({"Esc"});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("Write successful"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("Write failed"), std::string::npos) << shown[1];
}

// A key map saved under a bare name goes to the editor's home, where the next start finds it
// from any folder; one of that name in the current folder is the one saved over.
TEST_F(KeyDialog, ABareNameIsSavedWhereTheNextStartFindsIt) {
  std::filesystem::create_directories(dir / "work");
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::current_path(dir / "work");
  START();
  RUNDIALOG(FUNCTION("save_file") + KEY("Ctrl+Q") + std::vector<std::string>{"Alt+A"} +
            NAMED("mine.key") + std::vector<std::string>{"Alt+S", "Alt+N", "Enter"});
  EXPECT_TRUE(std::filesystem::exists(dir / "home" / "mine.key"));
  EXPECT_FALSE(std::filesystem::exists(dir / "work" / "mine.key"));
  CONFIG.keyfile = "mine.key";
  hb->answer(IDNO);
  SendMessage(HWNDFRAME, WM_CLOSE, 0, 0);
  DEFAULT_BINDINGS();
  FORGET_KEYFILE();
  std::filesystem::current_path(dir / "elsewhere");
  RESTART();
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+Q"), "save_file") << "loaded at start-up";

  // A file of the name in the current folder is the one loaded, so it is the one saved.
  WRITE("elsewhere/here.key", "");
  RUNDIALOG(NAMED("here.key") + std::vector<std::string>{"Alt+S", "Alt+N", "Enter"});
  EXPECT_GT(std::filesystem::file_size(dir / "elsewhere" / "here.key"), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "home" / "here.key"));
}

TEST_F(KeyDialog, MenuAcceleratorsSwitched) {
  START();
  ASSERT_EQ(CONFIG.menuaccel, 1);
  RUNDIALOG({"Alt+E", "Alt+N", "Enter"});
  EXPECT_EQ(CONFIG.menuaccel, 0);
  EXPECT_EQ(HEDITMENU, HEDITMENU2);
  EXPECT_EQ(HACCELUSE, HACCEL2);
  RUNDIALOG({"Alt+E", "Alt+N", "Enter"});
  EXPECT_EQ(CONFIG.menuaccel, 1);
  EXPECT_EQ(HEDITMENU, HEDITMENU1);
}

std::string CONTENT(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The key map shipped beside the program for users of today's editors, named by its bare name
// in the settings (found in the editor's home) and loaded from the dialog in a fresh editor.
TEST_F(KeyDialog, TheCommonKeyMapAnswersOnItsKeys) {
  const std::string shipped = std::string(KEL_BINARY_DIR) + "/kel/common.key";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  std::filesystem::copy_file(shipped, dir / "home" / "common.key");
  std::string file = WRITE("a.txt", "one\nneedle\n");
  START();
  CONFIG.keyfile = "common.key";
  hb->answer(IDNO);
  SendMessage(HWNDFRAME, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(HWNDFRAME));
  DEFAULT_BINDINGS();
  RESTART({file});
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+S"), "save_file") << "loaded at start-up";
  EXPECT_EQ(CONFIG.menuaccel, 1);

  // And from the dialog, after the built-in bindings are back.
  DEFAULT_BINDINGS();
  FORGET_KEYFILE();
  RUNDIALOG(NAMED("common.key") + std::vector<std::string>{"Alt+L", "Alt+N", "Enter"});
  EXPECT_TRUE(BOXES().empty());
  EXPECT_EQ(KEYTEXT(HEDITMENU, 102), "Ctrl+S") << "the menus show the loaded keys";

  hb->type("x");
  hb->keys({"Ctrl+Z"});
  RUN();
  EXPECT_EQ(std::string(CURBP->firstp->text, CURBP->firstp->used), "one") << "Ctrl+Z undoes";
  hb->type("y");
  hb->keys({"Ctrl+S"});
  RUN();
  EXPECT_EQ(CONTENT(file), "yone\nneedle\n") << "Ctrl+S saves";
  // The commands moved off those keys answer on their new ones; find took Ctrl+F.
  hb->keys({"Ctrl+F"});
  hb->type("needle");
  hb->keys({"Enter"});
  RUN();
  EXPECT_EQ(CURWP->dotp, CURBP->firstp->nextp) << "Ctrl+F finds";
  uint8_t mode = CURBP->mode;
  hb->keys({"Alt+Z"});
  RUN();
  EXPECT_NE(CURBP->mode & MODE_WRAP, mode & MODE_WRAP) << "Alt+Z toggles word wrap";
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+J"), "to_center");
  EXPECT_STREQ(KEY_FUNCTION("Ctrl+E"), "find_files_containing");
  // Ctrl+X, Ctrl+C and Ctrl+V: the line cut, then pasted twice.
  CONFIG.cutline = 1;
  uint32_t lines = CURBP->nlines;
  hb->keys({"Ctrl+Home", "Ctrl+X", "Ctrl+V", "Ctrl+Home", "Ctrl+C", "Ctrl+V"});
  RUN();
  EXPECT_EQ(CURBP->nlines, lines + 1);
  EXPECT_EQ(std::string(CURBP->firstp->text, CURBP->firstp->used), "yone");
  EXPECT_EQ(std::string(CURBP->firstp->nextp->text, CURBP->firstp->nextp->used), "yone");
  // Ctrl+W closes the window.
  int views = Window::nCount;
  hb->answer(IDNO);
  hb->keys({"Ctrl+W"});
  RUN();
  EXPECT_EQ(Window::nCount, views - 1);
}

// Every key the common map takes from a command leaves that command a key.
TEST(CommonKeyMap, NoCommandLosesItsLastKey) {
  DEFAULT_BINDINGS();
  std::vector<std::string> builtin;
  for (const KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
    if (*k->cmdname) builtin.push_back(k->cmdname);
  COMMON_BINDINGS();
  for (const std::string& c : builtin) EXPECT_NE(MENU_STRING(c.c_str()), nullptr) << c;
  const char* const want[][2] = {
      {"Ctrl+S", "save_file"}, {"Ctrl+O", "open_file"}, {"Ctrl+Z", "undo"}, {"Ctrl+X", "cut"},
      {"Ctrl+C", "copy"},      {"Ctrl+V", "paste"},     {"Ctrl+F", "find"}, {"Ctrl+Q", "exit"},
      {"Ctrl+W", "close_window"}};
  for (const auto& w : want) EXPECT_STREQ(KEY_FUNCTION(w[0]), w[1]) << w[0];
  DEFAULT_BINDINGS();
}

}  // namespace
}  // namespace startup_test
