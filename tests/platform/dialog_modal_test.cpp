// Modal and modeless dialogs: templates by number and name, the owner disabled meanwhile,
// WM_INITDIALOG and the first focus, EndDialog, a script that runs out.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

// Opens dialogs in each of the ways the platform offers and follows them from WM_INITDIALOG to
// their end, checking the focus, the owner and the result. Most tests use this small template,
// with two edits, 408 and 409, and OK as the default button. A modal call returns only when its
// dialog has ended, so keys are queued beforehand and anything to be seen while it runs is read in
// the probe's hooks. Modeless dialogs return at once and get their keys when pump() runs.
DialogTemplate small_dialog() {
  return dialog("Goto Line", 30, 6,
                {text("Line:", -1, 1, 0, 6), edit(408, 8, 0, 10), edit(409, 8, 1, 10),
                 button("OK", IDOK, 2, 3, 8, BS_DEFPUSHBUTTON | WS_TABSTOP), button("Cancel", IDCANCEL, 12, 3, 10)});
}

TEST_F(DialogTest, TemplatesAreFoundByNumberAndByName) {
  RegisterDialogResource(18, small_dialog());
  RegisterDialogResource(1, "ConfirmReplace", dialog("Confirm Replacement", 30, 6, {button("&Yes", IDYES, 1, 1, 8)}));
  EXPECT_EQ(FindDialogResource(18)->caption, "Goto Line");
  EXPECT_EQ(FindDialogResource("ConfirmReplace"), FindDialogResource(1));
  // A template number can travel in the pointer itself, so the lookup has to recognise such a
  // value before it reads it as a string.
  EXPECT_EQ(FindDialogResource(reinterpret_cast<const char*>(uintptr_t{18})), FindDialogResource(18));
  EXPECT_EQ(FindDialogResource("Missing"), nullptr);
  // A missing template gives -1 at once, without waiting for a key; none is queued yet.
  EXPECT_EQ(DialogBox(0, 77, frame, TestDlgProc), -1);

  hb->key("Esc");
  EXPECT_EQ(DialogBox(0, 18, frame, TestDlgProc), IDCANCEL);
  HWND d = CreateDialog(0, "ConfirmReplace", frame, TestDlgProc);
  ASSERT_TRUE(d);
  char caption[40];
  GetWindowText(d, caption, sizeof caption);
  EXPECT_STREQ(caption, "Confirm Replacement");
  EXPECT_FALSE(IsWindowVisible(d));  // shown only with WS_VISIBLE
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileAModalDialogRuns) {
  // Starts as TRUE, so the check below also fails if the hook doesn't run.
  BOOL during = TRUE;
  probe().on_end = [&](HWND) { during = IsWindowEnabled(frame); };
  hb->key("Enter");
  EXPECT_EQ(run(small_dialog()), IDOK);
  EXPECT_FALSE(during);
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(enable_log(), (std::vector<BOOL>{FALSE, TRUE}));
  EXPECT_FALSE(IsWindow(probe().dialog));
}

TEST_F(DialogTest, ADisabledOwnerStaysDisabled) {
  // The dialog must put back the state it found: enabling the owner regardless at the end would
  // break this.
  EnableWindow(frame, FALSE);
  hb->key("Esc");
  run(small_dialog());
  EXPECT_FALSE(IsWindowEnabled(frame));
}

TEST_F(DialogTest, TheFirstFocusSelectsTheEditText) {
  LRESULT sel = 0;
  probe().on_init = [](HWND h) { SetDlgItemText(h, 408, "1234"); };
  probe().on_end = [&](HWND h) { sel = SendDlgItemMessage(h, 408, EM_GETSEL, 0, 0); };
  hb->key("Esc");
  run(small_dialog());
  EXPECT_EQ(probe().focus_at_end, 408);
  // EM_GETSEL packs the start in the low word and the end in the high word: all of "1234" is 0 to
  // 4. The text was set during WM_INITDIALOG, so the selection is made after that.
  EXPECT_EQ(sel, MAKELONG(0, 4));
}

TEST_F(DialogTest, InitDialogFalseKeepsTheFocusTheProcedureSet) {
  probe().init_result = FALSE;
  // 409 is the second tab stop; 408 at the end would mean that the FALSE was ignored.
  probe().on_init = [](HWND h) { SetFocus(GetDlgItem(h, 409)); };
  hb->key("Esc");
  run(small_dialog());
  EXPECT_EQ(probe().focus_at_end, 409);
}

// No key is queued, so a dialog that went on to wait for input would throw instead of returning 0.
TEST_F(DialogTest, EndDialogDuringInitDialogNeverShowsIt) {
  probe().on_init = [](HWND h) { EndDialog(h, 0); };
  EXPECT_EQ(run(small_dialog()), 0);
  EXPECT_EQ(hb->pending(), 0u);
  EXPECT_TRUE(IsWindowEnabled(frame));
}

int g_box_answer = 0;

// Takes command 99 before TestDlgProc sees it, so that click is missing from the probe's log; all
// else is passed on.
BOOL AskingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND && LOWORD(wp) == 99) {
    g_box_answer = MessageBox(h, "Sure?", "Ask", MB_OKCANCEL);
    return TRUE;
  }
  return TestDlgProc(h, m, wp, lp);
}

TEST_F(DialogTest, AMessageBoxFromADialogGivesTheFocusBack) {
  DialogTemplate t = small_dialog();
  // Added at the end, so the tab order of the other controls stays as it was.
  t.items.push_back(button("&Ask", 99, 22, 3, 7));
  BOOL enabled_after = FALSE;
  probe().on_end = [&](HWND h) { enabled_after = IsWindowEnabled(h); };
  // Tab to the second field; Alt+A asks without moving the focus; Enter answers the box.
  hb->keys({"Tab", "Alt+A", "Enter", "Esc"});
  EXPECT_EQ(DialogBoxIndirectParam(0, &t, frame, AskingProc, 0), IDCANCEL);
  EXPECT_EQ(g_box_answer, IDOK);
  EXPECT_TRUE(enabled_after);
  EXPECT_EQ(probe().focus_at_end, 409);
}

TEST_F(DialogTest, AScriptThatRunsOutNamesTheDialogAndLeavesNoTrace) {
  hb->type("12");
  try {
    run(small_dialog());
    FAIL() << "the dialog should have waited";
  } catch (const platform::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("Goto Line"), std::string::npos) << e.what();
  }
  // The exception passes out through the modal call, which still has to enable the owner and
  // destroy the dialog on the way.
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_FALSE(IsWindow(probe().dialog));
}

TEST_F(DialogTest, NobodyAnswersWhileTheSessionEnds) {
  // The hangup has to be processed before the dialog is opened, hence the run until idle.
  hb->hangup();
  platform::run_until_idle();
  EXPECT_EQ(run(small_dialog()), IDCANCEL);
  // Still 0 from SetUp: the procedure got no WM_INITDIALOG, so the answer came without it.
  EXPECT_EQ(probe().dialog, 0);
}

TEST_F(DialogTest, AModelessDialogTakesItsKeysThroughIsDialogMessage) {
  HWND d = modeless(small_dialog());
  ASSERT_TRUE(IsWindowVisible(d));
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 408));
  hb->type("42");
  hb->key("Tab");
  pump();
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 409));
  EXPECT_EQ(GetDlgItemInt(d, 408, nullptr, FALSE), 42u);
  hb->key("Enter");
  pump();
  EXPECT_EQ(heard(IDOK, BN_CLICKED), 1);
  MSG other{};
  // A message for a window outside the dialog must be refused, so that the program's loop
  // dispatches it itself.
  other.hwnd = frame;
  other.message = WM_KEYDOWN;
  EXPECT_FALSE(IsDialogMessage(d, &other));
}

TEST_F(DialogTest, AClickOnAPushButtonFocusesAndPressesIt) {
  // With no ending ids the dialog outlives the click on Cancel, so its focus can be checked and
  // the button pressed again.
  probe().ending_ids = {};
  HWND d = modeless(small_dialog());
  RECT r;
  GetWindowRect(GetDlgItem(d, IDCANCEL), &r);
  hb->click(r.left + 2, r.top);
  pump();
  EXPECT_EQ(heard(IDCANCEL, BN_CLICKED), 1);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, IDCANCEL));
  // A press that leaves the button before the release is no click.
  hb->mouse(platform::MouseAction::Press, platform::MouseButton::Left, r.left + 2, r.top);
  // The button is one row high, so two rows down is outside it.
  hb->mouse(platform::MouseAction::Move, platform::MouseButton::Left, r.left + 2, r.top + 2);
  hb->mouse(platform::MouseAction::Release, platform::MouseButton::Left, r.left + 2, r.top + 2);
  pump();
  EXPECT_EQ(heard(IDCANCEL, BN_CLICKED), 1);
}

TEST_F(DialogTest, TheDialogSitsInTheOwnersClientAreaAndOnTheScreen) {
  DialogTemplate t = small_dialog();
  t.x = 200;  // beyond the right edge: kept on the screen
  HWND d = modeless(t);
  RECT r;
  GetWindowRect(d, &r);
  // The right edge of a RECT is exclusive: 80 means that the last column used is 79, the last one
  // of the screen.
  EXPECT_EQ(r.right, 80);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.bottom - r.top, 6);
}

}  // namespace
