// The status line, the stamp, the window list and the Current Buffer dialog.
#include <regex>

#include "kel/core/line.h"
#include "kel/editing/undo.h"
#include "kel/files/file_open.h"
#include "kel/options/status.h"
#include "kel/screen/wincmds.h"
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
    // Too narrow for the modes 15 columns from the edge: the position stays whole, the modes
    // that are on close up at the right edge as room allows (overwrite first, word wrap last),
    // the state words fill what is left.
    {{0, 0, false, false, true, true, false}, 20, " Line 1 Col 1   WRAP"},
    {{9, 3, true, false, true, false, true}, 20, " Line 10 Col 4   OVR"},
    {{9, 3, true, true, false, false, true}, 15, " Line 10 Col 4"},
    {{0, 0, true, false, true, false, true}, 30, " Line 1 Col 1     WRAP OVR REC"},
    {{0, 0, true, false, false, false, false}, 30, " Line 1 Col 1 modified     OVR"},
    {{0, 0, true, true, false, true, false}, 30, " Line 1 Col 1 modified"},
    {{9, 3, true, false, true, false, false}, 130, " Line 10 Col 4 modified" + std::string(92, ' ') + "WRAP OVR"},
    {{9, 3, true, false, true, false, true}, 200, " Line 10 Col 4 modified" + std::string(93, ' ') + "WRAP OVR REC"},
    {{9, 3, true, false, true, false, true}, 400, " Line 10 Col 4 modified" + std::string(93, ' ') + "WRAP OVR REC"},
};

TEST(StatusText, PositionStateAndModesAtEveryWidth) {
  for (const TextCase& c : kTexts) {
    const std::string t = STATUS_TEXT(c.s, c.width);
    EXPECT_EQ(t.size(), static_cast<size_t>(NSTATUSTEXT)) << c.width;
    EXPECT_EQ(CUT(t, c.width), c.want) << "width " << c.width;
  }
}

// At every width from 20 columns the position is read whole at the line's start (its line
// number at least, when both numbers do not fit), every mode that is shown is on and lies whole
// within the width, and all that are on show wherever they fit after the position.
TEST(StatusText, ThePositionAndTheModesStayWholeInsideTheLine) {
  const STATUSSTATE states[] = {
      {4294967294u, 65534, true, true, true, false, true},
      {0, 0, false, false, false, false, false},
      {123456, 80, true, false, false, true, true},
  };
  for (int width = 20; width <= 400; ++width)
    for (const STATUSSTATE& s : states) {
      const std::string t = STATUS_TEXT(s, width);
      ASSERT_EQ(t.size(), static_cast<size_t>(NSTATUSTEXT));
      const std::string seen = t.substr(0, static_cast<size_t>(std::min(width, NSTATUSTEXT)));
      const std::string pos = " Line " + std::to_string(s.line + 1ul) + " Col " + std::to_string(s.column + 1ul);
      const std::string line = pos.substr(0, pos.find(" Col"));
      EXPECT_EQ(seen.rfind(static_cast<size_t>(width) >= pos.size() ? pos : line, 0), 0u) << width << ": " << seen;
      const std::pair<bool, const char*> modes[] = {{s.wrap, "WRAP"}, {!s.insert, "OVR"}, {s.recording, "REC"}};
      for (const auto& [on, name] : modes) {
        const bool shown = (" " + seen + " ").find(std::string(" ") + name + " ") != std::string::npos;
        if (!on) {
          EXPECT_FALSE(shown) << width << ": " << seen;
        } else if (static_cast<size_t>(width) >= pos.size() + 13) {
          EXPECT_TRUE(shown) << width << ": " << name << " in " << seen;
        }
      }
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
  // Starts the editor with n views, each on a file of its own; the last opened is current.
  void OPENVIEWS(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(WRITE("f" + std::to_string(i) + ".txt", "x\n"));
    START({names[0]});
    for (int i = 1; i < n; ++i) ADDFILE(names[i].c_str(), 0, 0, 1);
    ASSERT_EQ(Window::nCount, n);
  }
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

// The status row as the terminal shows it, as the terminal is resized: the position and the
// overwrite mode inside the row, and nothing past the text's 128 characters.
TEST_F(StatusTest, TheStatusRowFollowsTheTerminalsWidth) {
  hb = &platform::use_headless(400, 25);
  SCRIPT_DONE = [this] { return hb->script_empty(); };
  START({WRITE("a.c", "one\n")});
  hb->keys({"Ins"});
  hb->type("ab");
  RUN();
  for (int width : {400, 20, 80, 130, 200, 15, 400}) {
    SCOPED_TRACE(width);
    hb->resize(width, 25);
    RUN();
    std::u32string row;
    for (int x = 0; x < width; ++x) row += hb->cell(x, hb->height() - 1).ch;
    EXPECT_EQ(row.find(U" Line 1 Col 3"), 0u) << STATUSROW();
    if (width >= 20) {
      EXPECT_NE(row.find(U"OVR"), std::u32string::npos) << STATUSROW();
    }
    if (width > NSTATUSTEXT) {
      EXPECT_EQ(row.find_first_not_of(U' ', NSTATUSTEXT), std::u32string::npos) << STATUSROW();
    }
  }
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
  OPENVIEWS(n);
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

// With 130 views the current one, the last, is past the list's 128 entries: nothing is selected,
// and Switch To, Close and Save act on no window until an entry is chosen.
TEST_F(StatusTest, TheWindowListWithNothingSelectedIgnoresItsButtons) {
  OPENVIEWS(130);
  Window* current = CURWP;
  ASSERT_EQ(current->wnextp, nullptr);
  INSERTTEXT("y", 1);
  std::string listed;
  hb->on_screen = [&] {
    HWND list = GetDlgItem(GetParent(GetFocus()), IDC_WINDOWS);
    listed = std::to_string(SendMessage(list, LB_GETCOUNT, 0, 0)) + " " +
             std::to_string(SendMessage(list, LB_GETCURSEL, 0, 0));
  };
  PostMessage(HWNDFRAME, WM_COMMAND, 186, 0);
  hb->screen_mark();
  hb->keys({"Alt+C", "Alt+S", "Enter", "Esc"});
  RUN();
  EXPECT_EQ(listed, "128 -1");
  EXPECT_EQ(Window::nCount, 130);
  EXPECT_EQ(CURWP, current);
  EXPECT_TRUE(CURBP->flags & BF_MODIFIED) << "nothing saved";
  EXPECT_TRUE(hb->message_boxes.empty());
}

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

// A new tab spacing lays out every view of the buffer again, not only the current one.
TEST_F(StatusTest, ANewTabSpacingRepaintsEveryViewOfTheBuffer) {
  START({WRITE("a.c", "\tx\n")});
  ASSERT_TRUE(NEW_WINDOW());
  TILE();
  RUN();
  ASSERT_EQ(Window::nCount, 2);
  // The column of the x in each view's first row, on the screen.
  auto XCOLUMNS = [&] {
    std::vector<int> at;
    for (Window* w = Window::wheadp; w; w = w->wnextp) {
      POINT o{0, 0};
      ClientToScreen(w->hwnd, &o);
      int x = -1;
      for (int c = 0; c < 20 && x < 0; ++c)
        if (hb->cell(o.x + c, o.y).ch == U'x') x = c;
      at.push_back(x);
    }
    return at;
  };
  ASSERT_EQ(XCOLUMNS(), (std::vector<int>{8, 8}));
  PostMessage(HWNDFRAME, WM_COMMAND, 188, 0);
  hb->keys({"Ctrl+A", "3", "Enter"});
  RUN();
  EXPECT_EQ(CURBP->tabsize, 3);
  EXPECT_EQ(XCOLUMNS(), (std::vector<int>{3, 3}));
}

// The Current Buffer dialog with 1, 3 and 130 views open: it shows and changes the current
// buffer only.
class CurrentBuffer : public StatusTest, public ::testing::WithParamInterface<int> {};

TEST_P(CurrentBuffer, ShowsAndChangesTheCurrentBufferOnly) {
  const int n = GetParam();
  OPENVIEWS(n);
  std::string file, state;
  hb->on_screen = [&] {
    HWND dlg = GetParent(GetFocus());
    char text[256] = {};
    GetDlgItemText(dlg, IDC_BUFFERFILE, text, sizeof text);
    file = text;
    GetDlgItemText(dlg, IDC_BUFFERSTATE, text, sizeof text);
    state = text;
  };
  PostMessage(HWNDFRAME, WM_COMMAND, 188, 0);
  hb->screen_mark();
  hb->keys({"Ctrl+A", "5", "Alt+R", "Enter"});
  RUN();
  const std::string base = "f" + std::to_string(n - 1) + ".txt";
  EXPECT_EQ(file.substr(file.size() - base.size()), base);
  EXPECT_EQ(state.rfind("Not modified; last saved ", 0), 0u) << state;
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    const bool current = w == CURWP;
    EXPECT_EQ(w->bp->tabsize, current ? 5 : 8);
    EXPECT_EQ((w->bp->mode & MODE_READONLY) != 0, current);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, CurrentBuffer, ::testing::Values(1, 3, 130));

}  // namespace
}  // namespace startup_test
