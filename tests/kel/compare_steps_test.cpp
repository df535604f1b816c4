// Compare over small pairs of files: the message and the highlighted lines of both views at
// each step, until the compare ends; the same file in two ranges; the window placed.
#include "kel/core/line_numbers.h"
#include "kel/tools/compare.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Runs whole compares on the headless screen and turns what both views show into strings. A test
// writes its files, sets FILE1, FILE2 and the start lines, starts the editor, then posts command
// 107 and presses Enter to accept the dialog. RUN_COMPARE goes on from there, stepping until
// FCOMPARING is false, with HIGHLIGHT describing WP1 and WP2 before each step. The names, lines
// and orientation are globals shared with the dialog, so SetUp resets them before a test fills in
// its own.
class CompareSteps : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FILE1.clear();
    FILE2.clear();
    LINE1 = LINE2 = 1;
    ORIENTATION = IDC_HORIZONTAL;
  }
  void TearDown() override {
    // A test may finish with the compare still going, so it is ended while its views still exist.
    if (FCOMPARING) END_COMPARE();
    EditorTest::TearDown();
  }
  // "dot-mark/offset" of a view's highlight, or "end" when nothing is highlighted.
  static std::string HIGHLIGHT(const Window* w) {
    if (!w->marked) return "end" + std::to_string(LINENUMBER(w->bp, w->dotp));
    return std::to_string(LINENUMBER(w->bp, w->dotp)) + "-" + std::to_string(LINENUMBER(w->bp, w->markp)) + "/" + std::to_string(w->marko);
  }
  // Each step as "message | view 1 | view 2", then the message box that ended the compare.
  std::vector<std::string> RUN_COMPARE() {
    // Queued before anything runs, because equal files bring up their closing box during RUN,
    // before the first step.
    hb->answer(IDOK);
    PostMessage(HWNDFRAME, WM_COMMAND, 107, 0);
    hb->key("Enter");
    RUN();
    std::vector<std::string> steps;
    // The limit of 10 turns a compare that never ends into a wrong list instead of a hang.
    for (int i = 0; i < 10 && FCOMPARING; ++i) {
      steps.push_back(SZCOMPAREMSG + " | " + HIGHLIGHT(WP1) + " | " + HIGHLIGHT(WP2));
      hb->answer(IDOK);
      SendMessage(HDLGMODELESS, WM_COMMAND, IDC_DIFFSTEP, 0);
    }
    for (const auto& b : hb->message_boxes) steps.push_back(b.text);
    return steps;
  }
};

TEST_F(CompareSteps, EachStepShowsItsMessageAndLines) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    const char* one;
    const char* two;
    V want;
  } const cases[] = {
      {"equal", "a\nb\nc\n", "a\nb\nc\n", V{"No differences found."}},
      {"one line changed", "a\nb\nc\nd\ne\n", "a\nB\nc\nd\ne\n",
       V{"Files differ at line 2 | 1-2/0 | 1-2/0", "Match found at line 3 | 2-4/0 | 2-4/0", "No more differences."}},
      {"a line inserted", "a\nb\nc\nd\n", "a\nX\nb\nc\nd\n",
       V{"Files differ at line 2 | 1-2/0 | 1-2/0", "Match found at line 2 (3) | 1-3/0 | 2-4/0", "No more differences."}},
      {"a match at the ends", "a\nb\nc\n", "a\nX\nb\nc\n",
       V{"Files differ at line 2 | 1-2/0 | 1-2/0", "Match found at line 2 (3) | 1-2/1 | 2-3/1", "No more differences."}},
      {"one file a prefix of the other", "a\nb\n", "a\nb\nc\n",
       V{"Files differ at line 3 | end1 | 2-2/1", "No match found."}},
      {"case and trailing blanks differ; the last line to its end", "a \nB\nxyz\n", "a\nb\nxy\n",
       V{"Files differ at line 1 | 0-1/0 | 0-1/0", "No match found."}},
      {"one equal line is no match", "a\n1\nb\n2\nc\nd\n", "a\n9\nb\n8\nc\nd\n",
       V{"Files differ at line 2 | 1-2/0 | 1-2/0", "Match found at line 5 | 4-5/1 | 4-5/1", "No more differences."}},
  };
  for (const auto& c : cases) {
    FORGET();
    hb = &platform::use_headless(80, 25);
    SCRIPT_DONE = [this] { return hb->script_empty(); };
    FILE1 = WRITE("one.txt", c.one);
    FILE2 = WRITE("two.txt", c.two);
    START();
    EXPECT_EQ(RUN_COMPARE(), c.want) << c.what;
    EXPECT_FALSE(FCOMPARING) << c.what;
    EXPECT_EQ(HDLGMODELESS, HWND{}) << c.what;
  }
}

TEST_F(CompareSteps, TwoRangesOfOneFileUseTwoViews) {
  FILE1 = FILE2 = WRITE("f.txt", "x\ny\na\nb\nc\na\nb\nd\n");
  LINE1 = 3;
  LINE2 = 6;
  START({FILE1});
  // The steps of RUN_COMPARE are not used here, since the compare has to stay at its first
  // difference.
  hb->answer(IDOK);
  PostMessage(HWNDFRAME, WM_COMMAND, 107, 0);
  hb->key("Enter");
  RUN();
  ASSERT_TRUE(FCOMPARING);
  EXPECT_NE(WP1, WP2);
  EXPECT_EQ(WP1->bp, WP2->bp);
  EXPECT_EQ(SZCOMPAREMSG, "Files differ at line 5 (8)");
  EXPECT_EQ(HIGHLIGHT(WP1), "4-5/0");
  EXPECT_EQ(HIGHLIGHT(WP2), "7-7/1");
  // The compare window is centred over the frame; closing a compared window ends the compare.
  RECT f{}, d{};
  GetWindowRect(HWNDFRAME, &f);
  GetWindowRect(HDLGMODELESS, &d);
  // The two side gaps may differ by one cell when the spare width is odd.
  EXPECT_LE(std::abs((d.left - f.left) - (f.right - d.right)), 1);
  SendMessage(HWNDCLIENT, WM_MDIDESTROY, static_cast<WPARAM>(HWNDFILE2), 0);
  EXPECT_FALSE(FCOMPARING);
  EXPECT_FALSE(WP1 && WP1->marked);
}

// OK waits for both names: typing the second one enables it, emptying a name disables it.
TEST_F(CompareSteps, OKIsEnabledOnceBothNamesAreTyped) {
  START({WRITE("one.txt", "a\nb\n")});
  WRITE("two.txt", "a\nB\n");
  std::vector<bool> ok;
  // Called at each screen mark as RUN plays the script; the dialog is found as the parent of the
  // focused control.
  hb->on_screen = [&] { ok.push_back(IsWindowEnabled(GetDlgItem(GetParent(GetFocus()), IDOK))); };
  PostMessage(HWNDFRAME, WM_COMMAND, 107, 0);
  hb->screen_mark();
  hb->key("Alt+2");
  hb->type("two.txt");
  hb->screen_mark();
  hb->keys({"Alt+1", "End", "Shift+Home", "Del"});
  hb->screen_mark();
  hb->keys({"Alt+1"});
  hb->type("one.txt");
  hb->key("Enter");
  RUN();
  EXPECT_EQ(ok, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(FCOMPARING);
  EXPECT_EQ(SZCOMPAREMSG, "Files differ at line 2");
}

TEST_F(CompareSteps, AMissingFileIsReportedAndNothingChanges) {
  FILE1 = WRITE("one.txt", "a\n");
  FILE2 = PATH("none.txt");
  START({FILE1});
  // Counted after FILE1 is open, so a view added by the failed compare would show.
  size_t views = TITLES().size();
  EXPECT_EQ(RUN_COMPARE(), std::vector<std::string>{"Unable to open " + FILE2});
  EXPECT_EQ(TITLES().size(), views);
}

}  // namespace
}  // namespace startup_test
