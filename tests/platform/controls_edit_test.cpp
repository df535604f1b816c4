// The single-line edit: typing, deleting, moving and selecting by whole characters, the
// limit, the clipboard keys, pastes, EM_SETSEL, scrolling and EN_CHANGE.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

constexpr int kField = 507;

// Offsets and the limit count bytes of UTF-8, not characters or cells, so "é" takes two. A limit
// of 0 leaves the field's own limit alone.
struct EditCase {
  const char* name;
  const char* initial;
  // A third form, "|text", pastes the text instead of typing it.
  std::vector<std::string> keys;  // a key name, or "=text" to type text
  const char* text;               // what the field holds at the end
  int sel_begin, sel_end;         // the selection at the end
  size_t limit = 0;
};

class EditKeys : public DialogTest, public ::testing::WithParamInterface<EditCase> {};

// The dialog is modal and its call returns only when it has ended, so everything is set up
// beforehand: the hooks that fill and read the field, then the whole key script. The checks run on
// what the end hook copied out.
TEST_P(EditKeys, EditTheField) {
  const EditCase& c = GetParam();
  probe().on_init = [&](HWND h) {
    SetDlgItemText(h, kField, c.initial);
    if (c.limit) SendDlgItemMessage(h, kField, EM_LIMITTEXT, c.limit, 0);
    // The caret starts at the end, nothing selected.
    SendDlgItemMessage(h, kField, EM_SETSEL, 0, MAKELONG(0x7FFF, 0x7FFF));
  };
  probe().init_result = FALSE;
  std::string got;
  LRESULT sel = 0;
  // Text and selection are copied while the field still exists; after the dialog call returns
  // there is no window left to ask.
  probe().on_end = [&](HWND h) {
    char buf[64];
    GetDlgItemText(h, kField, buf, sizeof buf);
    got = buf;
    sel = SendDlgItemMessage(h, kField, EM_GETSEL, 0, 0);
  };
  for (const std::string& k : c.keys) {
    if (k[0] == '=') hb->type(k.substr(1));
    else if (k[0] == '|') hb->paste(k.substr(1));
    else hb->key(k);
  }
  // Enter comes last in the script and presses the default OK button, which ends the dialog with
  // the IDOK checked below.
  hb->key("Enter");
  // The dialog call takes a plain function pointer, which a static member of a local struct can
  // supply.
  struct Focus {
    static BOOL proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
      if (m == WM_INITDIALOG) {
        TestDlgProc(h, m, wp, lp);
        SetFocus(GetDlgItem(h, kField));
        // FALSE tells the dialog manager that the focus has been set here; with TRUE it would
        // choose the focused control itself.
        return FALSE;
      }
      return TestDlgProc(h, m, wp, lp);
    }
  };
  DialogTemplate t = dialog("Edit", 40, 5, {edit(kField, 1, 1, 30), button("OK", IDOK, 1, 2, 8, BS_DEFPUSHBUTTON)});
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, frame, Focus::proc, 0), IDOK);
  EXPECT_EQ(got, c.text);
  // EM_GETSEL packs both offsets into one result, the start in the low word and the end in the
  // high word.
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(sel)), c.sel_begin);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(sel)), c.sel_end);
}

// In LimitCountsBytesOfWholeCharacters "abcd" fills 4 of 5 bytes and "é" needs two, so it is
// refused whole rather than cut in half. In CtrlArrowsMoveByWords the first jump goes from 0 to
// the start of "two" at 4, and the shifted one selects on to the end at 7.
INSTANTIATE_TEST_SUITE_P(
    Table, EditKeys,
    ::testing::Values(
        EditCase{"Type", "", {"=abc"}, "abc", 3, 3},
        EditCase{"BackspaceDeletesBehind", "abc", {"BkSp"}, "ab", 2, 2},
        EditCase{"HomeThenDel", "abc", {"Home", "Del"}, "bc", 0, 0},
        EditCase{"TypeInTheMiddle", "ac", {"Left", "=b"}, "abc", 2, 2},
        EditCase{"EndAfterHome", "abc", {"Home", "End", "=d"}, "abcd", 4, 4},
        EditCase{"ShiftSelectsAndTypingReplaces", "abcd", {"Home", "Right", "Shift+Right", "Shift+Right", "=X"},
                 "aXd", 2, 2},
        EditCase{"ShiftEndThenBackspace", "abc", {"Home", "Right", "Shift+End", "BkSp"}, "a", 1, 1},
        EditCase{"ShiftHomeSelects", "abc", {"Shift+Home"}, "abc", 0, 3},
        EditCase{"LeftCollapsesASelection", "abc", {"Shift+Home", "Left"}, "abc", 0, 0},
        EditCase{"WideCharactersDeleteWhole", "hé", {"BkSp"}, "h", 1, 1},
        EditCase{"WideCharactersStepWhole", "aéb", {"Left", "Left", "Del"}, "ab", 1, 1},
        EditCase{"EmojiDeletesWhole", "x😀", {"Home", "Right", "Del"}, "x", 1, 1},
        EditCase{"LimitStopsTyping", "", {"=abcdefg"}, "abcde", 5, 5, 5},
        EditCase{"LimitCountsBytesOfWholeCharacters", "abcd", {"=é"}, "abcd", 4, 4, 5},
        EditCase{"CtrlCopyAndCtrlPaste", "abc", {"Shift+Home", "Ctrl+C", "End", "Ctrl+V"}, "abcabc", 6, 6},
        EditCase{"CtrlCutTakesTheSelection", "abc", {"Shift+Left", "Ctrl+X", "Home", "Ctrl+V"}, "cab", 1, 1},
        EditCase{"ShiftDelCutsShiftInsPastes", "abc", {"Shift+Left", "Shift+Del", "Home", "Shift+Ins"}, "cab", 1, 1},
        EditCase{"CtrlInsCopies", "ab", {"Shift+Home", "Ctrl+Ins", "End", "Shift+Ins"}, "abab", 4, 4},
        EditCase{"APasteGivesItsFirstLine", "<", {"|one\ntwo"}, "<one", 4, 4},
        EditCase{"APasteReplacesTheSelection", "old", {"Shift+Home", "|new\r\n"}, "new", 3, 3},
        EditCase{"CtrlArrowsMoveByWords", "one two", {"Home", "Ctrl+Right", "Shift+Ctrl+Right"}, "one two", 4, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A modeless dialog of one field, on screen row 4.
class EditField : public DialogTest {
 protected:
  HWND field_dialog(int width) { return modeless(dialog("Edit", 40, 5, {edit(kField, 1, 1, width)})); }
};

TEST_F(EditField, SetSelWholeAndNone) {
  HWND d = field_dialog(20);
  SetDlgItemText(d, kField, "hello");
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(0, 0));  // a new text: caret at 0
  // An end past the text is cut to its length, here 5; 0xFFFF below does the same.
  SendDlgItemMessage(d, kField, EM_SETSEL, 0, MAKELONG(0, 32767));
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(0, 5));
  SendDlgItemMessage(d, kField, EM_SETSEL, 0, MAKELONG(1, 0xFFFF));
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(1, 5));
  // A start of 0xFFFF means no selection: the range 1 to 5 collapses to 5, and the 0 given as the
  // end is not used.
  SendDlgItemMessage(d, kField, EM_SETSEL, 0, MAKELONG(0xFFFF, 0));
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(5, 5));
  // Offsets inside a character go to its start.
  SetDlgItemText(d, kField, "é");
  // "é" is two bytes long, so offset 1 falls inside it and goes back to 0.
  SendDlgItemMessage(d, kField, EM_SETSEL, 0, MAKELONG(0, 1));
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(0, 0));
}

TEST_F(EditField, ChangesAreToldAsEnChange) {
  HWND d = field_dialog(20);
  SetDlgItemText(d, kField, "x");  // a new text is a change too
  EXPECT_EQ(heard(kField, EN_CHANGE), 1);
  hb->type("ab");
  // After Home the caret is at 0, where BkSp finds nothing to delete. The total of 4 is one for
  // the new text, two for the typed letters and one for Del.
  hb->keys({"Left", "Home", "BkSp", "Del"});  // of these only Del changes the text
  pump();
  EXPECT_EQ(heard(kField, EN_CHANGE), 4);
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETMODIFY, 0, 0), TRUE);
}

TEST_F(EditField, ScrollsToKeepTheCaretInView) {
  field_dialog(6);
  hb->type("abcdefghij");
  pump();
  // The field's row shows the end of the text with the caret after it.
  std::string row = hb->row_text(4);
  // The caret after the last letter needs a cell of its own, so a field of six cells has room for
  // just five letters here.
  EXPECT_NE(row.find("fghij"), std::string::npos) << row;
  EXPECT_EQ(row.find("abcd"), std::string::npos) << row;
  hb->key("Home");
  pump();
  row = hb->row_text(4);
  // With the caret on the first letter no extra cell is needed, and all six cells show text.
  EXPECT_NE(row.find("abcdef"), std::string::npos) << row;
  EXPECT_TRUE(hb->cursor().visible);
  EXPECT_EQ(hb->cursor().y, 4);
}

TEST_F(EditField, TheMouseSetsTheCaretAndSelects) {
  HWND d = field_dialog(20);
  SetDlgItemText(d, kField, "hello world");
  RECT r;
  GetWindowRect(GetDlgItem(d, kField), &r);
  // The text starts in the field's first cell, so for ASCII the distance from the left edge is the
  // offset: cell 6 is the "w".
  hb->click(r.left + 6, r.top);
  pump();
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(6, 6));
  // The cell where the drag ends is not selected itself: from cell 2 to cell 5 gives the range 2
  // to 5, which is "llo".
  hb->drag(r.left + 2, r.top, r.left + 5, r.top);
  pump();
  EXPECT_EQ(SendDlgItemMessage(d, kField, EM_GETSEL, 0, 0), MAKELONG(2, 5));
}

TEST_F(EditField, ReplaceSelAndClear) {
  HWND d = field_dialog(20);
  SetDlgItemText(d, kField, "abc");
  SendDlgItemMessage(d, kField, EM_SETSEL, 0, MAKELONG(1, 2));
  SendDlgItemMessage(d, kField, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XY"));
  char buf[16];
  GetDlgItemText(d, kField, buf, sizeof buf);
  EXPECT_STREQ(buf, "aXYc");
  // WM_CLEAR deletes just what is selected, so the "a" has to be selected first.
  SendDlgItemMessage(d, kField, EM_SETSEL, 0, MAKELONG(0, 1));
  SendDlgItemMessage(d, kField, WM_CLEAR, 0, 0);
  GetDlgItemText(d, kField, buf, sizeof buf);
  EXPECT_STREQ(buf, "XYc");
}

}  // namespace

// A field holding far more than it shows: the part shown follows the caret to either end and
// back, and what is typed in the middle shows where it goes.
TEST_F(EditField, ALongTextShowsTheStretchAroundTheCaret) {
  HWND d = field_dialog(10);
  std::string text;
  // The digit at offset i is i % 10, so the digits on screen tell which stretch is shown. The last
  // of the 4000 is a 9, just before "END".
  for (int i = 0; text.size() < 4000; ++i) text += std::to_string(i % 10);
  text += "END";
  SetDlgItemText(d, kField, text.c_str());
  SetFocus(GetDlgItem(d, kField));
  // The cases run on one field and edits carry over: the "x" of the third is still in the text
  // during the fourth, but far out of sight. After End nine characters and the caret fill the ten
  // cells; with the caret moved back to the "E", the typed "x" fits as the tenth.
  struct Case {
    std::vector<std::string> keys;
    const char* shown;  // what the field's row starts with
  } cases[] = {
      {{"End"}, "456789END"},
      {{"Home"}, "0123456789"},
      {{"End", "Left", "Left", "Left", "=x"}, "456789xEND"},
      {{"Home", "Right", "Right", "=y"}, "01y2345678"},
  };
  for (const Case& c : cases) {
    for (const std::string& k : c.keys) {
      if (k[0] == '=') hb->type(k.substr(1));
      else hb->key(k);
    }
    pump();
    std::string row = hb->row_text(4);
    // The border character takes three bytes in UTF-8, and the fourth byte skipped is the blank
    // column left of the field. The ten bytes kept are its ten cells, as the text is ASCII.
    row = row.substr(row.find("\xe2\x95\x91") + 4, 10);  // after the dialog's border
    // Only as much as the case names is compared, which leaves out the caret's empty cell after
    // "456789END".
    EXPECT_EQ(row.substr(0, std::string(c.shown).size()), c.shown) << c.keys[0] << "...: " << row;
  }
}
