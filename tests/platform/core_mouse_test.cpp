// The mouse: scroll-bar actions from clicks and drags, double clicks, activation and capture.
#include "core_fixture.h"

using namespace coretest;
using platform::MouseAction;
using platform::MouseButton;

namespace {

// The codes can be compared as they are because wParam holds nothing else here; the thumb's
// position travels in lParam.
std::vector<WPARAM> scroll_codes(const std::vector<Logged>& l) {
  std::vector<WPARAM> out;
  for (auto& m : l) out.push_back(m.wp);
  return out;
}

}  // namespace

// A document window with a vertical bar over 0 to 100, its thumb at the top and the log emptied,
// so that the codes a test reads come from its own mouse input.
class ScrollBarTest : public Core {
 protected:
  HWND doc = 0;
  void SetUp() override {
    Core::SetUp();
    HWND f = frame();
    // A framed child 10 rows high: the bar is on its right border, arrows on rows 1 and 8.
    doc = CreateWindow("Log", "d", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_VSCROLL, 0, 0, 20, 10, f, 0, 0, nullptr);
    SetScrollRange(doc, SB_VERT, 0, 100, TRUE);
    SetScrollPos(doc, SB_VERT, 0, TRUE);
    run();
    log().clear();
  }
  std::vector<WPARAM> codes() { return scroll_codes(got(doc, WM_VSCROLL)); }
};

// Row 5 lies in the track below the thumb, so it pages down. The cases do not affect each other:
// LogProc only records the scroll messages and never sets a new position, so the thumb stays on
// row 2.
TEST_F(ScrollBarTest, ClicksOnArrowsAndTrack) {
  struct Case {
    int y;
    std::vector<WPARAM> want;
  } cases[] = {
      {8, {SB_LINEDOWN, SB_ENDSCROLL}},
      {1, {SB_LINEUP, SB_ENDSCROLL}},
      {5, {SB_PAGEDOWN, SB_ENDSCROLL}},
  };
  for (const Case& c : cases) {
    log().clear();
    hb->click(19, c.y);
    run();
    EXPECT_EQ(codes(), c.want) << "row " << c.y;
  }
}

// The total expected at the end is 1 + 1 + 6 + 1 - 1 = 8: seven line codes, the first from the
// press itself, and the closing code. The pause is on the virtual clock, so the count is exact.
TEST_F(ScrollBarTest, HeldArrowRepeatsUntilRelease) {
  hb->mouse(MouseAction::Press, MouseButton::Left, 19, 8);
  hb->wait(600);
  hb->mouse(MouseAction::Release, MouseButton::Left, 19, 8);
  run();
  auto c = codes();
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c.back(), SB_ENDSCROLL);
  // Everything but the last code. Writing i + 1 < size rather than i < size - 1 also keeps an
  // empty list from wrapping around.
  for (size_t i = 0; i + 1 < c.size(); ++i) EXPECT_EQ(c[i], SB_LINEDOWN);
  // 300 ms before the first repeat, then one every 50 ms.
  EXPECT_EQ(c.size(), 1u + 1u + (600u - 300u) / 50u + 1u - 1u);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksCellByCell) {
  // The thumb sits at the top of the track (row 2); drag it down to row 5, then release.
  hb->drag(19, 2, 19, 5);
  run();
  auto l = got(doc, WM_VSCROLL);
  // One tracking code for each of the three cells moved, then the final position when the button
  // is let go, then the end.
  std::vector<WPARAM> want{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL};
  EXPECT_EQ(scroll_codes(l), want);
  // Stops the test here if codes are missing, as the lines below index into the list.
  ASSERT_EQ(l.size(), want.size());
  // Track of 6 cells over 0..100: each cell is a fifth.
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(l[0].lp)), 20);
  // The thumb fills one of the track's 6 cells and can move over the other 5, so a cell is worth
  // 100 / 5 = 20 and three cells give 60. The release reports the same position again.
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(l[2].lp)), 60);
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(l[3].lp)), 60);
}

TEST_F(ScrollBarTest, WheelScrollsThroughTheBar) {
  // The pointer is over the window's inside, not its bar: the wheel still arrives as scroll codes,
  // two lines for one notch and then the end.
  hb->mouse(MouseAction::WheelDown, MouseButton::None, 5, 5);
  run();
  EXPECT_EQ(codes(), (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

// Two clicks make a double click only when the class asks for it, both fall on the same cell and
// the gap is short: 100 ms counts, 600 ms does not. The two children lie side by side, so columns
// 3 and 13 pick the window.
TEST_F(Core, DoubleClicksForClassesThatAskForThem) {
  HWND f = frame();
  HWND dbl = child(f, 0, 0, 10, 5, 0, "LogDbl", 1);
  HWND plain = child(f, 10, 0, 10, 5, 0, "Log", 2);
  struct Case {
    HWND target;
    int x2;
    uint32_t gap;
    bool dblclk;
  } cases[] = {
      {dbl, 3, 100, true},
      {dbl, 3, 600, false},   // too slow
      {dbl, 4, 100, false},   // another cell
      {plain, 13, 100, false},
  };
  for (const Case& c : cases) {
    // Handles what is still waiting, such as the first painting, before the log is cleared for
    // this case.
    run();
    log().clear();
    int x1 = c.target == dbl ? 3 : 13;
    hb->click(x1, 2);
    hb->wait(c.gap);
    hb->click(c.x2, 2);
    hb->wait(1000);  // the next case starts afresh
    run();
    auto seq = sequence(c.target, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    // The double-click message takes the place of the second press; the second release comes
    // either way.
    std::vector<UINT> want = c.dblclk ? std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}
                                      : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
    EXPECT_EQ(seq, want) << "x2 " << c.x2 << " gap " << c.gap;
  }
}

TEST_F(Core, ClickSendsCursorAndActivationQueriesBeforeTheButton) {
  HWND f = frame();
  HWND a = child(f, 0, 1, 10, 5, 0, "Log", 1);
  run();
  log().clear();
  hb->mouse(MouseAction::Press, MouseButton::Left, 4, 3);
  run();
  auto seq = sequence(a, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN});
  // The whole order is fixed, including the cursor query that is repeated between the activation
  // and the button.
  EXPECT_EQ(seq, (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN}));
  auto down = got(a, WM_LBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(down[0].lp), 4);
  // Client positions: the child starts one row down, so screen row 3 is its row 2.
  EXPECT_EQ(GET_Y_LPARAM(down[0].lp), 2);
}

// The pointer is at 1, 2, left of and above the child at 5, 5. With the capture set the child
// still gets the move and the release, at 1 - 5 = -4 and 2 - 5 = -3.
TEST_F(Core, CapturedMouseReportsSignedClientPositions) {
  HWND f = frame();
  HWND a = child(f, 5, 5, 10, 5, 0, "Log", 1);
  run();
  SetCapture(a);
  log().clear();
  hb->mouse(MouseAction::Move, MouseButton::Left, 1, 2);
  hb->mouse(MouseAction::Release, MouseButton::Left, 1, 2);
  run();
  auto mv = got(a, WM_MOUSEMOVE);
  ASSERT_EQ(mv.size(), 1u);
  // GET_X_LPARAM keeps the sign of the 16-bit half; LOWORD would give 65532 for -4.
  EXPECT_EQ(GET_X_LPARAM(mv[0].lp), -4);
  EXPECT_EQ(GET_Y_LPARAM(mv[0].lp), -3);
  EXPECT_EQ(got(a, WM_LBUTTONUP).size(), 1u);
}
