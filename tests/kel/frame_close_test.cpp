#include <filesystem>
// Ending the editor: the questions about modified buffers on every road out, the end of the
// terminal session, and what is left after the last window has gone.
#include <fstream>
#include <iterator>

#include "kel/core/line.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

std::string CONTENT(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ExitTest : public EditorTest {
 protected:
  void TearDown() override {
    DEFAULT_BINDINGS();
    EditorTest::TearDown();
  }
  // Opens a.c and b.c, both changed ("X" before their text).
  void TWO_CHANGED() {
    a = WRITE("a.c", "a\n");
    b = WRITE("b.c", "b\n");
    START({a, b});
    for (Window* w = Window::wheadp; w; w = w->wnextp) {
      SETCURRENTWINDOW(w);
      INSERTTEXT("X", 1);
    }
  }
  // Runs the queued input; true when the editor ended (its loop saw the quit message).
  bool ENDED() {
    int r = MESSAGELOOP();
    EXPECT_TRUE(r == 0 || r == ENDED_BY_SCRIPT);
    return r == 0;
  }
  std::string a, b;
};

struct Answers {
  const char* name;
  std::vector<int> answers;
  bool ended;
  std::string a_after, b_after;  // the files afterwards
};

const Answers kAnswers[] = {
    {"CancelFirstKeepsAll", {IDCANCEL}, false, "a\n", "b\n"},
    {"NoThenYesSavesTheSecond", {IDNO, IDYES}, true, "a\n", "Xb\n"},
    {"YesToBoth", {IDYES, IDYES}, true, "Xa\n", "Xb\n"},
    {"NoToBoth", {IDNO, IDNO}, true, "a\n", "b\n"},
    {"YesThenCancelKeepsWhatWasSaved", {IDYES, IDCANCEL}, false, "Xa\n", "b\n"},
};

// Every road out asks the same questions: Alt+F4 (the frame's close), the Exit item, and the
// "exit Windows" command, which ends the editor only.
class ExitQuestions : public ExitTest, public ::testing::WithParamInterface<std::tuple<Answers, int>> {};

TEST_P(ExitQuestions, DecideWhatIsSavedAndWhetherTheEditorEnds) {
  const auto& [c, road] = GetParam();
  TWO_CHANGED();
  for (int answer : c.answers) hb->answer(answer);
  if (road == 0) {
    hb->key("Alt+F4");
  } else if (road == 1) {
    PostMessage(HWNDFRAME, WM_COMMAND, 108, 0);
  } else {
    BIND_KEY("Alt+Q", "exit_windows");
    hb->key("Alt+Q");
  }
  EXPECT_EQ(ENDED(), c.ended);
  EXPECT_EQ(hb->message_boxes.size(), c.answers.size());
  EXPECT_EQ(CONTENT(a), c.a_after);
  EXPECT_EQ(CONTENT(b), c.b_after);
  EXPECT_EQ(IsWindow(HWNDFRAME) != 0, !c.ended);
  if (!c.ended) {
    EXPECT_EQ(TITLES().size(), 2u) << "both windows stay";
  }
}

const char* const kRoads[] = {"AltF4", "ExitItem", "ExitWindows"};

INSTANTIATE_TEST_SUITE_P(Frame, ExitQuestions,
                         ::testing::Combine(::testing::ValuesIn(kAnswers), ::testing::Values(0, 1, 2)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "By" + kRoads[std::get<1>(info.param)];
                         });

// Save All and Exit saves, writes the session and tidies up, and the frame's destruction then
// tidies up again: the second time must do no harm.
TEST_F(ExitTest, SaveAllAndExitEndsWithoutQuestions) {
  TWO_CHANGED();
  hb->key("Alt+X");
  EXPECT_TRUE(ENDED());
  EXPECT_TRUE(hb->message_boxes.empty());
  EXPECT_EQ(CONTENT(a), "Xa\n");
  EXPECT_EQ(CONTENT(b), "Xb\n");
  EXPECT_FALSE(IsWindow(HWNDFRAME));
  for (HMENU m : {HNOFILEMENU1, HNOFILEMENU2, HEDITMENU1, HEDITMENU2}) EXPECT_EQ(m, 0);
}

TEST_F(ExitTest, SaveAllAndExitStopsWhenASaveFails) {
  TWO_CHANGED();
  NEW_FILE();
  INSERTTEXT("u", 1);
  hb->key("Alt+X");
  hb->key("Esc");  // the Save As dialog of the untitled buffer
  EXPECT_FALSE(ENDED());
  EXPECT_EQ(CONTENT(a), "Xa\n") << "the others are saved all the same";
  EXPECT_TRUE(IsWindow(HWNDFRAME));
}

// The terminal went away: nobody can answer, so nothing is asked and nothing is written to the
// user's files, and the editor ends.
TEST_F(ExitTest, TheEndOfTheSessionAsksNothing) {
  TWO_CHANGED();
  hb->hangup();
  EXPECT_TRUE(ENDED());
  EXPECT_TRUE(hb->message_boxes.empty());
  EXPECT_EQ(CONTENT(a), "a\n");
  EXPECT_EQ(CONTENT(b), "b\n");
  EXPECT_FALSE(IsWindow(HWNDFRAME));
}

// An autosave file of a modified buffer may be the only copy of the work when the session
// ends under the editor: it stays; a saved buffer's goes as usual.
TEST_F(ExitTest, TheEndOfTheSessionKeepsTheAutosaveOfModifiedBuffers) {
  TWO_CHANGED();
  std::string kept = WRITE("kept.sav", "X\n"), gone = WRITE("gone.sav", "X\n");
  Window* first = Window::wheadp;
  ASSERT_TRUE(first && first->wnextp);
  first->bp->asname = kept;
  first->wnextp->bp->asname = gone;
  first->wnextp->bp->flags &= static_cast<uint8_t>(~BF_MODIFIED);
  hb->hangup();
  EXPECT_TRUE(ENDED());
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(std::filesystem::exists(gone));
}

// The session may end while a dialog waits for its answer: the dialog goes with the frame and
// nothing is saved or asked.
TEST_F(ExitTest, TheEndOfTheSessionDuringADialog) {
  TWO_CHANGED();
  NEW_FILE();
  INSERTTEXT("u", 1);
  hb->key("Alt+X");  // saves a.c and b.c, then asks where to save Untitled-1
  hb->hangup();
  EXPECT_TRUE(ENDED());
  EXPECT_FALSE(IsWindow(HWNDFRAME));
  EXPECT_EQ(Window::wheadp, nullptr);
  EXPECT_EQ(CURWP, nullptr);
}

// After the last window has gone, keys and commands find no view to work on, and the editor
// goes on (under the sanitizers, a use of the freed view fails this test).
TEST_F(ExitTest, NothingUsesTheLastViewOnceItHasGone) {
  a = WRITE("a.c", "a\n");
  START({a});
  for (const char* close : {"Ctrl+F4", "Alt+-"}) {
    if (Window::nCount == 0) NEW_FILE();
    hb->key(close);
    for (const char* key : {"x", "Down", "Enter", "Alt+BkSp", "F2", "Shift+Ins", "Ctrl+F6", "Ctrl+F10", "Ctrl+F5", "Tab"})
      hb->key(key);
    EXPECT_FALSE(ENDED());
    EXPECT_EQ(Window::nCount, 0);
    EXPECT_EQ(CURWP, nullptr);
    EXPECT_EQ(CURBP, nullptr);
    EXPECT_EQ(HWNDACTIVE, 0);
  }
  // The menus switched back to the no-file set.
  EXPECT_EQ(GetMenu(HWNDFRAME), HNOFILEMENU);
}

// Closing one window with a key bound to save_file_close_window: saved, then closed without a
// question; a failed save keeps it open.
TEST_F(ExitTest, SaveAndCloseClosesOnlyWhatWasSaved) {
  TWO_CHANGED();
  BIND_KEY("Alt+Q", "save_file_close_window");
  Window* second = Window::wheadp->wnextp;
  BRING_FORWARD(second->hwnd);
  hb->key("Alt+Q");
  EXPECT_FALSE(ENDED());
  EXPECT_EQ(CONTENT(b), "Xb\n");
  EXPECT_EQ(TITLES(), std::vector<std::string>{a});
  EXPECT_TRUE(hb->message_boxes.empty());
  // a.c becomes a directory's name: its save fails and its window stays.
  std::filesystem::remove(a);
  std::filesystem::create_directory(a);
  hb->answer(IDOK);
  hb->key("Alt+Q");
  EXPECT_FALSE(ENDED());
  EXPECT_EQ(TITLES(), std::vector<std::string>{a});
}

}  // namespace
}  // namespace startup_test
