// Arranging and switching document windows, and the insert toggle.
#include "kel/core/typing.h"
#include "kel/screen/wincmds.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Exercises the commands that arrange, switch and close document windows, the insert toggle, and
// tiling while the terminal shrinks. START must come first, since CURWP, CURBP and the window list
// are read afterwards; keys given to hb wait for RUN. The resize test walks the list from
// Window::wheadp, measures each window against the client area, then searches the drawn screen.
class WindowCommands : public EditorTest {
 protected:
  void OPEN_THREE() {
    START({WRITE("a.c", "a\n"), WRITE("b.c", "b\n"), WRITE("c.c", "c\n")});
  }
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
  // Puts the head of the list in front so that the order is known: from a.c the third step, c.c to
  // a.c, is the wrap.
  BRING_FORWARD(Window::wheadp->hwnd);
  const char* const forward[] = {"b.c", "c.c", "a.c", "b.c"};
  for (const char* want : forward) {
    hb->key("Alt+N");  // next_window
    RUN();
    EXPECT_EQ(CURRENT(), want);
  }
  BIND_KEY("Alt+Q", "prev_window");
  // Starts at b.c, where the forward loop ended; the step from a.c to c.c is the wrap backwards.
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
  // A second view of the same buffer, so the first close below loses no change and asks nothing.
  NEW_WINDOW();
  CURBP->flags |= BF_MODIFIED;
  EXPECT_NE(CLOSEWINDOW(CURWP->hwnd), 0);
  EXPECT_TRUE(hb->message_boxes.empty());
  hb->answer(IDCANCEL);
  EXPECT_EQ(CLOSEWINDOW(CURWP->hwnd), 0);
  EXPECT_EQ(Window::nCount, 1);
  EXPECT_EQ(CLOSEWINDOW(0), 0);
}

}  // namespace
}  // namespace startup_test

namespace startup_test {
namespace {

// Tiled documents follow the terminal as it shrinks: tiled again in the smaller client, every
// window whole inside it, side by side, each showing its file's name.
TEST_F(EditorTest, TiledWindowsAreTiledAgainAfterAResize) {
  // Set before START so that the editor comes up on this larger terminal; the loop then shrinks it
  // twice.
  hb = &platform::use_headless(120, 35);
  SCRIPT_DONE = [this] { return hb->script_empty(); };
  START({WRITE("one.c", "1\n"), WRITE("two.c", "2\n"), WRITE("three.c", "3\n")});
  TILE();
  RUN();
  for (auto [w, h] : {std::pair{80, 24}, std::pair{40, 12}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    hb->resize(w, h);
    RUN();
    RECT client;
    GetClientRect(HWNDCLIENT, &client);
    ASSERT_GT(client.right, 0);
    ASSERT_LT(client.bottom, h);
    long area = 0;
    for (Window* v = Window::wheadp; v; v = v->wnextp) {
      RECT r;
      GetWindowRect(v->hwnd, &r);
      // GetWindowRect gives screen coordinates; taking off the client's origin makes them
      // comparable with 0 and the client's size. With an origin of (0, 1), a top of 1 becomes 0.
      POINT o{0, 0};
      ClientToScreen(HWNDCLIENT, &o);
      RECT in{r.left - o.x, r.top - o.y, r.right - o.x, r.bottom - o.y};
      EXPECT_GE(in.left, 0) << v->title;
      EXPECT_GE(in.top, 0) << v->title;
      EXPECT_LE(in.right, client.right) << v->title;
      EXPECT_LE(in.bottom, client.bottom) << v->title;
      area += (in.right - in.left) * (in.bottom - in.top);
    }
    // With the tiles inside the client, a gap or an overlap alone changes the sum: two 20 by 10
    // tiles fill a 40 by 10 client at 400.
    EXPECT_EQ(area, long{client.right} * client.bottom) << "the tiles cover the client";
    std::string screen = hb->screen_text();
    for (const char* name : {"one.c", "two.c", "three.c"}) EXPECT_NE(screen.find(name), std::string::npos) << name << "\n" << screen;
  }
}

}  // namespace
}  // namespace startup_test
