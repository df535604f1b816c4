// What menus look like: the bar on row 0 of the frame, popups laid out in columns, states
// in colours and marks.
#include "menu_fixture.h"

using namespace menutest;

namespace {

// Only trailing blanks go, since a screen row is padded out to the full width. Leading blanks
// stay, because they show the column where something starts. A wholly blank row becomes "".
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

TEST_F(MenuTest, BarAndPopupAreLaidOutWithKeysRightAligned) {
  Picture p = screen_while({"Alt+F"}, {"Esc", "Esc"});
  ASSERT_FALSE(p.rows.empty());
  std::vector<std::string> want = {
      " File  Edit  Help",
      "┌────────────────────┐",
      "│  Open...        F3 │",
      "│  Save           F2 │",
      "├────────────────────┤",
      "│✓ Word Wrap         │",
      "│  Print             │",
      "├────────────────────┤",
      "│  Exit       Alt+F4 │",
      "└────────────────────┘",
  };
  for (size_t y = 0; y < want.size(); ++y) EXPECT_EQ(trimmed(p.rows[y]), want[y]) << "row " << y;
  // Once menu mode has ended, nothing of the popup is left.
  EXPECT_EQ(trimmed(hb->row_text(2)), "");
}

TEST_F(MenuTest, StatesShowInColoursAndUnderlines) {
  Picture p = screen_while({"Alt+F"}, {"Esc", "Esc"});
  ASSERT_FALSE(p.rows.empty());
  struct Case {
    const char* what;
    // Columns and rows count from 0 and match the picture in the test above. In " File  Edit" the
    // F is at x 1 and the E at x 7. Inside the popup the border is x 0 and two columns are kept
    // for the mark, so a label starts at x 3. Row 6 is Print, the greyed item.
    int x, y;
    int fg, bg;
    bool underlined;
  } cases[] = {
      {"the open bar item", 2, 0, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, false},
      {"its mnemonic", 1, 0, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, true},
      {"another bar item's mnemonic", 7, 0, COLOR_MENUTEXT, COLOR_MENU, true},
      {"the highlighted first item", 4, 2, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, false},
      {"its mnemonic", 3, 2, COLOR_HIGHLIGHTTEXT, COLOR_HIGHLIGHT, true},
      {"a plain item", 4, 3, COLOR_MENUTEXT, COLOR_MENU, false},
      {"a greyed item", 4, 6, COLOR_GRAYTEXT, COLOR_MENU, false},
      {"a greyed item's mnemonic", 3, 6, COLOR_GRAYTEXT, COLOR_MENU, true},
  };
  for (const Case& c : cases) {
    const platform::Cell& cell = p.at(c.x, c.y);
    // The table holds COLOR_ indexes, which shown() turns into what a cell holds.
    EXPECT_EQ(cell.fg, shown(c.fg)) << c.what;
    EXPECT_EQ(cell.bg, shown(c.bg)) << c.what;
    EXPECT_EQ((cell.attrs & ATTR_UNDERLINE) != 0, c.underlined) << c.what;
  }
}

TEST_F(MenuTest, GreyingDoneAsThePopupOpensShowsInIt) {
  on_message() = [&](HWND, UINT m, WPARAM wp, LPARAM) {
    // GetSubMenu counts from 0, so this reacts to Edit alone. The item is greyed through the bar,
    // as a lookup by command also searches the popups.
    if (m == WM_INITMENUPOPUP && wp == GetSubMenu(bar, 1)) EnableMenuItem(bar, kCut, MF_BYCOMMAND | MF_GRAYED);
  };
  Picture p = screen_while({"Alt+E"}, {"Esc", "Esc"});
  ASSERT_FALSE(p.rows.empty());
  EXPECT_EQ(trimmed(p.rows[3]), "      │  Cut  │");
  // The popup's border is at x 6 and its labels start at x 9, so x 10 is the "u" of Cut. Row 4 is
  // the next item, which must stay ungreyed.
  EXPECT_EQ(p.at(10, 3).fg, shown(COLOR_GRAYTEXT));
  EXPECT_EQ(p.at(10, 4).fg, shown(COLOR_MENUTEXT));
}

TEST_F(MenuTest, MaximisedChildBoxesJoinTheBar) {
  HWND child = CreateWindow("MenuLog", "Doc", WS_CHILD | WS_VISIBLE | WS_SYSMENU | WS_CAPTION, 0, 0, 10, 5,
                            frame, 1, 0, nullptr);
  HMENU sys = GetSystemMenu(child, FALSE);
  ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_SYSMENU, sys, ""));
  ASSERT_TRUE(AppendMenu(bar, MF_SYSMENU | MF_HELP, SC_RESTORE, ""));
  DrawMenuBar(frame);
  // The three menus of the bar and the two items just added.
  EXPECT_EQ(GetMenuItemCount(bar), 5);
  std::string row = hb->row_text(0);
  // size() counts bytes and ■ takes three in UTF-8, so the length is taken from the expected
  // string itself.
  EXPECT_EQ(trimmed(row).substr(0, std::string("[■] File  Edit  Help").size()), "[■] File  Edit  Help");
  EXPECT_EQ(row.substr(row.size() - std::string("[↕]").size()), "[↕]");
  // Taken off again, the child's system menu is still the child's.
  ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
  ASSERT_TRUE(RemoveMenu(bar, SC_RESTORE, MF_BYCOMMAND));
  DrawMenuBar(frame);
  EXPECT_TRUE(IsMenu(sys));
  EXPECT_EQ(GetSystemMenu(child, FALSE), sys);
  EXPECT_EQ(trimmed(hb->row_text(0)), " File  Edit  Help");
}
