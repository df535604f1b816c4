// List boxes and combo boxes answer the same table of messages: sorted adds, prefix and exact
// searches without regard to case, the selection, texts, item data, deleting and resetting.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

// The operations are named apart from the LB_ and CB_ messages, so that one table can drive both
// kinds of control.
enum class Op { Add, Insert, Delete, Reset, Count, GetSel, SetSel, Text, TextLen, Find, FindExact, Select, SetData, GetData };

// One message and its expected answer. The arg is usually a string, but SetData passes a number
// through it; without a want_text the buffer is not looked at.
struct Step {
  Op op;
  WPARAM wp;
  const char* arg;
  LRESULT want;
  const char* want_text = nullptr;
};

// There is no default case, so a compiler that checks switches over enums can point out an
// operation added without its message.
UINT list_message(Op op) {
  switch (op) {
    case Op::Add: return LB_ADDSTRING;
    case Op::Insert: return LB_INSERTSTRING;
    case Op::Delete: return LB_DELETESTRING;
    case Op::Reset: return LB_RESETCONTENT;
    case Op::Count: return LB_GETCOUNT;
    case Op::GetSel: return LB_GETCURSEL;
    case Op::SetSel: return LB_SETCURSEL;
    case Op::Text: return LB_GETTEXT;
    case Op::TextLen: return LB_GETTEXTLEN;
    case Op::Find: return LB_FINDSTRING;
    case Op::FindExact: return LB_FINDSTRINGEXACT;
    case Op::Select: return LB_SELECTSTRING;
    case Op::SetData: return LB_SETITEMDATA;
    case Op::GetData: return LB_GETITEMDATA;
  }
  return 0;
}

// This has to cover the same operations as list_message, since both are run over the whole table.
UINT combo_message(Op op) {
  switch (op) {
    case Op::Add: return CB_ADDSTRING;
    case Op::Insert: return CB_INSERTSTRING;
    case Op::Delete: return CB_DELETESTRING;
    case Op::Reset: return CB_RESETCONTENT;
    case Op::Count: return CB_GETCOUNT;
    case Op::GetSel: return CB_GETCURSEL;
    case Op::SetSel: return CB_SETCURSEL;
    case Op::Text: return CB_GETLBTEXT;
    case Op::TextLen: return CB_GETLBTEXTLEN;
    case Op::Find: return CB_FINDSTRING;
    case Op::FindExact: return CB_FINDSTRINGEXACT;
    case Op::Select: return CB_SELECTSTRING;
    case Op::SetData: return CB_SETITEMDATA;
    case Op::GetData: return CB_GETITEMDATA;
  }
  return 0;
}

// A search begins with the item after the given index, so -1 makes it begin at item 0. For Insert
// the same value means to append at the end.
constexpr WPARAM kFromStart = static_cast<WPARAM>(-1);

// The steps build on each other, so one added or moved changes the indexes expected after it.
// Inserting "zz" at 0 pushes the selected cherry from 2 to 3; deleting item 3 then removes cherry
// and the selection with it, and leaves five items, with Apple at 1 for the data steps. Setting
// the selection to 10 fails and also clears it. LB_ERR serves for combo boxes too, as CB_ERR has
// the same value.
const std::vector<Step>& steps() {
  static const std::vector<Step> s{
      {Op::Add, 0, "pear", 0},
      {Op::Add, 0, "Apple", 0},
      {Op::Add, 0, "banana", 1},
      {Op::Add, 0, "cherry", 2},  // Apple banana cherry pear: sorted without regard to case
      {Op::Count, 0, nullptr, 4},
      {Op::Text, 3, nullptr, 4, "pear"},
      {Op::TextLen, 1, nullptr, 6},
      {Op::Text, 9, nullptr, LB_ERR},
      {Op::Find, kFromStart, "B", 1},
      {Op::Find, kFromStart, "apple", 0},
      {Op::Find, 1, "b", 1},  // round the end back to where it began
      {Op::Find, 0, "p", 3},
      {Op::Find, kFromStart, "kiwi", LB_ERR},
      {Op::FindExact, kFromStart, "APPLE", 0},
      {Op::FindExact, kFromStart, "app", LB_ERR},
      {Op::GetSel, 0, nullptr, LB_ERR},
      {Op::Select, kFromStart, "ch", 2},
      {Op::GetSel, 0, nullptr, 2},
      {Op::Select, kFromStart, "zz", LB_ERR},
      {Op::GetSel, 0, nullptr, 2},
      {Op::Insert, 0, "zz", 0},  // inserting does not sort
      {Op::GetSel, 0, nullptr, 3},
      {Op::Insert, kFromStart, "last", 5},
      {Op::Insert, 9, "far", LB_ERR},
      {Op::Text, 5, nullptr, 4, "last"},
      {Op::Delete, 3, nullptr, 5},
      {Op::GetSel, 0, nullptr, LB_ERR},
      {Op::Delete, 7, nullptr, LB_ERR},
      {Op::SetData, 1, reinterpret_cast<const char*>(42), 0},
      {Op::GetData, 1, nullptr, 42},
      {Op::GetData, 0, nullptr, 0},
      {Op::SetSel, 1, nullptr, 1},
      {Op::SetSel, 10, nullptr, LB_ERR},
      {Op::GetSel, 0, nullptr, LB_ERR},
      {Op::Reset, 0, nullptr, 0},
      {Op::Count, 0, nullptr, 0},
      {Op::Find, kFromStart, "", LB_ERR},
  };
  return s;
}

// The control has to be empty and sorted when this starts, or the first indexes are already wrong.
// The message function decides which kind of control the steps are put to.
void run_steps(HWND ctl, UINT (*message)(Op)) {
  for (size_t i = 0; i < steps().size(); ++i) {
    const Step& s = steps()[i];
    // The "?" is no item's text, so a message that answers with the right length but writes
    // nothing still fails the comparison.
    char buf[64] = "?";
    // Reading a text is the one operation where lParam is a buffer to fill, not something handed
    // to the control.
    LPARAM lp = s.op == Op::Text ? reinterpret_cast<LPARAM>(buf) : reinterpret_cast<LPARAM>(s.arg);
    LRESULT r = SendMessage(ctl, message(s.op), s.wp, lp);
    EXPECT_EQ(r, s.want) << "step " << i;
    if (s.want_text) {
      EXPECT_STREQ(buf, s.want_text) << "step " << i;
    }
  }
}

TEST_F(DialogTest, AListBoxAnswersTheTable) {
  // LBS_SORT is needed for the table: without it "Apple" would be added at 1 instead of 0.
  HWND d = modeless(dialog("List", 30, 10, {list(641, 1, 1, 20, 6, WS_BORDER | LBS_SORT)}));
  run_steps(GetDlgItem(d, 641), list_message);
}

TEST_F(DialogTest, AComboBoxAnswersTheTable) {
  // Both kinds are tried, the drop-down list without an edit and the drop-down box with one, each
  // with its own empty list.
  HWND d = modeless(dialog("Combo", 30, 10,
                           {combo(701, 1, 1, 20, 6, CBS_DROPDOWNLIST | CBS_SORT),
                            combo(601, 1, 3, 20, 6, CBS_DROPDOWN | CBS_SORT)}));
  run_steps(GetDlgItem(d, 701), combo_message);
  run_steps(GetDlgItem(d, 601), combo_message);
}

TEST_F(DialogTest, TheComboBoxEditShowsTheSelection) {
  HWND d = modeless(dialog("Combo", 30, 10, {combo(601, 1, 1, 20, 6)}));
  HWND c = GetDlgItem(d, 601);
  for (const char* s : {"*.c", "*.h", "Makefile"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  char buf[32];
  SendMessage(c, CB_SETCURSEL, 1, 0);
  GetWindowText(c, buf, sizeof buf);
  EXPECT_STREQ(buf, "*.h");
  // The search goes by prefix without regard to case, so "make" selects "Makefile", and the edit
  // shows the item's spelling, not the searched one.
  SendMessage(c, CB_SELECTSTRING, kFromStart, reinterpret_cast<LPARAM>("make"));
  GetDlgItemText(d, 601, buf, sizeof buf);
  EXPECT_STREQ(buf, "Makefile");
  SetDlgItemText(d, 601, "typed");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);  // the text alone leaves the selection
  // The end 0xFFFF is cut to the length of "typed", so the range read back is 0 to 5.
  EXPECT_EQ(SendMessage(c, CB_SETEDITSEL, 0, MAKELONG(0, 0xFFFF)), TRUE);
  EXPECT_EQ(SendMessage(c, CB_GETEDITSEL, 0, 0), MAKELONG(0, 5));
  SendMessage(c, CB_LIMITTEXT, 6, 0);
  EXPECT_EQ(heard(601, CBN_EDITCHANGE), 0);  // none of these was the user's
  // Resetting empties the edit along with the list, though its text was set separately.
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  GetWindowText(c, buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  // A drop-down list has no edit: its text is the selected item's.
  HWND l = GetDlgItem(modeless(dialog("List", 30, 10, {combo(703, 1, 1, 20, 6, CBS_DROPDOWNLIST)})), 703);
  SendMessage(l, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Ctrl+F4"));
  EXPECT_EQ(SendMessage(l, CB_SETEDITSEL, 0, 0), CB_ERR);
  // On a drop-down list, setting the text selects the item that matches it without regard to case,
  // and so the text read back has the item's capitals.
  EXPECT_EQ(SendMessage(l, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ctrl+f4")), TRUE);
  GetWindowText(l, buf, sizeof buf);
  EXPECT_STREQ(buf, "Ctrl+F4");
}

TEST_F(DialogTest, ListBoxTabStopsLineUpColumns) {
  HWND d = modeless(dialog("Printers", 40, 8, {list(797, 1, 1, 30, 4, WS_BORDER | LBS_USETABSTOPS)}));
  HWND l = GetDlgItem(d, 797);
  SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a\tb"));
  SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Laser on LPT1:\tLaser=HPPCL,LPT1:"));
  // Stops count cells from the start of the row: "a" is in column 0 and the tab takes "b" to
  // column 10, which leaves nine blanks between them.
  int stops[] = {10};
  SendMessage(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  pump();
  EXPECT_NE(row_with("a         b").size(), 0u) << hb->screen_text();
  int beyond[] = {40};  // beyond the width: what follows the tab is out of sight
  // The new stop replaces the old one for the items already in the list. At 40 it lies past the 30
  // cells of the box, so the text before the tab stays and "HPPCL" is gone.
  SendMessage(l, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(beyond));
  pump();
  EXPECT_TRUE(on_screen("Laser on LPT1:"));
  EXPECT_FALSE(on_screen("HPPCL"));
}

}  // namespace
