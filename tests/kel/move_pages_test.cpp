// Pages, the edge rows and going to a line, on a view of 5 rows over numbered lines.
#include "display_fixture.h"

namespace model_test {
namespace {

std::string NUMBERED(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
  return s;
}

class Pages : public ViewTest {
 protected:
  // A buffer of `lines` numbered lines in a view of 5 rows, the top line and the cursor set.
  void OPEN(int lines, int top, int cursor, uint32_t offset = 0) {
    m = std::make_unique<Model>(NUMBERED(lines));
    SHOW(m->me, 0, 0, 20, 5);
    FOCUS(m->me);
    SET(top, cursor, offset);
  }
  void SET(int top, int cursor, uint32_t offset) {
    m->me->linep = m->LINEAT(top);
    m->me->dotp = m->LINEAT(cursor);
    m->me->doto = offset;
    m->me->flags |= WFHARD;
    UPDATE_DISPLAY();
  }
  void RUN(void (*command)()) {
    THISFLAG = 0;
    command();
    LASTFLAG = THISFLAG;
    UPDATE_DISPLAY();
    platform::run_until_idle();
  }
  uint32_t TOP() const { return LINENUMBER(m->bp, m->me->linep); }
  uint32_t CURSOR() const { return LINENUMBER(m->bp, m->me->dotp); }
  // The rows as the screen shows them, each cut to its number.
  std::string SHOWN() {
    std::string out;
    for (int r = 0; r < 5; ++r) {
      std::string row = ROW(m->me->hwnd, r, 20);
      out += (r ? "," : "") + row.substr(5, row.find(' ', 5) - 5);
    }
    return out;
  }
  std::unique_ptr<Model> m;
};

struct PageCase {
  const char* name;
  int lines, top, cursor;
  uint32_t offset;
  void (*command)();
  int newtop, newcursor;
  uint32_t newoffset;
  bool marked;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPageCases[] = {
    {"page down keeps the row", 30, 0, 2, 3, PAGEDOWN, 5, 7, 3, false},
    {"page down from the last row", 30, 10, 14, 6, PAGEDOWN, 15, 19, 6, false},
    {"page down short of a window goes to the end", 30, 26, 27, 1, PAGEDOWN, 26, 29, 7, false},
    {"page down exactly a window left", 30, 20, 20, 0, PAGEDOWN, 25, 25, 0, false},
    {"page up keeps the row", 30, 10, 12, 4, PAGEUP, 5, 7, 4, false},
    {"page up near the start", 30, 3, 4, 2, PAGEUP, 0, 1, 2, false},
    {"page up at the start goes to the first line", 30, 0, 3, 5, PAGEUP, 0, 0, 0, false},
    {"select page down", 30, 0, 2, 3, SELECT_PAGE_DOWN, 5, 7, 3, true},
    {"select page up", 30, 10, 12, 4, SELECT_PAGE_UP, 5, 7, 4, true},
    {"page down of a short buffer", 3, 0, 0, 0, PAGEDOWN, 0, 2, 6, false},
};

class PageMoves : public Pages, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageMoves, TopLineAndCursor) {
  const PageCase& c = GetParam();
  OPEN(c.lines, c.top, c.cursor, c.offset);
  RUN(c.command);
  EXPECT_EQ(TOP(), static_cast<uint32_t>(c.newtop));
  EXPECT_EQ(CURSOR(), static_cast<uint32_t>(c.newcursor));
  EXPECT_EQ(m->me->doto, c.newoffset);
  EXPECT_EQ(m->me->marked != 0, c.marked);
  // What the view shows follows the top line.
  std::string want;
  for (int r = 0; r < 5; ++r)
    if (c.newtop + r < c.lines) want += (r ? "," : "") + std::to_string(c.newtop + r);
    else want += ",";
  EXPECT_EQ(SHOWN(), want);
}

INSTANTIATE_TEST_SUITE_P(Move, PageMoves, ::testing::ValuesIn(kPageCases), CASENAME<PageCase>);

TEST_F(Pages, PagesKeepTheGoalColumn) {
  m = std::make_unique<Model>("line 0 long enough\nx\nline 2\nline 3\nline 4\ny\nline 6 long\nz");
  SHOW(m->me, 0, 0, 20, 5);
  FOCUS(m->me);
  SET(0, 0, 9);
  RUN(PAGEDOWN);  // to "y", at its end
  EXPECT_EQ(CURSOR(), 5u);
  EXPECT_EQ(m->me->doto, 1u);
  RUN(CURSOR_DOWN);  // the same run: back at column 9
  EXPECT_EQ(CURSOR(), 6u);
  EXPECT_EQ(m->me->doto, 9u);
}

// Up in the top row: the first scroll is a line, while the key is held two, so that the cursor
// reaches the edge row only every second repeat; the key's release goes back to one.
TEST_F(Pages, HeldUpScrollsOneThenTwoLines) {
  OPEN(40, 20, 20);
  struct Step {
    int top, cursor;
  };
  const Step steps[] = {{19, 19}, {17, 18}, {17, 17}, {15, 16}, {15, 15}};
  for (const Step& s : steps) {
    RUN(CURSOR_UP);
    EXPECT_EQ(TOP(), static_cast<uint32_t>(s.top));
    EXPECT_EQ(CURSOR(), static_cast<uint32_t>(s.cursor));
  }
  EXPECT_EQ(SHOWN(), "15,16,17,18,19");
  EXPECT_EQ(FSCROLLING, 1);
  NSCROLL = 1;  // the key was released
  FSCROLLING = 0;
  RUN(CURSOR_UP);
  EXPECT_EQ(TOP(), 14u);
  EXPECT_EQ(CURSOR(), 14u);
}

TEST_F(Pages, DownInTheLastRowScrolls) {
  OPEN(40, 0, 4);
  RUN(CURSOR_DOWN);
  EXPECT_EQ(TOP(), 1u);
  EXPECT_EQ(CURSOR(), 5u);
  EXPECT_EQ(SHOWN(), "1,2,3,4,5");
}

TEST_F(Pages, LeftAtTheTopShowsThePreviousLineInTheTopRow) {
  OPEN(40, 20, 20);
  RUN(CURSOR_LEFT);
  EXPECT_EQ(CURSOR(), 19u);
  EXPECT_EQ(TOP(), 19u);
  EXPECT_EQ(m->me->doto, m->me->dotp->used);
  // And right from the last row shows the next line in the last row.
  SET(20, 24, 7);
  RUN(CURSOR_RIGHT);
  EXPECT_EQ(CURSOR(), 25u);
  EXPECT_EQ(TOP(), 21u);
}

TEST_F(Pages, WindowUpAndDownMoveTextAndCursor) {
  OPEN(40, 10, 12);
  RUN(WINDOW_UP);
  EXPECT_EQ(TOP(), 11u);
  EXPECT_EQ(CURSOR(), 13u);
  EXPECT_EQ(SHOWN(), "11,12,13,14,15");
  RUN(WINDOW_DOWN);
  EXPECT_EQ(TOP(), 10u);
  EXPECT_EQ(CURSOR(), 12u);
  EXPECT_EQ(SHOWN(), "10,11,12,13,14");
  int beeps = screen->beeps;
  SET(0, 0, 0);
  RUN(WINDOW_DOWN);
  EXPECT_EQ(screen->beeps, beeps + 1);
  EXPECT_EQ(TOP(), 0u);
}

TEST_F(Pages, ScrolledAwayTheNextVerticalMoveComesBack) {
  OPEN(40, 0, 2, 3);
  // The scroll bar moved the view; the cursor stayed on line 2.
  SET(30, 2, 3);
  FNEEDTOREFRAME = 1;
  EXPECT_EQ(CURSOR_VISIBLE, 0);
  RUN(CURSOR_DOWN);
  EXPECT_EQ(CURSOR(), 3u);
  EXPECT_EQ(m->me->doto, 3u);
  EXPECT_EQ(CURSOR_VISIBLE, 1);
  EXPECT_EQ(FNEEDTOREFRAME, 0);
}

struct GotoCase {
  const char* name;
  unsigned long n;
  int ok;
  uint32_t line;
};

void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }

const GotoCase kGotoCases[] = {
    {"first line", 0, 1, 0},
    {"a line below", 70, 1, 70},
    {"a line above", 3, 1, 3},
    {"the same line", 50, 1, 50},
    {"the last line", 69999, 1, 69999},
    {"past the end stops at the last line", 70000, 0, 69999},
    {"the largest number", 0xFFFFFFFFul, 0, 69999},
};

class GotoLines : public Pages, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoLines, EveryLineCanBeReached) {
  const GotoCase& c = GetParam();
  m = std::make_unique<Model>(std::string(69999, '\n'));
  m->me->dotp = m->LINEAT(50);
  m->me->doto = 0;
  m->me->flags = 0;
  EXPECT_EQ(GOTOLINE(c.n), c.ok);
  EXPECT_EQ(CURSOR(), c.line);
  EXPECT_EQ(m->me->doto, 0u);
  EXPECT_EQ(m->me->flags & WFREFRAME, c.line == 50 ? 0 : WFREFRAME);
}

INSTANTIATE_TEST_SUITE_P(Move, GotoLines, ::testing::ValuesIn(kGotoCases), CASENAME<GotoCase>);

TEST_F(Pages, GotoLineNumbersStaleLinesFirst) {
  m = std::make_unique<Model>(NUMBERED(10));
  m->FORGET_NUMBERS();
  m->me->flags = WFRENUMBER;
  EXPECT_EQ(GOTOLINE(7), 1);
  EXPECT_EQ(m->me->dotp, m->LINEAT(7));
}

}  // namespace
}  // namespace model_test
