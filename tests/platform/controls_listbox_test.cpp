// A list box driven by the keyboard and the mouse: the selection, its notifications, the
// scroll bar of a list longer than its box, and redrawing switched off.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

constexpr int kList = 641;

class ListBoxTest : public DialogTest {
 protected:
  // Twelve items in a box of four rows (two inside the border) on screen rows 3..6.
  void SetUp() override {
    DialogTest::SetUp();
    probe().ending_ids = {};
    dlg = modeless(dialog("Files", 30, 10, {list(kList, 1, 0, 20, 4), button("OK", IDOK, 1, 6, 8, BS_DEFPUSHBUTTON)}));
    lb = GetDlgItem(dlg, kList);
    for (const char* s : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
                          "juliet", "kilo", "lima"})
      SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    pump();
  }
  LRESULT sel() { return SendMessage(lb, LB_GETCURSEL, 0, 0); }
  HWND dlg = 0, lb = 0;
};

struct KeyCase {
  std::vector<std::string> keys;
  int sel;
  int top;
  int changes;  // LBN_SELCHANGE heard
};

class ListBoxKeys : public ListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListBoxKeys, MoveTheSelection) {
  const KeyCase& c = GetParam();
  hb->keys(c.keys);
  pump();
  EXPECT_EQ(sel(), c.sel);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), c.top);
  EXPECT_EQ(heard(kList, LBN_SELCHANGE), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Table, ListBoxKeys,
                         ::testing::Values(KeyCase{{"Down"}, 0, 0, 1}, KeyCase{{"Down", "Down", "Down"}, 2, 1, 3},
                                           KeyCase{{"End"}, 11, 10, 1}, KeyCase{{"End", "Home"}, 0, 0, 2},
                                           KeyCase{{"Down", "Up"}, 0, 0, 1}, KeyCase{{"PgDn"}, 1, 0, 1},
                                           KeyCase{{"j"}, 9, 8, 1}, KeyCase{{"h", "i"}, 8, 7, 2},
                                           KeyCase{{"e", "e"}, 4, 3, 1}, KeyCase{{"z"}, -1, 0, 0}));

TEST_F(ListBoxTest, ATallListGetsAScrollBar) {
  std::string row = hb->row_text(4);
  EXPECT_NE(row.find("alpha"), std::string::npos) << hb->screen_text();
  EXPECT_NE(row.find("▲"), std::string::npos) << row;
  hb->key("End");
  pump();
  EXPECT_NE(hb->row_text(5).find("lima"), std::string::npos) << hb->screen_text();
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
  pump();
  EXPECT_EQ(hb->row_text(4).find("▲"), std::string::npos) << hb->screen_text();  // it fits now
}

TEST_F(ListBoxTest, TheScrollBarScrolls) {
  RECT r;
  GetWindowRect(lb, &r);
  hb->click(r.right - 1, r.bottom - 2);  // the down arrow
  pump();
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(sel(), LB_ERR);  // scrolling selects nothing
}

TEST_F(ListBoxTest, AClickSelectsAndADoubleClickIsTold) {
  RECT r;
  GetWindowRect(lb, &r);
  hb->click(r.left + 3, r.top + 2);  // the second row inside the border
  pump();
  EXPECT_EQ(sel(), 1);
  EXPECT_EQ(GetFocus(), lb);
  EXPECT_EQ(heard(kList, LBN_SELCHANGE), 1);
  hb->click(r.left + 3, r.top + 2);
  pump();
  EXPECT_EQ(heard(kList, LBN_DBLCLK), 1);
  EXPECT_EQ(heard(kList, LBN_SELCHANGE), 1);
}

TEST_F(ListBoxTest, WithoutLbsNotifyNothingIsTold) {
  HWND quiet = GetDlgItem(modeless(dialog("Quiet", 30, 8, {list(5, 1, 1, 20, 4, WS_BORDER | WS_TABSTOP)})), 5);
  SendMessage(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  hb->key("Down");
  pump();
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(heard(5, LBN_SELCHANGE), 0);
}

TEST_F(ListBoxTest, RedrawingOffKeepsTheScreen) {
  SendMessage(lb, WM_SETREDRAW, FALSE, 0);
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zulu"));
  pump();
  EXPECT_TRUE(on_screen("alpha"));
  EXPECT_FALSE(on_screen("zulu"));
  SendMessage(lb, WM_SETREDRAW, TRUE, 0);
  pump();
  EXPECT_FALSE(on_screen("alpha"));
  EXPECT_TRUE(on_screen("zulu"));
}

}  // namespace

// The selected row is highlighted from the box's left border to its right one, with the focus
// and without, whatever the length of its text.
TEST_F(ListBoxTest, TheHighlightCoversTheWholeRow) {
  RECT r;
  GetWindowRect(lb, &r);
  for (bool focused : {true, false}) {
    for (int item : {0, 1}) {  // "alpha", "bravo": the rows inside the border
      SendMessage(lb, LB_SETCURSEL, item, 0);
      if (focused) SetFocus(lb);
      else SetFocus(GetDlgItem(dlg, IDOK));
      pump();
      COLORREF want = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
      uint32_t rgb = (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want);
      int y = r.top + 1 + item;
      for (int x = r.left + 1; x < r.right - 2; ++x) EXPECT_EQ(hb->cell(x, y).bg, rgb) << "cell " << x << " of item " << item << (focused ? " with the focus" : "");
    }
  }
}
