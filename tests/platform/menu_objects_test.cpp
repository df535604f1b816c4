// Menu objects: finding items by command and position, their states, changes, system menus,
// and handles that outlive their menus.
#include <set>

#include "menu_fixture.h"

using namespace menutest;

// Positions count separators too, so in File the greyed Print item is at 4 and the first separator
// at 2.
TEST_F(MenuTest, StatesByCommandSearchSubmenusAndByPositionDoNot) {
  HMENU file = GetSubMenu(bar, 0);
  struct Case {
    const char* what;
    HMENU in;
    UINT item, how;
    // The whole value expected, not a mask. The bar's File item has 7 entries, so its state is
    // 0x700 with MF_POPUP added; an item that isn't found gives all bits set.
    UINT state;
  } cases[] = {
      {"a command in a submenu, from the bar", bar, kPrint, MF_BYCOMMAND, MF_GRAYED},
      {"a checked command", bar, kWrap, MF_BYCOMMAND, MF_CHECKED},
      {"a plain command", bar, kCut, MF_BYCOMMAND, MF_ENABLED},
      {"by position in the submenu", file, 4, MF_BYPOSITION, MF_GRAYED},
      {"a separator", file, 2, MF_BYPOSITION, MF_SEPARATOR},
      {"a popup: its item count above its flags", bar, 0, MF_BYPOSITION, (7u << 8) | MF_POPUP},
      {"by position does not search submenus", bar, 4, MF_BYPOSITION, static_cast<UINT>(-1)},
      {"a missing command", bar, 999, MF_BYCOMMAND, static_cast<UINT>(-1)},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMenuState(c.in, c.item, c.how), c.state) << c.what;
}

TEST_F(MenuTest, EnableAndCheckGiveThePreviousState) {
  HMENU edit = GetSubMenu(bar, 1);
  // MF_ENABLED is 0, so a return of 0 means the item was found and had been enabled. Only -1 says
  // there was no such item, which is why these results are compared and not tested for truth.
  EXPECT_EQ(EnableMenuItem(bar, kCut, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(edit, 1, MF_BYPOSITION | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(bar, kCut, MF_BYCOMMAND), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(bar, 999, MF_BYCOMMAND | MF_GRAYED), -1);
  // Wrap starts out checked in test_menu(), so the first call reports MF_CHECKED and the second
  // sees what the first left behind. The order of the two matters.
  EXPECT_EQ(CheckMenuItem(bar, kWrap, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(bar, kWrap, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
}

TEST_F(MenuTest, TextsAreReadAndReplaced) {
  char buf[64];
  // The raw text is counted, without the terminator: 8 for "&Open...", 1 for the tab and 2 for
  // "F3" make 11.
  EXPECT_EQ(GetMenuString(bar, kOpen, buf, sizeof buf, MF_BYCOMMAND), 11);
  EXPECT_STREQ(buf, "&Open...\tF3");
  // The size includes the terminator, so 6 leaves room for five characters.
  EXPECT_EQ(GetMenuString(bar, kOpen, buf, 6, MF_BYCOMMAND), 5);  // cut to fit, terminated
  EXPECT_STREQ(buf, "&Open");
  EXPECT_EQ(GetMenuString(bar, 999, buf, sizeof buf, MF_BYCOMMAND), 0);
  // A new text keeps the place and the id; the state is what the flags say.
  ASSERT_TRUE(ModifyMenu(bar, kPrint, MF_BYCOMMAND | MF_STRING, kPrint, "&Print\tAlt+P"));
  GetMenuString(GetSubMenu(bar, 0), 4, buf, sizeof buf, MF_BYPOSITION);
  EXPECT_STREQ(buf, "&Print\tAlt+P");
  EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 0), 4), kPrint);
  // Print was greyed in test_menu(); flags without MF_GRAYED replace that state instead of adding
  // to it.
  EXPECT_EQ(GetMenuState(bar, kPrint, MF_BYCOMMAND), MF_ENABLED);
  EXPECT_FALSE(ModifyMenu(bar, 999, MF_BYCOMMAND, 999, "x"));
}

TEST_F(MenuTest, ItemsComeAndGo) {
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 250, "&1 a.c"));
  ASSERT_TRUE(InsertMenu(bar, kSave, MF_BYCOMMAND, 143, "Save A&ll"));  // before Save, in File
  ASSERT_TRUE(InsertMenu(file, 0xFFFFFFFF, MF_BYPOSITION, 251, "&2 b.c"));  // past the end
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(file); ++i) ids.push_back(GetMenuItemID(file, i));
  // Separators report id 0. Seven items from the fixture and three new ones make ten, with 143
  // directly before Save.
  EXPECT_EQ(ids, (std::vector<UINT>{kOpen, 143, kSave, 0, kWrap, kPrint, 0, kExit, 250, 251}));
  // Deleting what is not there is no error and changes nothing.
  EXPECT_TRUE(DeleteMenu(bar, SC_MINIMIZE, MF_BYCOMMAND));
  EXPECT_TRUE(DeleteMenu(file, 99, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(file), 10);
  EXPECT_TRUE(DeleteMenu(bar, 250, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuState(bar, 250, MF_BYCOMMAND), static_cast<UINT>(-1));
  // Unlike DeleteMenu, RemoveMenu reports a missing item as a failure.
  EXPECT_FALSE(RemoveMenu(bar, 250, MF_BYCOMMAND));
  // DeleteMenu forgives a missing item, but not a missing menu.
  EXPECT_FALSE(DeleteMenu(0, 1, MF_BYPOSITION));
  // A popup item takes its menu with it when deleted, not when removed.
  HMENU edit = GetSubMenu(bar, 1), help = GetSubMenu(bar, 2);
  // Help goes first: taking out position 2 leaves Edit at 1 for the delete that follows.
  ASSERT_TRUE(RemoveMenu(bar, 2, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(help));
  ASSERT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(edit));
  EXPECT_EQ(GetMenuItemCount(bar), 1);
}

TEST_F(MenuTest, EachLoadIsAMenuOfItsOwn) {
  HMENU again = LoadMenu(0, 901);
  ASSERT_TRUE(again);
  EXPECT_NE(again, bar);
  // Open sits in a submenu, so this also shows that the popups are copied with the bar and not
  // shared between loads.
  EnableMenuItem(again, kOpen, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(GetMenuState(bar, kOpen, MF_BYCOMMAND), MF_ENABLED);
  RegisterMenuResource("Named", test_menu());
  EXPECT_EQ(GetMenuItemCount(LoadMenu(0, "Named")), 3);
  // "#901" names the same resource as the number 901, which SetUp registered.
  EXPECT_EQ(GetMenuItemCount(LoadMenu(0, "#901")), 3);
  EXPECT_EQ(LoadMenu(0, 4242), 0);
  EXPECT_EQ(LoadMenu(0, "Nothing"), 0);
}

TEST_F(MenuTest, StaleHandlesFail) {
  HMENU m = CreatePopupMenu();
  ASSERT_TRUE(DestroyMenu(m));
  EXPECT_FALSE(IsMenu(m));
  EXPECT_FALSE(DestroyMenu(m));
  EXPECT_FALSE(AppendMenu(m, MF_STRING, 1, "x"));
  EXPECT_EQ(GetMenuItemCount(m), -1);
  // A stale handle must not quietly come to mean a newer menu.
  EXPECT_NE(CreateMenu(), m);  // not taken again soon
  // The bar and the system menu go with their window.
  HMENU sys = GetSystemMenu(frame, FALSE);
  // Both handles have to be in hand before this, as the window can't be asked for its menus
  // afterwards.
  DestroyWindow(frame);
  EXPECT_FALSE(IsMenu(bar));
  EXPECT_FALSE(IsMenu(sys));
}

TEST_F(MenuTest, EachWindowHasItsOwnSystemMenu) {
  HWND child = CreateWindow("MenuLog", "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, 10, 5, frame,
                            1, 0, nullptr);
  HWND other = CreateWindow("MenuLog", "Doc 2", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, 10, 5,
                            frame, 2, 0, nullptr);
  HMENU a = GetSystemMenu(child, FALSE), b = GetSystemMenu(other, FALSE);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  // The copy is made once; asking again gives the same handle, so changes made through it last
  // until a revert.
  EXPECT_EQ(GetSystemMenu(child, FALSE), a);
  auto ids = [](HMENU m) {
    std::vector<UINT> v;
    for (int i = 0; i < GetMenuItemCount(m); ++i) v.push_back(GetMenuItemID(m, i));
    return v;
  };
  // A child's menu ends with a separator and Next, nine entries in all; the frame's stops at Close
  // with seven.
  EXPECT_EQ(ids(a), (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE, 0,
                                       SC_NEXTWINDOW}));
  EXPECT_EQ(ids(GetSystemMenu(frame, FALSE)),
            (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
  char buf[32];
  GetMenuString(a, SC_CLOSE, buf, sizeof buf, MF_BYCOMMAND);
  EXPECT_STREQ(buf, "&Close\tCtrl+F4");
  // What one window's copy goes through, the other's does not.
  ASSERT_TRUE(DeleteMenu(a, SC_MINIMIZE, MF_BYCOMMAND));
  ModifyMenu(a, SC_NEXTWINDOW, MF_BYCOMMAND, SC_NEXTWINDOW, "Nex&t\tAlt+N");
  // Only the delete changes the count, from 9 to 8; ModifyMenu replaces an item in place.
  EXPECT_EQ(GetMenuItemCount(a), 8);
  EXPECT_EQ(GetMenuItemCount(b), 9);
  GetMenuString(b, SC_NEXTWINDOW, buf, sizeof buf, MF_BYCOMMAND);
  EXPECT_STREQ(buf, "&Next\tCtrl+F6");
  // Reverting drops the copy; the next one is the standard again.
  EXPECT_EQ(GetSystemMenu(child, TRUE), 0);
  EXPECT_FALSE(IsMenu(a));
  EXPECT_EQ(GetMenuItemCount(GetSystemMenu(child, FALSE)), 9);
}

TEST_F(MenuTest, ASystemMenuOutlivesTheBarThatHeldIt) {
  HWND child = CreateWindow("MenuLog", "Doc", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0, 0, 10, 5, frame,
                            1, 0, nullptr);
  HMENU sys = GetSystemMenu(child, FALSE);
  ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_SYSMENU, sys, ""));
  // The system menu was put in at position 0, so File has moved to 1.
  HMENU file = GetSubMenu(bar, 1);
  ASSERT_TRUE(DestroyMenu(bar));
  // Destroying the bar takes its ordinary popups along, but a system menu belongs to its window
  // and is spared.
  EXPECT_FALSE(IsMenu(file));
  EXPECT_TRUE(IsMenu(sys));
  EXPECT_EQ(GetSystemMenu(child, FALSE), sys);
}

// Needs no window, so it runs without the fixture.
TEST(MenuHandles, AFreedHandleComesBackOnlyWhenNoFreshOneIsLeft) {
  HMENU first = CreateMenu();
  ASSERT_TRUE(DestroyMenu(first));
  std::vector<HMENU> made;
  std::set<HMENU> seen;
  for (int i = 0; i < 0x10000; ++i) {
    HMENU h = CreateMenu();
    // Ends when no handle can be had or when the freed one returns; either way the fresh ones have
    // been used first.
    if (!h || h == first) break;
    made.push_back(h);
    EXPECT_TRUE(seen.insert(h).second) << "handle " << h << " given twice";
  }
  // The bound is below the loop's 65536 turns, which leaves room for handles that are held
  // elsewhere or never given out.
  EXPECT_GT(made.size(), 60000u);  // the table filled up before the old handle came back
  // Gives the handles back, so that later tests in the same process can still create menus.
  for (HMENU h : made) DestroyMenu(h);
  // If the loop ended on the old handle, it is a live menu again and is not in `made`. If not, the
  // handle is stale and this call just fails.
  DestroyMenu(first);
}
