// The item operations: numbers with their failure flag, texts cut at whole characters, checks.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

// Writes texts, numbers and check marks into the controls of a modeless dialog through the dialog
// item calls and reads them back. A row of the number table gives a text, whether a sign is
// allowed, and the flag and value expected. The other tests cover the way back from number to
// text, short buffers, missing items and radio buttons, where only the last one needs keys and a
// pump.
struct IntCase {
  const char* text;
  BOOL is_signed;
  BOOL ok;
  int value;
};

class DlgItemInt : public DialogTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(DlgItemInt, ReadsSixteenBitNumbers) {
  const IntCase& c = GetParam();
  HWND d = modeless(dialog("Numbers", 30, 5, {edit(690, 1, 1, 20)}));
  SetDlgItemText(d, 690, c.text);
  // Neither TRUE nor FALSE, so a call that leaves the flag alone fails on every row.
  BOOL ok = 2;
  UINT v = GetDlgItemInt(d, 690, &ok, c.is_signed);
  EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
  // The cast brings a negative result back from UINT, so the row "-1" compares as -1, while 65535
  // stays 65535.
  EXPECT_EQ(static_cast<int>(v), c.ok ? c.value : 0) << '"' << c.text << '"';
}

// The rows sit on both sides of each limit: 65535 and 65536 unsigned, 32767 and 32768 signed.
// Blanks around a number are accepted, but blanks or letters within the text make the whole of it
// fail, with no partial value: "12a" gives 0, not 12.
INSTANTIATE_TEST_SUITE_P(Table, DlgItemInt,
                         ::testing::Values(IntCase{"300", FALSE, TRUE, 300}, IntCase{"0", FALSE, TRUE, 0},
                                           IntCase{"  42 ", FALSE, TRUE, 42}, IntCase{"65535", FALSE, TRUE, 65535},
                                           IntCase{"65536", FALSE, FALSE, 0}, IntCase{"-1", FALSE, FALSE, 0},
                                           IntCase{"12a", FALSE, FALSE, 0}, IntCase{"", FALSE, FALSE, 0},
                                           IntCase{"+5", FALSE, FALSE, 0}, IntCase{"4 2", FALSE, FALSE, 0},
                                           IntCase{"-1", TRUE, TRUE, -1}, IntCase{"-32768", TRUE, TRUE, -32768},
                                           IntCase{"32767", TRUE, TRUE, 32767}, IntCase{"32768", TRUE, FALSE, 0},
                                           IntCase{"-", TRUE, FALSE, 0}));

TEST_F(DialogTest, SetDlgItemIntWritesSignedOrUnsigned) {
  HWND d = modeless(dialog("Numbers", 30, 5, {edit(690, 1, 1, 20)}));
  char buf[16];
  SetDlgItemInt(d, 690, static_cast<UINT>(-5), TRUE);
  GetDlgItemText(d, 690, buf, sizeof buf);
  EXPECT_STREQ(buf, "-5");
  SetDlgItemInt(d, 690, 300, FALSE);
  GetDlgItemText(d, 690, buf, sizeof buf);
  EXPECT_STREQ(buf, "300");
  // The flag pointer may be null; the caller then can't tell a failure from a real 0.
  EXPECT_EQ(GetDlgItemInt(d, 999, nullptr, FALSE), 0u);  // no such item
}

TEST_F(DialogTest, GetDlgItemTextCutsAtAWholeCharacter) {
  HWND d = modeless(dialog("Texts", 30, 5, {edit(507, 1, 1, 20), text("", 503, 1, 2, 20)}));
  SetDlgItemText(d, 507, "aé");  // a, then two bytes
  // Room for two bytes and the terminator: a plain cut would keep "a" and half of the next
  // character, so just one byte is copied.
  char buf[3];
  EXPECT_EQ(GetDlgItemText(d, 507, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "a");
  SetDlgItemText(d, 503, "Directory");
  char big[32];
  EXPECT_EQ(GetDlgItemText(d, 503, big, sizeof big), 9);
  EXPECT_STREQ(big, "Directory");
  // The buffer still holds "Directory" here, so the empty string shows that it is written even for
  // a missing item.
  EXPECT_EQ(GetDlgItemText(d, 4711, big, sizeof big), 0);
  EXPECT_STREQ(big, "");
}

TEST_F(DialogTest, CheckRadioButtonChecksOneOfARange) {
  HWND d = modeless(dialog("Radio", 30, 8,
                           {button("H&orizontal", 760, 1, 1, 20, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP),
                            button("&Vertical", 761, 1, 2, 20, BS_RADIOBUTTON),
                            button("Other", 762, 1, 3, 20, BS_AUTOCHECKBOX | WS_GROUP)}));
  // Checked beforehand, to show below that the range call doesn't clear a button outside 760 to
  // 761.
  CheckDlgButton(d, 762, 1);
  CheckRadioButton(d, 760, 761, 761);
  EXPECT_EQ(IsDlgButtonChecked(d, 760), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, 761), 1u);
  EXPECT_EQ(IsDlgButtonChecked(d, 762), 1u);  // outside the range
  CheckRadioButton(d, 760, 761, 760);
  EXPECT_EQ(IsDlgButtonChecked(d, 760), 1u);
  EXPECT_EQ(IsDlgButtonChecked(d, 761), 0u);
  // A radio button without BS_AUTO... only tells its click; the program checks it.
  probe().ending_ids = {};
  // 760 is the only tab stop, so Tab comes round to it and Down moves on to 761, which reports the
  // click.
  hb->keys({"Tab", "Down"});
  pump();
  EXPECT_EQ(heard(761, BN_CLICKED), 1);
  EXPECT_EQ(IsDlgButtonChecked(d, 761), 0u);
}

}  // namespace
