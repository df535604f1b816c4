// Arranging and switching document windows, and the insert toggle.
#include "kel/core/typing.h"
#include "kel/screen/wincmds.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Checks the window commands against an editor started on small files. A test calls a command
// directly or queues keys on hb, and RUN then lets the editor act before CONFIG, INSERTMODE, CURWP
// or the buffer text is read. CLOSEWINDOW is different: its return value is checked at once.
class WindowCommands : public EditorTest {
 protected:
  void OPEN_THREE() {
    START({WRITE("a.c", "a\n"), WRITE("b.c", "b\n"), WRITE("c.c", "c\n")});
  }
  // With no slash in the title rfind gives npos, and npos + 1 wraps to 0, so the whole title is
  // kept.
  static std::string CURRENT() { return CURWP ? CURWP->title.substr(CURWP->title.rfind('/') + 1) : "none"; }
};

// The arranging commands keep the documents-maximised setting up to date.
TEST_F(WindowCommands, ArrangingFollowsTheLastCommand) {
  OPEN_THREE();
  struct Step {
    void (*command)();
    const char* name;
    uint16_t maximized;
    bool zoomed;
  };
  // A zoom comes before each of cascade, tile and restore, so each has a maximised window and a
  // setting of 1 to undo.
  const Step steps[] = {
      {ZOOM_WINDOW, "zoom", 1, true},   {CASCADE, "cascade", 0, false}, {ZOOM_WINDOW, "zoom", 1, true},
      {TILE, "tile", 0, false},         {ZOOM_WINDOW, "zoom", 1, true}, {RESTORE_WINDOW, "restore", 0, false},
  };
  for (const Step& s : steps) {
    s.command();
    RUN();
    EXPECT_EQ(CONFIG.maximized, s.maximized) << s.name;
    EXPECT_EQ(IsZoomed(CURWP->hwnd) != 0, s.zoomed) << s.name;
  }
}

TEST_F(WindowCommands, NextAndPreviousGoRound) {
  OPEN_THREE();
  BRING_FORWARD(Window::wheadp->hwnd);
  const char* const forward[] = {"b.c", "c.c", "a.c", "b.c"};
  for (const char* want : forward) {
    hb->key("Alt+N");  // next_window
    RUN();
    EXPECT_EQ(CURRENT(), want);
  }
  BIND_KEY("Alt+Q", "prev_window");
  const char* const back[] = {"a.c", "c.c", "b.c"};
  for (const char* want : back) {
    hb->key("Alt+Q");
    RUN();
    EXPECT_EQ(CURRENT(), want);
  }
  DEFAULT_BINDINGS();
}

TEST_F(WindowCommands, InsToggledOverwrite) {
  START({WRITE("a.c", "abc\n")});
  ASSERT_EQ(INSERTMODE, 1);
  hb->key("Ins");
  // Typed over the a of abc this gives Xbc; inserting would give Xabc.
  hb->type("X");
  RUN();
  EXPECT_EQ(INSERTMODE, 0);
  EXPECT_EQ(std::string(CURBP->firstp->text, CURBP->firstp->used), "Xbc");
  hb->key("Ins");
  RUN();
  EXPECT_EQ(INSERTMODE, 1);
}

TEST_F(WindowCommands, CloseWindowAsksOnlyForTheLastViewOfAChange) {
  START({WRITE("a.c", "a\n")});
  NEW_WINDOW();
  CURBP->flags |= BF_MODIFIED;
  EXPECT_NE(CLOSEWINDOW(CURWP->hwnd), 0);
  EXPECT_TRUE(hb->message_boxes.empty());
  // Queued before the close, because the box is answered while CLOSEWINDOW runs.
  hb->answer(IDCANCEL);
  EXPECT_EQ(CLOSEWINDOW(CURWP->hwnd), 0);
  EXPECT_EQ(Window::nCount, 1);
  EXPECT_EQ(CLOSEWINDOW(0), 0);
}

}  // namespace
}  // namespace startup_test
