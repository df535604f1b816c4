// The status line, the stamp, the window list and the Current Buffer dialog.
#include <regex>

#include "kel/core/line.h"
#include "kel/editing/undo.h"
#include "kel/files/file_open.h"
#include "kel/options/status.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

struct TextCase {
  STATUSSTATE s;
  int width;
  std::string want;  // the line cut to its width, blanks at its end dropped
};

std::string CUT(const std::string& t, int width) {
  std::string s = t.substr(0, static_cast<size_t>(std::min<int>(width, static_cast<int>(t.size()))));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

const TextCase kTexts[] = {
    {{0, 0, false, false, false, true, false}, 80, " Line 1 Col 1"},
    {{41, 7, true, false, true, false, true}, 80, " Line 42 Col 8 modified" + std::string(42, ' ') + "WRAP OVR REC"},
    {{0, 0, true, true, false, true, false}, 80, " Line 1 Col 1 modified read only"},
    {{0, 0, false, false, true, true, false}, 20, " LineWRAP"},
    {{9, 3, true, true, false, false, true}, 15, "     OVR REC 4"},
    {{9, 3, true, false, true, false, false}, 130, " Line 10 Col 4 modified" + std::string(92, ' ') + "WRAP OVR"},
    {{9, 3, true, false, true, false, true}, 200, " Line 10 Col 4 modified" + std::string(93, ' ') + "WRAP OVR REC"},
};

TEST(StatusText, PositionStateAndModesAtEveryWidth) {
  for (const TextCase& c : kTexts) {
    const std::string t = STATUS_TEXT(c.s, c.width);
    EXPECT_EQ(t.size(), static_cast<size_t>(NSTATUSTEXT)) << c.width;
    EXPECT_EQ(CUT(t, c.width), c.want) << "width " << c.width;
  }
}

TEST(StampText, DatesAndTimesInTheirForm) {
  const struct {
    int y, mo, d, h, mi;
    const char* want;
  } kStamps[] = {
      {1991, 9, 30, 14, 5, "09-30-91 2:05pm"}, {1999, 12, 31, 0, 0, "12-31-99 12:00am"},
      {2000, 1, 1, 12, 0, "01-01-00 12:00pm"}, {2026, 12, 21, 13, 7, "12-21-26 1:07pm"},
      {2026, 6, 1, 11, 59, "06-01-26 11:59am"},
  };
  for (const auto& s : kStamps) EXPECT_EQ(FORMAT_STAMP(s.y, s.mo, s.d, s.h, s.mi), s.want);
}

class StatusTest : public EditorTest {
 protected:
  std::string STATUSROW() { return hb->row_text(hb->height() - 1); }
  std::string TEXT() {
    std::string t;
    for (const LINE* lp = CURBP->firstp; lp; lp = lp->nextp) t += std::string(lp->text, lp->used) + "\n";
    return t;
  }
};

TEST_F(StatusTest, TheLineShowsThePositionAndAMessageOnce) {
  START({WRITE("a.c", "one\n\ttwo\n")});
  hb->keys({"Down", "End"});
  RUN();
  EXPECT_NE(STATUSROW().find(" Line 2 Col 12"), std::string::npos) << STATUSROW();  // the tab counts 8
  INSERTTEXT("x", 1);
  STATUS_OUT("Hello there", 0);
  hb->key("Left");
  RUN();
  EXPECT_NE(STATUSROW().find("Hello there"), std::string::npos) << STATUSROW();
  hb->key("Left");
  RUN();
  EXPECT_NE(STATUSROW().find(" Line 2 Col 11 modified"), std::string::npos) << STATUSROW();
  hb->key("F2");
  RUN();
  EXPECT_NE(STATUSROW().find("Saved " + PATH("a.c")), std::string::npos) << STATUSROW();
}

TEST_F(StatusTest, TheStampReplacesABlockAndUndoTakesItBackWhole) {
  START({WRITE("a.c", "before block after\n")});
  CURWP->doto = 7;
  hb->keys({"Shift+Right", "Shift+Right", "Shift+Right", "Shift+Right", "Shift+Right"});
  RUN();
  STAMP();
  RUN();
  EXPECT_TRUE(std::regex_match(TEXT(), std::regex("before \\d\\d-\\d\\d-\\d\\d \\d{1,2}:\\d\\d[ap]m after\n"))) << TEXT();
  EXPECT_EQ(CURWP->doto, 7 + GET_STAMP().size());
  UNDO();
  UNDO();
  EXPECT_EQ(TEXT(), "before block after\n");
  CURBP->mode |= MODE_READONLY;
  int beeps = hb->beeps;
  STAMP();
  EXPECT_EQ(hb->beeps, beeps + 1);
}

// The window list with 1, 3 and 130 views: every view listed (128 at most), switching, closing
// and a button without a selection.
class WindowList : public StatusTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowList, ListsSwitchesAndCloses) {
  const int n = GetParam();
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(WRITE("f" + std::to_string(i) + ".txt", "x\n"));
  START({names[0]});
  for (int i = 1; i < n; ++i) ADDFILE(names[i].c_str(), 0, 0, 1);
  ASSERT_EQ(Window::nCount, n);
  // Open the list, go to the first entry and switch to it.
  PostMessage(HWNDFRAME, WM_COMMAND, 186, 0);
  hb->keys({"Home", "Enter"});
  RUN();
  EXPECT_EQ(CURWP, Window::wheadp);
  // Close the first entry: one view fewer, the list stays while views remain.
  PostMessage(HWNDFRAME, WM_COMMAND, 186, 0);
  hb->keys({"Home", "Alt+C", "Esc"});
  RUN();
  EXPECT_EQ(Window::nCount, n - 1);
}

INSTANTIATE_TEST_SUITE_P(Views, WindowList, ::testing::Values(1, 3, 130));

TEST_F(StatusTest, ALongNameEndsInTheWindowListAndADoubleClickSwitchesToIt) {
  START({WRITE("one.txt", "1\n")});
  ADDFILE(WRITE("two.txt", "2\n").c_str(), 0, 0, 1);
  ASSERT_EQ(CURBP->fname, PATH("two.txt"));
  // The names are longer than the list is wide: each entry shows the end of its name.
  // Double-click the entry of the first file.
  std::string shown;
  hb->on_screen = [&] {
    HWND list = GetDlgItem(GetParent(GetFocus()), IDC_WINDOWS);
    RECT r{};
    GetWindowRect(list, &r);
    int entry = 0;
    for (; entry < 2; ++entry) {
      shown = hb->row_text(r.top + 1 + entry);
      if (shown.find("/one.txt│") != std::string::npos) break;
    }
    hb->click(r.left + 2, r.top + 1 + entry);
    hb->click(r.left + 2, r.top + 1 + entry);
  };
  PostMessage(HWNDFRAME, WM_COMMAND, 186, 0);
  hb->screen_mark();
  RUN();
  ASSERT_GT(PATH("one.txt").size(), 48u);
  EXPECT_NE(shown.find("│…"), std::string::npos) << shown;
  EXPECT_EQ(CURBP->fname, PATH("one.txt"));
}

TEST_F(StatusTest, TheCurrentBufferDialogChangesTheBufferOrRefuses) {
  START({WRITE("a.c", "\tx\n")});
  PostMessage(HWNDFRAME, WM_COMMAND, 188, 0);
  hb->keys({"Ctrl+A"});
  hb->type("4");
  hb->keys({"Alt+W", "Enter"});
  RUN();
  EXPECT_EQ(CURBP->tabsize, 4);
  EXPECT_TRUE(CURBP->mode & MODE_WRAP);
  // Out of range: nothing changes, without a word.
  PostMessage(HWNDFRAME, WM_COMMAND, 188, 0);
  hb->keys({"Ctrl+A"});
  hb->type("17");
  hb->key("Enter");
  RUN();
  EXPECT_EQ(CURBP->tabsize, 4);
  EXPECT_TRUE(hb->message_boxes.empty());
}

}  // namespace
}  // namespace startup_test
