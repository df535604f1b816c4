// The mouse on a view: clicks place the cursor, Shift-clicks and drags mark blocks, and a drag
// held above or below the view scrolls at a steady pace until it ends.
#include "display_fixture.h"

namespace model_test {
namespace {

using platform::MouseAction;
using platform::MouseButton;

std::string NUMBERED(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::to_string(i) + " abcdefghij";
  return s;
}

// A view of 20 x 5 cells with its client area at (X0, Y0) of the screen.
class Mouse : public ViewTest {
 protected:
  static constexpr int X0 = 2, Y0 = 4;
  void OPEN(const std::string& text, int top = 0) {
    m = std::make_unique<Model>(text);
    m->bp->tabsize = 4;
    SHOW(m->me, X0, Y0, 20, 5);
    FOCUS(m->me);
    m->me->linep = m->LINEAT(top);
    m->me->flags |= WFHARD;
    UPDATE_DISPLAY();
  }
  void PRESS(int x, int y, uint8_t mods = 0) {
    screen->mouse(MouseAction::Press, MouseButton::Left, X0 + x, Y0 + y, mods);
  }
  void MOVE(int x, int y) { screen->mouse(MouseAction::Move, MouseButton::Left, X0 + x, Y0 + y); }
  void RELEASE(int x, int y) {
    screen->mouse(MouseAction::Release, MouseButton::Left, X0 + x, Y0 + y);
  }
  void CLICK(int x, int y, uint8_t mods = 0) {
    PRESS(x, y, mods);
    RELEASE(x, y);
    platform::run_until_idle();
  }
  uint32_t TOP() const { return LINENUMBER(m->bp, m->me->linep); }
  std::unique_ptr<Model> m;
};

struct ClickCase {
  const char* name;
  const char* text;
  int x, y;
  const char* after;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

const ClickCase kClickCases[] = {
    {"on a character", "abcdef\nghijkl", 3, 1, "abcdef\nghi|jkl"},
    {"past the end of a line", "ab\ncd", 9, 0, "ab|\ncd"},
    {"below the last line", "ab\ncd", 1, 4, "ab\ncd|"},
    {"inside a tab lands after it", "\tx", 2, 0, "\t|x"},
    {"on the right half of a wide character", "\xE4\xB8\xAD" "b", 1, 0, "\xE4\xB8\xAD|b"},
    {"on the left half of a wide character", "a\xE4\xB8\xAD" "b", 1, 0, "a|\xE4\xB8\xAD" "b"},
    {"drops a block", "a[bc|def", 5, 0, "abcde|f"},
};

class Clicks : public Mouse, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, PlaceTheCursor) {
  const ClickCase& c = GetParam();
  OPEN(c.text);
  CLICK(c.x, c.y);
  EXPECT_EQ(m->TEXT(), c.after);
  EXPECT_FALSE(m->me->marked);
}

INSTANTIATE_TEST_SUITE_P(Move, Clicks, ::testing::ValuesIn(kClickCases), CASENAME<ClickCase>);

TEST_F(Mouse, ClickInAScrolledViewCountsFromLeftcol) {
  OPEN(std::string(60, 'x') + "y");
  m->me->doto = 60;
  m->me->flags |= WFHARD;
  UPDATE_DISPLAY();
  ASSERT_EQ(m->me->leftcol, 48u);
  CLICK(2, 0);
  EXPECT_EQ(m->me->doto, 50u);
}

TEST_F(Mouse, ShiftClickExtendsABlockFromTheCursor) {
  OPEN("abcdef\nghijkl\nmnop");
  CLICK(2, 0);
  CLICK(3, 1, platform::MOD_SHIFT);
  EXPECT_EQ(m->TEXT(), "ab[cdef\nghi|jkl\nmnop");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 0, 8), "..######");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 1, 8), "###.....");
  // A second Shift-click moves the end, from the same anchor.
  CLICK(1, 2, platform::MOD_SHIFT);
  EXPECT_EQ(m->TEXT(), "ab[cdef\nghijkl\nm|nop");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 1, 8), "########");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 2, 8), "#.......");
}

TEST_F(Mouse, DragMarksFromThePressToTheRelease) {
  OPEN("abcdef\nghijkl\nmnopqr\nstuvwx");
  screen->drag(X0 + 1, Y0 + 0, X0 + 4, Y0 + 2);
  platform::run_until_idle();
  EXPECT_EQ(m->TEXT(), "a[bcdef\nghijkl\nmnop|qr\nstuvwx");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 0, 8), ".#######");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 1, 8), "########");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 2, 8), "####....");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 3, 8), "........");
  // Dragging back over the rows repaints them: the block shrinks on the screen too.
  screen->drag(X0 + 1, Y0 + 2, X0 + 3, Y0 + 1);
  platform::run_until_idle();
  EXPECT_EQ(m->TEXT(), "abcdef\nghi|jkl\nm[nopqr\nstuvwx");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 0, 8), "........");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 1, 8), "...#####");
  EXPECT_EQ(HIGHLIGHT(m->me->hwnd, 2, 8), "#.......");
}

// Held above the view, the drag scrolls 2 lines a step, a step every 50 ms of the clock, and
// stops when the button is released.
TEST_F(Mouse, DragAboveScrollsAtAPaceAndStops) {
  OPEN(NUMBERED(200), 100);
  PRESS(3, 2);
  MOVE(3, -2);
  screen->wait(500);
  platform::run_until_idle();
  uint32_t scrolled = 100 - TOP();
  EXPECT_GE(scrolled, 10u);
  EXPECT_LE(scrolled, 2u * (500 / 50 + 1));
  EXPECT_EQ(m->me->dotp, m->me->linep);
  EXPECT_EQ(m->me->doto, 3u);
  EXPECT_TRUE(m->me->marked);
  EXPECT_EQ(m->me->markp, m->LINEAT(102));
  EXPECT_EQ(ROW(m->me->hwnd, 0, 20).substr(0, 4), std::to_string(TOP()) + " a");
  // Released: no more scrolling, however long the clock runs.
  RELEASE(3, -2);
  screen->wait(1000);
  platform::run_until_idle();
  uint32_t top = TOP();
  screen->wait(1000);
  platform::run_until_idle();
  EXPECT_EQ(TOP(), top);
  EXPECT_GE(100 - top, scrolled);
  EXPECT_LE(100 - top, scrolled + 2);
}

TEST_F(Mouse, DragAboveStopsAtTheFirstLine) {
  OPEN(NUMBERED(200), 9);
  PRESS(0, 0);
  MOVE(0, -1);
  screen->wait(2000);
  platform::run_until_idle();
  EXPECT_EQ(TOP(), 0u);
  EXPECT_EQ(m->me->dotp, m->LINEAT(0));
  // Held at the start, the view is not painted again and again.
  int presents = screen->presents;
  screen->wait(500);
  platform::run_until_idle();
  EXPECT_EQ(screen->presents, presents);
  RELEASE(0, -1);
  platform::run_until_idle();
  EXPECT_EQ(m->TEXT().substr(0, 4), "|0 a");
}

TEST_F(Mouse, DragBelowScrollsTowardsTheEnd) {
  OPEN(NUMBERED(200), 0);
  PRESS(2, 1);
  MOVE(2, 6);
  screen->wait(200);
  platform::run_until_idle();
  uint32_t top = TOP();
  EXPECT_GE(top, 4u);
  EXPECT_LE(top, 2u * (200 / 50 + 1));
  // The cursor is in the last row, the block from the press.
  EXPECT_EQ(m->me->dotp, m->LINEAT(static_cast<int>(top) + 4));
  EXPECT_EQ(m->me->markp, m->LINEAT(1));
  // Back inside the view: the scrolling stops there and then.
  MOVE(2, 3);
  screen->wait(500);
  platform::run_until_idle();
  EXPECT_EQ(TOP(), top);
  EXPECT_EQ(m->me->dotp, m->LINEAT(static_cast<int>(top) + 3));
  RELEASE(2, 3);
  platform::run_until_idle();
}

TEST_F(Mouse, MovesAboveDoNotScrollFasterThanTheClock) {
  OPEN(NUMBERED(200), 100);
  PRESS(3, 2);
  // Twenty moves above the view in no time: one step, not twenty.
  for (int i = 0; i < 20; ++i) MOVE(i % 5, -1 - i % 2);
  platform::run_until_idle();
  EXPECT_EQ(TOP(), 98u);
  RELEASE(0, -1);
  platform::run_until_idle();
}

}  // namespace
}  // namespace model_test
