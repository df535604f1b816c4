// The keys shown in the menus and the document windows' system menus, and the recent files
// of the File menu.
#include "kel/screen/misc.h"
#include "kel/screen/wincmds.h"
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

}  // namespace
}  // namespace startup_test
