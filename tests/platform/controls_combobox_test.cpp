// Combo boxes in use: the list drops below the box over the other windows, the keys move the
// selection, Enter and Esc close the list before they reach the dialog, typing is told.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

constexpr int kCombo = 601;

class ComboTest : public DialogTest {
 protected:
  // A drop-down combo box on screen row 3, a check box under it that the list covers.
  HWND make(DWORD kind) {
    probe().ending_ids = {IDOK, IDCANCEL};
    dlg = modeless(dialog("Find", 40, 10,
                          {combo(kCombo, 1, 0, 20, 6, WS_TABSTOP | kind),
                           button("&Ignore case", 602, 1, 1, 20, BS_AUTOCHECKBOX | WS_TABSTOP),
                           button("OK", IDOK, 1, 5, 8, BS_DEFPUSHBUTTON | WS_TABSTOP)}));
    cb = GetDlgItem(dlg, kCombo);
    for (const char* s : {"printf", "main", "malloc"}) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    pump();
    return cb;
  }
  bool dropped() { return SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  std::string shown() {
    char buf[64];
    GetWindowText(cb, buf, sizeof buf);
    return buf;
  }
  HWND dlg = 0, cb = 0;
};

TEST_F(ComboTest, AltDownDropsTheListOverTheControlsBelow) {
  make(CBS_DROPDOWN);
  EXPECT_TRUE(on_screen("Ignore case"));
  hb->key("Alt+Down");
  pump();
  EXPECT_TRUE(dropped());
  EXPECT_EQ(heard(kCombo, CBN_DROPDOWN), 1);
  EXPECT_FALSE(on_screen("Ignore case")) << hb->screen_text();
  EXPECT_NE(hb->row_text(5).find("printf"), std::string::npos) << hb->screen_text();
  EXPECT_EQ(GetActiveWindow(), dlg);  // the list takes neither activation nor focus
  EXPECT_EQ(GetParent(GetFocus()), cb);
  hb->key("Alt+Up");
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(heard(kCombo, CBN_CLOSEUP), 1);
  EXPECT_TRUE(on_screen("Ignore case"));
}

TEST_F(ComboTest, ArrowsSelectAndEnterClosesBeforeItEndsTheDialog) {
  make(CBS_DROPDOWN);
  hb->keys({"F4", "Down", "Down", "Enter"});
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(shown(), "main");  // the items as added: printf main malloc
  EXPECT_EQ(heard(kCombo, CBN_SELCHANGE), 2);
  EXPECT_EQ(heard(IDOK, BN_CLICKED), 0);
  hb->key("Enter");
  pump();
  EXPECT_EQ(heard(IDOK, BN_CLICKED), 1);
}

TEST_F(ComboTest, EscClosesTheListFirst) {
  make(CBS_DROPDOWN);
  hb->keys({"F4", "Esc"});
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(heard(IDCANCEL, BN_CLICKED), 0);
  hb->key("Esc");
  pump();
  EXPECT_EQ(heard(IDCANCEL, BN_CLICKED), 1);
}

TEST_F(ComboTest, ArrowsSelectWithTheListClosed) {
  make(CBS_DROPDOWN);
  hb->keys({"Down", "Down", "Up"});
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(shown(), "printf");
  EXPECT_EQ(heard(kCombo, CBN_SELCHANGE), 3);
}

TEST_F(ComboTest, TypingIsAnEditChange) {
  make(CBS_DROPDOWN);
  hb->type("ma");
  pump();
  EXPECT_EQ(shown(), "ma");
  EXPECT_EQ(heard(kCombo, CBN_EDITCHANGE), 2);
  EXPECT_EQ(SendMessage(cb, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboTest, AClickOnAnItemPicksIt) {
  make(CBS_DROPDOWN);
  RECT r;
  GetWindowRect(cb, &r);
  hb->click(r.right - 1, r.top);  // the arrow
  pump();
  ASSERT_TRUE(dropped());
  hb->click(r.left + 2, r.bottom + 2);  // the second item, inside the list's box
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(shown(), "main");
  EXPECT_EQ(heard(kCombo, CBN_SELCHANGE), 1);
}

TEST_F(ComboTest, TheListClosesWhenTheFocusLeaves) {
  make(CBS_DROPDOWN);
  hb->keys({"F4", "Tab"});
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 602));
}

TEST_F(ComboTest, ADropDownListSelectsByItsFirstLetter) {
  make(CBS_DROPDOWNLIST | CBS_SORT);
  EXPECT_EQ(GetFocus(), cb);
  hb->type("m");
  pump();
  EXPECT_EQ(shown(), "main");
  hb->type("m");
  pump();
  EXPECT_EQ(shown(), "malloc");
  EXPECT_EQ(heard(kCombo, CBN_SELCHANGE), 2);
  EXPECT_NE(hb->row_text(3).find("malloc"), std::string::npos);
  hb->key("Alt+Down");
  pump();
  EXPECT_TRUE(dropped());
  hb->keys({"Home", "Enter"});
  pump();
  EXPECT_EQ(shown(), "main");
}

// The scroll bar style of a combo box is its list's: the box itself keeps its last cell for the
// button, which a click there drops the list from.
TEST_F(ComboTest, AScrollBarStyleGoesToTheListNotTheBox) {
  for (DWORD kind : {DWORD{CBS_DROPDOWN}, DWORD{CBS_DROPDOWNLIST}}) {
    SCOPED_TRACE(kind);
    make(kind | WS_VSCROLL);
    RECT r;
    GetWindowRect(cb, &r);
    std::string row = hb->row_text(r.top);
    EXPECT_EQ(hb->cell(r.right - 1, r.top).ch, U'▼') << row;
    EXPECT_EQ(row.find("░"), std::string::npos) << row;
    hb->click(r.right - 1, r.top);
    pump();
    EXPECT_TRUE(dropped());
    DestroyWindow(dlg);
    pump();
  }
}

}  // namespace
