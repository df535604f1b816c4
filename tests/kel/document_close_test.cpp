// Closing document windows: the question before a modified buffer's last view goes, the
// answers, and the autosave file that goes with the buffer.
#include "startup_fixture.h"

namespace startup_test {
namespace {

struct Case {
  const char* name;
  bool untitled, modified;
  int views;
  int answer;  // 0: no question expected
  int result;
};

const Case kCases[] = {
    {"Unmodified", false, false, 1, 0, 1},
    {"ModifiedWithAnotherView", false, true, 2, 0, 1},
    {"ModifiedAnsweredNo", false, true, 1, IDNO, 1},
    {"ModifiedCancelled", false, true, 1, IDCANCEL, 0},
    {"UntitledAnsweredNo", true, true, 1, IDNO, 1},
    {"UntitledCancelled", true, true, 1, IDCANCEL, 0},
    {"UntitledUnmodified", true, false, 1, 0, 1},
};

class CloseQuestion : public EditorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CloseQuestion, AsksOnlyWhenSomethingWouldBeLost) {
  const Case& c = GetParam();
  std::string a = WRITE("a.c", "text\n");
  START({a});
  if (c.untitled) NEW_FILE();
  Window* asked = CURWP;
  if (c.modified) CURBP->flags |= BF_MODIFIED;
  if (c.views > 1) NEW_WINDOW();
  // Another window has the focus: an untitled buffer is shown before its question.
  NEW_FILE();
  if (c.answer) hb->answer(c.answer);
  EXPECT_EQ(QUERYCLOSECHILD(asked->hwnd), c.result);
  std::vector<std::string> want;
  if (c.answer) want.push_back((c.untitled ? std::string("Untitled-1") : a) + " has been changed.  Save before closing?");
  EXPECT_EQ(BOXES(), want);
  if (c.answer) {
    EXPECT_EQ(hb->message_boxes[0].caption, "Varnel Editor");
    EXPECT_EQ(hb->message_boxes[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNOCANCEL));
    EXPECT_EQ(hb->message_boxes[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONQUESTION));
  }
  if (c.untitled && c.answer) {
    EXPECT_EQ(GetFocus(), asked->hwnd);
  }
}

INSTANTIATE_TEST_SUITE_P(Document, CloseQuestion, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the window's own close: Cancel keeps window and buffer, No lets both go.
TEST_F(EditorTest, ACancelledCloseKeepsTheWindow) {
  std::string a = WRITE("a.c", "text\n");
  START({a});
  HWND h = CURWP->hwnd;
  CURBP->flags |= BF_MODIFIED;
  hb->answer(IDCANCEL);
  SendMessage(h, WM_CLOSE, 0, 0);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_EQ(VIEW_OF(h)->bp->fname, a);
  hb->answer(IDNO);
  SendMessage(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(BHEADP, nullptr);
}

TEST_F(EditorTest, TheLastViewTakesTheAutosaveFileWithIt) {
  std::string a = WRITE("a.c", "text\n");
  std::string saved = WRITE("~1.sav", "autosaved\n");
  START({a});
  CURBP->asname = saved;
  NEW_WINDOW();
  SendMessage(HWNDCLIENT, WM_MDIDESTROY, CURWP->hwnd, 0);
  EXPECT_TRUE(std::filesystem::exists(saved)) << "another view still shows the buffer";
  SendMessage(HWNDCLIENT, WM_MDIDESTROY, Window::wheadp->hwnd, 0);
  EXPECT_FALSE(std::filesystem::exists(saved));
}

}  // namespace
}  // namespace startup_test
