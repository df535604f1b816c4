// Reframing, centring and the cursor's row and column, on small and narrow views, without a
// window system.
#include "kel/screen/display.h"
#include "model_fixture.h"

namespace model_test {
namespace {

// Joins n lines whose text is their own zero-based number, with no newline after the last:
// NUMBERED(3) gives "0\n1\n2". A line's text therefore tells its number.
std::string NUMBERED(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::to_string(i);
  return s;
}

// A view of nrows x ncols on a buffer of numbered lines, its top line at `top`, the cursor at
// the start of line `cursor`.
struct Framed {
  // The view belongs to m, so w is only good while this object lives. Flags start at 0 so that a
  // test sees just the ones set by the call it makes.
  Framed(int lines, int nrows, int ncols, int top, int cursor) : m(NUMBERED(lines)) {
    w = m.me;
    w->nrows = static_cast<uint16_t>(nrows);
    w->ncols = static_cast<uint16_t>(ncols);
    w->linep = m.LINEAT(top);
    w->dotp = m.LINEAT(cursor);
    w->doto = 0;
    w->flags = 0;
  }
  uint32_t TOP() const { return LINENUMBER(m.bp, w->linep); }
  Model m;
  Window* w;
};

// force picks the cursor's row: 0 the middle, a positive value counts from 1 at the top, a
// negative one from -1 at the bottom.
struct ReframeCase {
  const char* name;
  int lines, nrows, top, cursor, force;
  int newtop;  // -1: the top line stays and no flags are set
};

void PrintTo(const ReframeCase& c, std::ostream* os) { *os << c.name; }

const ReframeCase kReframeCases[] = {
    {"visible cursor stays", 100, 20, 0, 19, 0, -1},
    {"below the view to the middle row", 100, 20, 0, 24, 0, 14},
    {"force 1 to the top row", 100, 20, 0, 24, 1, 24},
    {"force -1 to the last row", 100, 20, 0, 24, -1, 5},
    {"force 3 to the third row", 100, 20, 0, 50, 3, 48},
    {"force past the rows to the last row", 100, 20, 0, 50, 30, 31},
    {"force below minus rows to the top row", 100, 20, 0, 50, -30, 50},
    {"above the view near the start", 100, 20, 50, 3, 0, 0},
    {"one row view", 100, 1, 0, 7, 0, 7},
    {"one row view force -1", 100, 1, 0, 7, -1, 7},
    {"one row view force 5", 100, 1, 0, 7, 5, 7},
    {"one row view cursor on the top line", 100, 1, 7, 7, 0, -1},
    {"no rows at all", 10, 0, 0, 4, 0, 4},
};

class Reframe : public ModelTest, public ::testing::WithParamInterface<ReframeCase> {};

TEST_P(Reframe, ChoosesTheTopLine) {
  const ReframeCase& c = GetParam();
  Framed f(c.lines, c.nrows, 80, c.top, c.cursor);
  f.w->force = static_cast<int16_t>(c.force);
  FNEEDTOREFRAME = 1;
  REFRAME();
  // The request is used up even when the top line stays where it was.
  EXPECT_EQ(FNEEDTOREFRAME, 0);
  if (c.newtop < 0) {
    EXPECT_EQ(f.TOP(), static_cast<uint32_t>(c.top));
    EXPECT_EQ(f.w->flags, 0);
  } else {
    EXPECT_EQ(f.TOP(), static_cast<uint32_t>(c.newtop));
    EXPECT_EQ(f.w->flags, WFREFRAME | WFHARD | WFSCROLL);
    // force serves one reframe only; left set, it would also place the cursor at the next one.
    EXPECT_EQ(f.w->force, 0);
  }
  // Afterwards the cursor line is always in view, when the view has rows.
  UPDPOS();
  // With no rows the top line still moves to the cursor line, yet the cursor counts as not
  // visible.
  EXPECT_EQ(CURSOR_VISIBLE, c.nrows > 0);
}

INSTANTIATE_TEST_SUITE_P(Display, Reframe, ::testing::ValuesIn(kReframeCases),
                         CASENAME<ReframeCase>);

TEST_F(ModelTest, ReframeNumbersStaleLinesFirst) {
  Framed f(30, 5, 80, 0, 0);
  // Lines were added above the cursor and not numbered yet.
  f.w->dotp = f.m.LINEAT(20);
  f.m.FORGET_NUMBERS();
  f.w->flags = WFRENUMBER;
  REFRAME();
  EXPECT_EQ(f.TOP(), 18u);
}

struct CentreCase {
  const char* name;
  void (*command)();
  int nrows, cursor, row;
};

void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.name; }

const CentreCase kCentreCases[] = {
    {"to center", TO_CENTER, 20, 50, 10},
    {"to center near the start", TO_CENTER, 20, 4, 4},
    {"to top", TO_TOP, 20, 50, 0},
    {"to bottom", TO_BOTTOM, 20, 50, 19},
    {"to bottom near the start", TO_BOTTOM, 20, 6, 6},
    {"to center of one row", TO_CENTER, 1, 50, 0},
    {"to bottom of one row", TO_BOTTOM, 1, 50, 0},
};

class Centre : public ModelTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(Centre, MovesOnlyTheTopLine) {
  const CentreCase& c = GetParam();
  Framed f(100, c.nrows, 80, 0, c.cursor);
  // An offset other than 0 shows up a command that moves the cursor to the start of its line.
  f.w->doto = 1;
  LINE* dot = f.w->dotp;
  c.command();
  EXPECT_EQ(f.w->dotp, dot);
  EXPECT_EQ(f.w->doto, 1u);
  EXPECT_EQ(f.w->flags, WFREFRAME | WFHARD | WFSCROLL);
  UPDPOS();
  EXPECT_EQ(CURSOR_VISIBLE, 1);
  EXPECT_EQ(f.w->row, c.row);
}

INSTANTIATE_TEST_SUITE_P(Display, Centre, ::testing::ValuesIn(kCentreCases),
                         CASENAME<CentreCase>);

// The cursor column along a line of 300 characters, moved in the order given.
struct ScrollCase {
  const char* name;
  int ncols;
  std::vector<std::pair<uint32_t, std::pair<uint32_t, uint32_t>>> moves;  // col -> leftcol, col
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

// leftcol moves in steps of 16, or of ncols when that is smaller, to the lowest step that shows
// the cursor. At 80 columns, column 200 needs leftcol of at least 121, which becomes 128 and
// leaves col 72. Column 79 after 80 is still in view, so leftcol stays 16.
const ScrollCase kScrollCases[] = {
    {"right past the edge and back", 80, {{80, {16, 64}}, {79, {16, 63}}, {10, {0, 10}}}},
    {"far right", 80, {{200, {128, 72}}, {127, {48, 79}}, {10, {0, 10}}}},
    {"left of leftcol but not in the first columns", 80, {{200, {128, 72}}, {100, {32, 68}}}},
    {"narrower than the step", 5, {{4, {0, 4}}, {5, {5, 0}}, {12, {10, 2}}, {9, {5, 4}}}},
    {"one column", 1, {{0, {0, 0}}, {7, {7, 0}}, {3, {3, 0}}}},
    {"exactly the step", 16, {{16, {16, 0}}, {40, {32, 8}}}},
};

class SideScroll : public ModelTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(SideScroll, KeepsTheCursorInView) {
  const ScrollCase& c = GetParam();
  Model line(std::string(300, 'x'));
  line.me->nrows = 1;
  line.me->ncols = static_cast<uint16_t>(c.ncols);
  // leftcol carries over from one move to the next, so the order of the moves matters: the same
  // column can give another leftcol when reached from the other side.
  for (auto& [col, want] : c.moves) {
    line.me->doto = col;
    line.me->flags = 0;
    uint32_t before = line.me->leftcol;
    UPDPOS();
    EXPECT_EQ(line.me->leftcol, want.first) << "cursor at " << col;
    EXPECT_EQ(line.me->col, want.second) << "cursor at " << col;
    // A sideways shift changes what every row shows, so it asks for WFHARD; a move within the
    // displayed columns sets no flag.
    EXPECT_EQ(line.me->flags, before != want.first ? WFHARD : 0) << "cursor at " << col;
  }
}

INSTANTIATE_TEST_SUITE_P(Display, SideScroll, ::testing::ValuesIn(kScrollCases),
                         CASENAME<ScrollCase>);

// Every width against every cursor column, coming from either side: the cursor is always
// within the displayed columns.
TEST_F(ModelTest, SideScrollNeverLosesTheCursor) {
  Model m(std::string(200, 'x'));
  Window* w = m.me;
  w->nrows = 1;
  for (int n = 0; n <= 20; ++n) {
    w->ncols = static_cast<uint16_t>(n);
    for (uint32_t from : {0u, 199u}) {
      // Column 200 is the place after the last character, where the cursor may also stand.
      for (uint32_t c = 0; c <= 200; ++c) {
        w->doto = from;
        UPDPOS();
        w->doto = c;
        UPDPOS();
        // A view of no columns is treated as having one, so leftcol must then equal the cursor's
        // column.
        uint32_t visible = n ? n : 1;
        ASSERT_LE(w->leftcol, c) << "ncols " << n << " col " << c;
        ASSERT_LT(c, w->leftcol + visible) << "ncols " << n << " col " << c;
        ASSERT_EQ(w->col, c - w->leftcol);
      }
    }
  }
}

TEST_F(ModelTest, UpdposOutOfViewKeepsRowAndColumn) {
  Framed f(50, 10, 80, 0, 5);
  f.w->doto = 1;
  UPDPOS();
  EXPECT_EQ(CURSOR_VISIBLE, 1);
  EXPECT_EQ(f.w->row, 5);
  EXPECT_EQ(f.w->col, 1u);
  f.w->dotp = f.m.LINEAT(30);
  f.w->doto = 0;
  UPDPOS();
  EXPECT_EQ(CURSOR_VISIBLE, 0);
  EXPECT_EQ(f.w->row, 5);
  EXPECT_EQ(f.w->col, 1u);
  // A column XFINDGOAL left for a cursor out of view is not taken for a later one.
  XFINDGOAL(1);
  UPDPOS();
  f.w->dotp = f.m.LINEAT(3);
  f.w->doto = 0;
  UPDPOS();
  EXPECT_EQ(f.w->row, 3);
  // XFINDGOAL left column 1; had it outlasted the UPDPOS made out of view, this would be 1
  // although the cursor is at offset 0.
  EXPECT_EQ(f.w->col, 0u);
}

TEST_F(ModelTest, RenumberAndLineNumbers) {
  Model m(NUMBERED(5));
  m.FORGET_NUMBERS();
  m.me->flags = WFRENUMBER | WFLINE;
  RENUMBER();
  EXPECT_EQ(m.bp->nlines, 5u);
  // RENUMBER clears its own request and leaves the other flags for the display update.
  EXPECT_EQ(m.me->flags, WFLINE);
  for (unsigned long n = 0; n < 5; ++n) {
    ASSERT_EQ(LINENUMBERTOLP(n), m.LINEAT(static_cast<int>(n)));
    EXPECT_EQ(LINENUMBER(m.bp, LINENUMBERTOLP(n)), n);
  }
  // Numbers count from 0, so with 5 lines the last is 4 and 5 already finds no line.
  EXPECT_EQ(LINENUMBERTOLP(5), nullptr);
  EXPECT_EQ(LINENUMBERTOLP(0xFFFFFFFFul), nullptr);
}

TEST_F(ModelTest, StatusMessageKeepsItsFirst126Characters) {
  STATUS_OUT(std::string(200, 'x').c_str(), 0);
  EXPECT_EQ(SZSTATUS, " " + std::string(126, 'x'));
  std::string euros;
  for (int i = 0; i < 130; ++i) euros += "\xE2\x82\xAC";
  STATUS_OUT(euros.c_str(), 1);
  EXPECT_EQ(SZSTATUS, " " + euros.substr(0, 126 * 3));
  STATUS_OUT("", 0);
  EXPECT_EQ(SZSTATUS, " ");
  STATUS_CLEAR();
  EXPECT_EQ(SZSTATUS, "");
}

}  // namespace
}  // namespace model_test
