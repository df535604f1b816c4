// How the controls look in cells: each one alone in a dialog, its first row read back.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

// One case of the table: the control to create, the rows it should show and, where its state
// cannot be given in the template, a step that sets it. The rows also fix how many screen rows are
// read back.
struct Look {
  const char* name;
  DialogItem item;
  std::vector<std::string> rows;  // from the control's first row down, inside the dialog's box
  // Runs on the control once the dialog exists and before the messages are pumped, so the state it
  // sets is in the picture that is compared. Cases that need no such step leave it out.
  std::function<void(HWND)> setup = nullptr;
};

// The row from a cell on: the headless screen gives one character a cell.
std::string from_cell(const std::string& row, int cell) {
  // A byte offset, moved on by whole UTF-8 characters: the lead byte, then each continuation byte
  // (10xxxxxx). For "│ab" and cell 1 it passes the three bytes of the line and gives "ab". A row
  // with too few cells gives an empty string, since at stops at the row's size.
  size_t at = 0;
  for (int i = 0; i < cell && at < row.size(); ++i)
    do ++at;
    while (at < row.size() && (static_cast<unsigned char>(row[at]) & 0xC0) == 0x80);
  return row.substr(at);
}

// Joins the dialog fixture with the table's parameter, so each case gets a dialog of its own.
class ControlLook : public DialogTest, public ::testing::WithParamInterface<Look> {};

TEST_P(ControlLook, Cells) {
  const Look& c = GetParam();
  // A copy, because the parameter is const and the table leaves the position at 0, 0. All cases
  // are placed at 1, 1 here, which the screen position below depends on.
  DialogItem item = c.item;
  item.x = 1;
  item.y = 1;
  HWND d = modeless(dialog("Look", 30, 8, {item}));
  if (c.setup) c.setup(GetDlgItem(d, item.id));
  pump();
  // The dialog's client area starts at screen (5, 3): the item at (6, 4).
  for (size_t i = 0; i < c.rows.size(); ++i) {
    std::string row = from_cell(hb->row_text(4 + static_cast<int>(i)), 6);
    // Compares only as many bytes as the expected row has, so what stands to the right of the
    // control does not matter. Blanks that the control must paint itself therefore have to be
    // written out in the table.
    EXPECT_EQ(row.substr(0, c.rows[i].size()), c.rows[i]) << "row " << i << "\n" << hb->screen_text();
  }
}

// Trailing blanks are part of what is expected: "Pattern:" is 8 cells in a control of 12, so 4
// blanks follow. The last argument names each test after its case, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlLook,
    ::testing::Values(
        Look{"LeftText", {"static", "&Pattern:", 1, kShown | SS_LEFT, 0, 0, 12, 1}, {"Pattern:    "}},
        Look{"CentredText", {"static", "abc", 1, kShown | SS_CENTER, 0, 0, 9, 1}, {"   abc   "}},
        Look{"RightText", {"static", "abc", 1, kShown | SS_RIGHT, 0, 0, 9, 1}, {"      abc"}},
        Look{"NoPrefixKeepsTheAmpersand", {"static", "A&B", 1, kShown | SS_NOPREFIX, 0, 0, 5, 1}, {"A&B  "}},
        Look{"TextWrapsOverItsRows", {"static", "Setup will install the demo", 1, kShown, 0, 0, 12, 3},
             {"Setup will  ", "install the ", "demo        "}},
        Look{"AFrame", {"static", "", 1, kShown | SS_BLACKFRAME, 0, 0, 4, 3}, {"┌──┐", "│  │", "└──┘"}},
        Look{"ALineOfOneRow", {"static", "", 1, kShown | SS_BLACKRECT, 0, 0, 4, 1}, {"────"}},
        Look{"PushButton", {"button", "Cancel", 2, kShown | BS_PUSHBUTTON, 0, 0, 10, 1}, {"[ Cancel ]"}},
        Look{"DefaultButton", {"button", "OK", 1, kShown | BS_DEFPUSHBUTTON, 0, 0, 8, 1}, {"<  OK  >"}},
        Look{"CheckBox", {"button", "&Ignore case", 602, kShown | BS_AUTOCHECKBOX, 0, 0, 16, 1}, {"[ ] Ignore case"}},
        Look{"CheckedBox", {"button", "&Ignore case", 602, kShown | BS_AUTOCHECKBOX, 0, 0, 16, 1}, {"[x] Ignore case"},
             [](HWND h) { SendMessage(h, BM_SETCHECK, 1, 0); }},
        Look{"ThirdState", {"button", "Mixed", 3, kShown | BS_3STATE, 0, 0, 10, 1}, {"[-] Mixed"},
             [](HWND h) { SendMessage(h, BM_SETCHECK, 2, 0); }},
        Look{"RadioButton", {"button", "&Block", 623, kShown | BS_AUTORADIOBUTTON, 0, 0, 10, 1}, {"(•) Block"},
             [](HWND h) { SendMessage(h, BM_SETCHECK, 1, 0); }},
        Look{"GroupBox", {"button", "Cursor", 5, kShown | BS_GROUPBOX, 0, 0, 12, 3},
             {"┌ Cursor ──┐", "│          │", "└──────────┘"}},
        Look{"EditField", {"edit", "text", 5, kShown, 0, 0, 8, 1}, {"text    "}},
        Look{"BorderedEditGetsABox", {"edit", "text", 5, kShown | WS_BORDER, 0, 0, 8, 3},
             {"┌──────┐", "│text  │", "└──────┘"}},
        Look{"DropDownList", {"combobox", "", 5, kShown | CBS_DROPDOWNLIST, 0, 0, 8, 4}, {"two    ▼"},
             [](HWND h) {
               // The strings go in first, as the selection is an index from 0 into them: 1 picks
               // "two". The list stays closed, so one row is compared although the control is 4
               // high: 3 letters, 4 blanks and the arrow fill its 8 cells.
               SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
               SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
               SendMessage(h, CB_SETCURSEL, 1, 0);
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads attributes and colours of single cells, which the comparison of row text in the table
// above cannot see.
TEST_F(DialogTest, TheMnemonicIsUnderlinedAndDisabledTextGreyed) {
  HWND d = modeless(dialog("Look", 30, 8, {text("&Pattern:", 1, 1, 1, 12), button("Cancel", 2, 1, 2, 10)}));
  // Disabled before the pump, so that the button's painting already finds it disabled.
  EnableWindow(GetDlgItem(d, 2), FALSE);
  pump();
  EXPECT_TRUE(hb->cell(6, 4).attrs & ATTR_UNDERLINE);   // P
  EXPECT_FALSE(hb->cell(7, 4).attrs & ATTR_UNDERLINE);  // a
  COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // A COLORREF keeps red in its low byte and blue in the third, while the cell's colour has red on
  // top, so the bytes are put in the other order: 0x030201 becomes 0x010203.
  uint32_t rgb = (GetRValue(grey) << 16) | (GetGValue(grey) << 8) | GetBValue(grey);
  EXPECT_EQ(hb->cell(8, 5).fg, rgb);  // "C" of the disabled Cancel
}

}  // namespace
