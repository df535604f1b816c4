// The keys shown in the menus, the document windows' system menus, the recent files of the
// File menu, and the menu bar while the terminal changes size.
#include "kel/screen/misc.h"
#include "kel/screen/wincmds.h"
#include "platform/backend/script.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

class MenuLabels : public EditorTest {
 protected:
  void TearDown() override {
    DEFAULT_BINDINGS();
    EditorTest::TearDown();
  }
  static std::string TEXT(HMENU m, UINT id, UINT by = MF_BYCOMMAND) {
    char buf[256] = {0};
    GetMenuString(m, id, buf, sizeof buf, by);
    return buf;
  }
  static HMENU SYSMENU() { return GetSystemMenu(CURWP->hwnd, FALSE); }
};

// Each system-menu item shows its default key while that still runs it, else the first key
// bound to its command, else none.
struct SystemMenuCase {
  const char* name;
  void (*bind)();
  std::string close, next, restore, maximize;
};

const SystemMenuCase kSystemMenus[] = {
    {"Defaults", [] {}, "&Close\tCtrl+F4", "Nex&t\tCtrl+F6", "&Restore\tCtrl+F5", "Ma&ximize\tCtrl+F10"},
    {"DefaultGoneFirstOtherShown", [] { UNBIND_KEY("Ctrl+F4"); }, "&Close\tAlt+-", "Nex&t\tCtrl+F6",
     "&Restore\tCtrl+F5", "Ma&ximize\tCtrl+F10"},
    {"ReboundToAltW",
     [] {
       UNBIND_KEY("Ctrl+F4");
       UNBIND_KEY("Alt+-");
       BIND_KEY("Alt+W", "close_window");
     },
     "&Close\tAlt+W", "Nex&t\tCtrl+F6", "&Restore\tCtrl+F5", "Ma&ximize\tCtrl+F10"},
    {"DefaultKeptBeforeEarlierKeys", [] { BIND_KEY("Alt+A", "next_window"); }, "&Close\tCtrl+F4",
     "Nex&t\tCtrl+F6", "&Restore\tCtrl+F5", "Ma&ximize\tCtrl+F10"},
    {"NoKeyAtAll", [] { UNBIND_KEY("Ctrl+F10"); }, "&Close\tCtrl+F4", "Nex&t\tCtrl+F6", "&Restore\tCtrl+F5",
     "Ma&ximize"},
};

class SystemMenu : public MenuLabels, public ::testing::WithParamInterface<SystemMenuCase> {};

TEST_P(SystemMenu, ShowsAKeyThatRunsEachItem) {
  const SystemMenuCase& c = GetParam();
  START({WRITE("a.c", "a\n")});
  c.bind();
  SETMENUACCEL();
  SETMENUACCEL();  // labelling again adds nothing
  HMENU m = SYSMENU();
  EXPECT_EQ(TEXT(m, SC_CLOSE), c.close);
  EXPECT_EQ(TEXT(m, SC_NEXTWINDOW), c.next);
  EXPECT_EQ(TEXT(m, SC_RESTORE), c.restore);
  EXPECT_EQ(TEXT(m, SC_MAXIMIZE), c.maximize);
  EXPECT_EQ(GetMenuState(m, SC_MINIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1)) << "documents are never icons";
}

INSTANTIATE_TEST_SUITE_P(Windows, SystemMenu, ::testing::ValuesIn(kSystemMenus),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuLabels, RestoreAndMaximizeAreGreyedByTheWindowsState) {
  START({WRITE("a.c", "a\n")});
  for (bool zoomed : {true, false}) {
    SendMessage(HWNDCLIENT, zoomed ? WM_MDIMAXIMIZE : WM_MDIRESTORE, CURWP->hwnd, 0);
    FIX_SYSTEM_MENU(CURWP->hwnd);
    HMENU m = SYSMENU();
    EXPECT_EQ((GetMenuState(m, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED) != 0, !zoomed);
    EXPECT_EQ((GetMenuState(m, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED) != 0, zoomed);
  }
}

TEST_F(MenuLabels, MenuItemsShowTheFirstKeyOfTheirCommand) {
  START({WRITE("a.c", "a\n")});
  HMENU m = GetMenu(HWNDFRAME);
  EXPECT_EQ(TEXT(m, 102), "&Save\tF2");
  EXPECT_EQ(TEXT(m, 137), "&Close\tCtrl+F4");
  EXPECT_EQ(TEXT(m, 202), "&Copy\tCtrl+Ins");
  EXPECT_EQ(TEXT(m, 186), "&List...\tF6");
  EXPECT_EQ(TEXT(m, 103), "Save &As...") << "a command without a key shows none";
  EXPECT_EQ(TEXT(m, 108), "E&xit\tAlt+F4");
  BIND_KEY("Ctrl+Q", "save_file");
  SETMENUACCEL();
  EXPECT_EQ(TEXT(m, 102), "&Save\tCtrl+Q") << "Ctrl+Q comes before F2";
  UNBIND_KEY("Ctrl+Q");
  UNBIND_KEY("F2");
  SETMENUACCEL();
  EXPECT_EQ(TEXT(m, 102), "&Save");
  // Both menu sets are labelled, whichever is on the frame.
  HMENU nofile = HNOFILEMENU;
  EXPECT_EQ(TEXT(nofile, 101), "&Open...\tF3");
}

// Opening A, B, C, then A again lists A, C, B; a fifth file pushes the oldest out.
TEST_F(MenuLabels, RecentFilesAreListedMostRecentFirst) {
  std::vector<std::string> p;
  for (const char* n : {"a.c", "b.c", "c.c", "d.c", "e.c"}) p.push_back(WRITE(n, "x\n"));
  START({p[0], p[1], p[2]});
  CLOSEWINDOW(FINDWINDOW(p[0].c_str())->hwnd);
  ADDFILE(p[0].c_str(), 0, 0, 1);
  auto items = [&] {
    hb->key("Alt+F");
    hb->key("Esc");
    hb->key("Esc");
    RUN();
    HMENU file = GetSubMenu(GetMenu(HWNDFRAME), 1);  // after the maximised document's box
    std::vector<std::string> v;
    for (UINT id = 250; id <= 253; ++id)
      if (GetMenuState(file, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) v.push_back(TEXT(file, id));
    return v;
  };
  EXPECT_EQ(items(), (std::vector<std::string>{"&1 " + p[0], "&2 " + p[2], "&3 " + p[1]}));
  for (int i : {3, 4}) ADDFILE(p[i].c_str(), 0, 0, 1);
  EXPECT_EQ(items(), (std::vector<std::string>{"&1 " + p[4], "&2 " + p[3], "&3 " + p[0], "&4 " + p[2]}));
  // Choosing one brings its window forward.
  PostMessage(HWNDFRAME, WM_COMMAND, 253, 0);
  RUN();
  EXPECT_EQ(CURWP->title, p[2]);
}

// A popup pushed up over the bar by a small terminal goes back under its bar item when the
// terminal grows again, so the bar shows whole.
TEST_F(EditorTest, AnOpenMenuReturnsUnderTheBarAfterAResize) {
  std::vector<std::string> bar;
  hb->on_screen = [&] { bar.push_back(hb->row_text(0)); };
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, "<Alt+F><resize 40 10><screen><resize 80 25><screen><Esc><Esc>", error)) << error;
  START({WRITE("a.txt", "text\n")});
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_NE(bar[1].find("File  Edit  Goto"), std::string::npos) << bar[1];
}

}  // namespace
}  // namespace startup_test

namespace startup_test {
namespace {

// The longest menu, File with four recent files, in an 80x24 terminal: it stays below the bar,
// scrolls, and its last item is reached with the keys and chosen.
TEST_F(EditorTest, TheFileMenuScrollsInASmallTerminal) {
  hb = &platform::use_headless(80, 24);
  SCRIPT_DONE = [this] { return hb->script_empty(); };
  std::vector<std::vector<std::string>> shots;
  hb->on_screen = [&] {
    std::vector<std::string> rows;
    for (int y = 0; y < hb->height(); ++y) rows.push_back(hb->row_text(y));
    shots.push_back(rows);
  };
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, "<Alt+F><screen><Up><screen><Enter>", error)) << error;
  START({WRITE("a.txt", "a\n"), WRITE("b.txt", "b\n"), WRITE("c.txt", "c\n"), WRITE("d.txt", "d\n")});
  ASSERT_EQ(shots.size(), 2u);
  for (const auto& rows : shots) {
    EXPECT_NE(rows[0].find("File  Edit  Goto"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("┌"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("▲"), std::string::npos) << rows[2];
    EXPECT_NE(rows[22].find("▼"), std::string::npos) << rows[22];
    EXPECT_NE(rows[23].find("└"), std::string::npos) << rows[23];
  }
  EXPECT_NE(shots[0][3].find("New"), std::string::npos) << shots[0][3];
  // Up wraps to the last item, the oldest recent file, and scrolls it into view.
  EXPECT_NE(shots[1][21].find("4 " + PATH("a.txt")), std::string::npos) << shots[1][21];
  ASSERT_TRUE(CURWP);
  EXPECT_EQ(CURWP->bp->fname, PATH("a.txt"));
}

}  // namespace
}  // namespace startup_test
