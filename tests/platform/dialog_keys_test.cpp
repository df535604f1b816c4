// The dialog keyboard: keys in, the control with the focus and the dialog's result out.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

// Plays scripted keys into one options dialog and checks where the focus ends, which button is
// checked and what the dialog returns. For a modal run the keys and the probe's hooks must be set
// before run(), which returns only when the dialog has ended; TestDlgProc calls the hooks and
// records the commands on the way. The test of the default mark opens the dialog modeless instead,
// so that it can look at the screen between keys.
enum : int { kName = 101, kGroup = 102, kSystem = 103, kAnsi = 104, kOem = 105, kIgnore = 106, kHelp = 642 };

// The order of the items is the order of Tab, and WS_GROUP starts a new group for the arrow keys.
// The three radio buttons form one group with a single tab stop, so Tab goes from the name to the
// radio buttons, the check box, OK, Cancel and Help. An item added or moved here changes the key
// counts in the tests below.
DialogTemplate nav_dialog() {
  return dialog("Options", 40, 12,
                {text("&Name:", 100, 1, 0, 6),
                 edit(kName, 8, 0, 20),
                 {"button", "Font", kGroup, kShown | BS_GROUPBOX, 1, 2, 20, 5},
                 button("&System", kSystem, 2, 3, 16, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                 button("&ANSI", kAnsi, 2, 4, 16, BS_AUTORADIOBUTTON),
                 button("O&EM", kOem, 2, 5, 16, BS_AUTORADIOBUTTON),
                 button("&Ignore case", kIgnore, 22, 3, 16, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP),
                 button("OK", IDOK, 2, 8, 8, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
                 button("Cancel", IDCANCEL, 12, 8, 10),
                 button("&Help", kHelp, 24, 8, 8)});
}

struct NavCase {
  const char* name;
  std::vector<std::string> keys;
  int focus;    // the control with the focus at the end
  int result;   // what the dialog gave (an Esc is added after the keys)
  int checked;  // the radio button checked at the end
};

class DialogKeys : public DialogTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(DialogKeys, MoveTheFocusAndEndTheDialog) {
  const NavCase& c = GetParam();
  probe().ending_ids = {IDOK, IDCANCEL, kHelp};
  // The middle button is checked, so that entering the group at the checked one differs from
  // entering it at its first or last.
  probe().on_init = [](HWND h) { CheckRadioButton(h, kSystem, kOem, kAnsi); };
  int radio = 0;
  // The buttons have to be read here, as the dialog's windows no longer exist once run() returns.
  probe().on_end = [&](HWND h) {
    for (int id : {kSystem, kAnsi, kOem})
      if (IsDlgButtonChecked(h, id)) radio = id;
  };
  hb->keys(c.keys);
  // Closes the dialog on the rows whose own keys don't end it; on the others it is left unread.
  hb->key("Esc");
  EXPECT_EQ(run(nav_dialog()), c.result);
  EXPECT_EQ(probe().focus_at_end, c.focus);
  EXPECT_EQ(radio, c.checked);
}

// In the row with two Ups, Tab lands on kAnsi, the first Up moves to kSystem and the second goes
// round to kOem, which ends up checked. Alt+H presses Help without moving the focus, so kName is
// still expected there. The last row types letters that are mnemonics of other controls, to show
// that an edit with the focus keeps them.
INSTANTIATE_TEST_SUITE_P(
    Table, DialogKeys,
    ::testing::Values(
        NavCase{"FirstTabStopHasTheFocus", {}, kName, IDCANCEL, kAnsi},
        NavCase{"TabEntersTheRadioGroupAtTheCheckedOne", {"Tab"}, kAnsi, IDCANCEL, kAnsi},
        NavCase{"TabSkipsTheRestOfTheGroup", {"Tab", "Tab"}, kIgnore, IDCANCEL, kAnsi},
        NavCase{"TabReachesTheButtons", {"Tab", "Tab", "Tab", "Tab"}, IDCANCEL, IDCANCEL, kAnsi},
        NavCase{"ShiftTabGoesRoundToTheLast", {"Shift+Tab"}, kHelp, IDCANCEL, kAnsi},
        NavCase{"ShiftTabBack", {"Tab", "Tab", "Shift+Tab"}, kAnsi, IDCANCEL, kAnsi},
        NavCase{"DownMovesAndChecks", {"Tab", "Down"}, kOem, IDCANCEL, kOem},
        NavCase{"UpGoesRoundInTheGroup", {"Tab", "Up", "Up"}, kOem, IDCANCEL, kOem},
        NavCase{"EnterPressesTheDefault", {"Enter"}, kName, IDOK, kAnsi},
        NavCase{"EnterPressesTheFocusedButton", {"Tab", "Tab", "Tab", "Tab", "Enter"}, IDCANCEL, IDCANCEL, kAnsi},
        NavCase{"EscIsCancel", {"Tab", "Tab"}, kIgnore, IDCANCEL, kAnsi},
        NavCase{"AltMnemonicOfACheckBox", {"Alt+I"}, kIgnore, IDCANCEL, kAnsi},
        NavCase{"AltMnemonicOfARadioButton", {"Alt+E"}, kOem, IDCANCEL, kOem},
        NavCase{"AltMnemonicOfAPushButtonPressesIt", {"Alt+H"}, kName, kHelp, kAnsi},
        NavCase{"AltMnemonicOfALabelFocusesWhatFollows", {"Tab", "Alt+N"}, kName, IDCANCEL, kAnsi},
        NavCase{"PlainMnemonicOutsideAnEdit", {"Tab", "s"}, kSystem, IDCANCEL, kSystem},
        NavCase{"PlainLetterInAnEditIsText", {"s", "h"}, kName, IDCANCEL, kAnsi}),
    [](const auto& info) { return std::string(info.param.name); });

// A label's mnemonic passes over the disabled controls after it to the next one that takes the
// focus.
TEST_F(DialogTest, ALabelMnemonicSkipsDisabledControls) {
  struct Case {
    std::vector<int> disabled;
    int focus;
  };
  // With only the edit disabled, the search passes over the group box and stops at kSystem; with
  // the radio buttons disabled too, it goes on to kIgnore.
  for (const Case& c : {Case{{kName}, kSystem}, Case{{kName, kSystem, kAnsi, kOem}, kIgnore}}) {
    probe().on_init = [&](HWND h) {
      for (int id : c.disabled) EnableWindow(GetDlgItem(h, id), FALSE);
      // Starts away from the expected controls, so that the mnemonic has to move the focus. This
      // holds only because init_result is FALSE, which keeps the focus set here.
      SetFocus(GetDlgItem(h, IDCANCEL));
    };
    probe().init_result = FALSE;
    hb->keys({"Alt+N", "Esc"});
    EXPECT_EQ(run(nav_dialog()), IDCANCEL);
    EXPECT_EQ(probe().focus_at_end, c.focus) << c.disabled.size() << " disabled";
  }
}

TEST_F(DialogTest, CheckBoxMnemonicTogglesAndSpaceClicksTheFocus) {
  probe().on_end = [](HWND h) {
    EXPECT_EQ(IsDlgButtonChecked(h, kIgnore), 1u);
    EXPECT_EQ(IsDlgButtonChecked(h, kSystem), 0u);
  };
  // Alt+I checks it; Space on it unchecks it; Alt+I again checks it.
  hb->keys({"Alt+I", "Space", "Alt+I", "Esc"});
  EXPECT_EQ(run(nav_dialog()), IDCANCEL);
  EXPECT_EQ(heard(kIgnore, BN_CLICKED), 3);
}

TEST_F(DialogTest, TextTypedBeforeAMnemonicStaysInTheEdit) {
  std::string got;
  probe().on_end = [&](HWND h) {
    char buf[32];
    GetDlgItemText(h, kName, buf, sizeof buf);
    got = buf;
  };
  // Both letters are also mnemonics, of the ANSI button and the check box, but without Alt they
  // are text for the edit.
  hb->type("ai");
  hb->keys({"Alt+I", "Enter"});  // Enter on the check box presses the default button
  EXPECT_EQ(run(nav_dialog()), IDOK);
  EXPECT_EQ(got, "ai");
}

TEST_F(DialogTest, TheDefaultMarkFollowsTheFocusedPushButton) {
  HWND d = modeless(nav_dialog());
  pump();
  // Angle brackets mark the button that Enter would press, square brackets the other push buttons.
  EXPECT_NE(row_with("OK").find("<  OK  >"), std::string::npos) << hb->screen_text();
  EXPECT_NE(row_with("Cancel").find("[ Cancel ]"), std::string::npos);
  hb->keys({"Tab", "Tab", "Tab", "Tab"});  // to Cancel
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDCANCEL));
  EXPECT_NE(row_with("OK").find("[  OK  ]"), std::string::npos) << hb->screen_text();
  EXPECT_NE(row_with("Cancel").find("< Cancel >"), std::string::npos);
  hb->key("Shift+Tab");  // back to the check box: the dialog's default is marked again
  pump();
  EXPECT_NE(row_with("OK").find("<  OK  >"), std::string::npos);
}

TEST_F(DialogTest, EnterWithADisabledDefaultDoesNothing) {
  probe().on_init = [](HWND h) { EnableWindow(GetDlgItem(h, IDOK), FALSE); };
  hb->keys({"Enter", "Esc"});
  EXPECT_EQ(run(nav_dialog()), IDCANCEL);
  EXPECT_EQ(heard(IDOK, BN_CLICKED), 0);
  // The Enter is answered with a beep and the dialog stays open; the Esc after it gives the
  // result.
  EXPECT_EQ(hb->beeps, 1);
}

}  // namespace
