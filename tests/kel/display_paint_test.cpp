// Painting views on the headless screen: the text of the rows, the block's colours, the
// cursor row, two views of one buffer, the scroll bar and the caret.
#include "display_fixture.h"
#include "kel/core/line.h"

namespace model_test {
namespace {

// Rows left out of a case are still checked: the test expects them to have no highlight, so a case
// need list only the rows down to the last one it cares about.
struct BlockCase {
  const char* name;
  const char* text;  // '|' the cursor, '[' the anchor
  uint32_t leftcol;
  std::vector<std::string> rows;  // '#' highlighted cells of the 12 columns of each row
};

// GoogleTest finds PrintTo by argument lookup, so it must stay in the namespace of BlockCase;
// without it a failing case is printed as raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// Highlighting runs to the view's edge on a row the block continues past, even an empty one, and
// stops before the later end on the last row. Cells are columns less leftcol: with the block over
// columns 10 to 19 and leftcol 12, cells 0 to 7 are lit. In the tab case the tab fills columns 0
// to 7, the letter is at 8 and the wide character takes 9 and 10, hence three cells from 8.
const BlockCase kBlockCases[] = {
    {"three lines",
     "l0\nl1\nl2\nline3[abcdef\nline4\nl|ine5\nl6",
     0,
     {"............", "............", "............", ".....#######", "############",
      "#...........", "............"}},
    {"three lines cursor first",
     "l0\nl1\nl2\nline3|abcdef\nline4\nl[ine5\nl6",
     0,
     {"............", "............", "............", ".....#######", "############",
      "#...........", "............"}},
    {"within one line", "l0\nab[cde|fgh", 0, {"............", "..###......."}},
    {"columns of tabs and wide characters", "\t[a\xE4\xB8\xAD|b", 0, {"........###."}},
    {"scrolled: start left of leftcol", "0123456789[abcdefghij|klmn", 12, {"########...."}},
    {"scrolled: block wholly left of leftcol", "0[12|3456789abcdefgh", 8, {"............"}},
    {"scrolled: end past the right edge", "0123[456789abcdefghijklmn|op", 2,
     {"..##########"}},
    {"empty block row between", "[a\n\n|b", 0, {"############", "############", "............"}},
};

class Blocks : public ViewTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Blocks, HighlightTheBlockAsAStream) {
  const BlockCase& c = GetParam();
  Model m(c.text);
  // Set before SHOW, so that the window's first painting is already scrolled.
  m.me->leftcol = c.leftcol;
  HWND h = SHOW(m.me, 2, 3, 12, 7);
  for (size_t r = 0; r < c.rows.size(); ++r)
    EXPECT_EQ(HIGHLIGHT(h, static_cast<int>(r), 12), c.rows[r]) << "row " << r;
  for (size_t r = c.rows.size(); r < 7; ++r)
    EXPECT_EQ(HIGHLIGHT(h, static_cast<int>(r), 12), "............") << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(Display, Blocks, ::testing::ValuesIn(kBlockCases), CASENAME<BlockCase>);

// The caret sign in the text puts the second view's cursor on the second line, which is why its
// block is later looked for on row 1.
TEST_F(ViewTest, OnlyTheCurrentViewShowsItsBlock) {
  Model m("ab[cd|ef\n^gh");
  HWND mine = SHOW(m.me, 0, 0, 10, 3);
  HWND other = SHOW(m.you, 15, 0, 10, 3);
  EXPECT_EQ(HIGHLIGHT(mine, 0, 10), "..##......");
  EXPECT_EQ(HIGHLIGHT(other, 0, 10), "..........");
  // When the other view becomes current, it shows its own block and this one shows none.
  m.you->markp = m.you->dotp;
  // Anchor at offset 0 and cursor at 1 make a block of one character, so one cell is lit.
  m.you->marko = 0;
  m.you->doto = 1;
  m.you->marked = 1;
  SETCURRENTWINDOW(m.you);
  // Both repaints are asked for here, so the test does not depend on SETCURRENTWINDOW asking for
  // them.
  InvalidateRect(mine, nullptr, FALSE);
  InvalidateRect(other, nullptr, FALSE);
  platform::run_until_idle();
  EXPECT_EQ(HIGHLIGHT(mine, 0, 10), "..........");
  EXPECT_EQ(HIGHLIGHT(other, 1, 10), "#.........");
}

struct TextCase {
  const char* name;
  std::string text;
  uint32_t leftcol;
  std::string row;  // the 8 cells of the first row, a wide character once
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Each expected row fills 8 cells, not 8 bytes or characters: two wide characters, an x and three
// blanks. A wide character that only half fits is shown as a blank: with leftcol 2, the one in
// columns 1 and 2 leaves its right half in cell 0, and the b follows in cell 1.
const TextCase kTextCases[] = {
    {"tab expanded", "a\tb", 0, "a       "},
    {"wide characters", "\xE4\xB8\xAD\xE6\x96\x87x", 0, "\xE4\xB8\xAD\xE6\x96\x87x   "},
    {"wide character cut by the right edge", "abcdefg\xE4\xB8\xAD", 0, "abcdefg "},
    {"wide character cut by the left edge", "a\xE4\xB8\xAD" "bc", 2, " bc     "},
    {"combining mark on its character", "e\xCC\x81x", 0, "e\xCC\x81x      "},
    {"control characters as pictures", std::string("a\x01\x7F", 3), 0,
     "a\xE2\x90\x81\xE2\x90\xA1     "},
    {"invalid byte as its code page character", "a\xFF" "b", 0, "a\xC3\xBF" "b     "},
    {"line shorter than leftcol", "abc", 16, "        "},
    {"scrolled", "0123456789abcdefghij", 16, "ghij    "},
};

class Texts : public ViewTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(Texts, RowsShowTheirCells) {
  const TextCase& c = GetParam();
  Model m(c.text);
  // The tab case rests on this width: the tab after the a fills columns 1 to 7, so the b falls in
  // column 8, just outside the view.
  m.bp->tabsize = 8;
  m.me->leftcol = c.leftcol;
  HWND h = SHOW(m.me, 1, 1, 8, 2);
  EXPECT_EQ(ROW(h, 0, 8), c.row);
  // The texts have one line, so the second row shows that the area below the text is blank.
  EXPECT_EQ(ROW(h, 1, 8), "        ");
}

INSTANTIATE_TEST_SUITE_P(Display, Texts, ::testing::ValuesIn(kTextCases), CASENAME<TextCase>);

TEST_F(ViewTest, AChangedRowRepaintsAloneWithTheCaretAfterIt) {
  Model m("one\ntw|o\nthree");
  HWND h = SHOW(m.me, 0, 0, 10, 4);
  FOCUS(m.me);
  // Text changed behind the display's back on another row stays unpainted: only the cursor
  // row is painted again.
  m.LINEAT(0)->text[0] = 'X';
  // A wide character over a narrow one: nothing stale stays on the row.
  ASSERT_TRUE(INSERTTEXT("\xE4\xB8\xAD", 3));
  // With WFHARD set the whole view would be painted, the X on row 0 would show, and the test could
  // not tell a single-row repaint from a full one.
  ASSERT_EQ(m.me->flags & WFHARD, 0);
  UPDATE_DISPLAY();
  EXPECT_EQ(ROW(h, 0, 10), "one       ");
  EXPECT_EQ(ROW(h, 1, 10), "tw\xE4\xB8\xADo     ");
  // Two narrow characters and one wide one put the caret in column 4 of row 1. The backend's
  // cursor is in screen coordinates, hence the conversion.
  POINT p{4, 1};
  ClientToScreen(h, &p);
  EXPECT_TRUE(screen->cursor().visible);
  EXPECT_EQ(screen->cursor().x, p.x);
  EXPECT_EQ(screen->cursor().y, p.y);
}

TEST_F(ViewTest, TheOtherViewOfTheBufferRepaintsWhenAsked) {
  Model m("one\ntw|o\nthree\n^four");
  HWND mine = SHOW(m.me, 0, 0, 10, 4);
  HWND other = SHOW(m.you, 15, 0, 10, 4);
  FOCUS(m.me);
  ASSERT_TRUE(INSERTTEXT("\xE4\xB8\xAD", 3));
  UPDATE_DISPLAY();
  EXPECT_EQ(ROW(mine, 1, 10), "tw\xE4\xB8\xADo     ");
  EXPECT_EQ(ROW(other, 1, 10), "two       ");
  // UPDATE_DISPLAY has painted the current view only; the other one's repaint waits until the
  // messages are run, so the old text just above is expected and not stale by mistake.
  platform::run_until_idle();
  EXPECT_EQ(ROW(other, 1, 10), "tw\xE4\xB8\xADo     ");
  EXPECT_EQ(ROW(other, 3, 10), "four      ");
}

TEST_F(ViewTest, TheCaretLeavesTheViewWithTheCursor) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "line\n";
  Model m(text);
  HWND h = SHOW(m.me, 0, 0, 10, 5);
  FOCUS(m.me);
  EXPECT_TRUE(screen->cursor().visible);
  // Scrolled away from the cursor, as the scroll bar does: no caret in the view.
  m.me->linep = m.LINEAT(10);
  m.me->flags |= WFHARD;
  UPDATE_DISPLAY();
  EXPECT_FALSE(screen->cursor().visible);
  EXPECT_EQ(ROW(h, 0, 10), "line      ");
  // The update must leave the top line where it was put; moving it back to the cursor would undo
  // the user's scrolling.
  EXPECT_EQ(m.me->linep, m.LINEAT(10));
}

TEST_F(ViewTest, AnEmptyBlockIsDroppedAndTheCaretShows) {
  Model m("ab[|cd");
  HWND h = SHOW(m.me, 0, 0, 10, 2);
  FOCUS(m.me);
  m.me->MOVEANCHOR();  // hides the caret, as marking does
  m.me->flags |= WFHARD;
  UPDATE_DISPLAY();
  // Anchor and cursor are both at offset 2, so the block holds nothing, and it is the update that
  // clears the mark.
  EXPECT_FALSE(m.me->marked);
  EXPECT_TRUE(screen->cursor().visible);
  EXPECT_EQ(HIGHLIGHT(h, 0, 10), "..........");
  // Unmarked, the anchor follows the cursor.
  m.me->doto = 3;
  UPDATE_DISPLAY();
  EXPECT_EQ(m.me->marko, 3u);
}

TEST_F(ViewTest, PaintingSwitchedOffDrawsNothing) {
  Model m("hello");
  m.me->enabled = 0;
  HWND h = SHOW(m.me, 0, 0, 10, 2);
  RECT r;
  // Nothing is drawn, yet the update region must be used up: a region left invalid would bring
  // WM_PAINT again and again.
  EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
  EXPECT_EQ(ROW(h, 0, 10), "          ");
  m.me->enabled = 1;
  // Switching painting on asks for no repaint by itself, and the earlier region is gone, so the
  // window is invalidated anew.
  InvalidateRect(h, nullptr, FALSE);
  platform::run_until_idle();
  EXPECT_EQ(ROW(h, 0, 10), "hello     ");
}

// lines and top describe the buffer, with top counted from 0; max and pos are what the bar must
// then report.
struct ScrollBarCase {
  const char* name;
  int lines, top, max, pos;
};

void PrintTo(const ScrollBarCase& c, std::ostream* os) { *os << c.name; }

const ScrollBarCase kScrollBarCases[] = {
    {"small buffer", 100, 40, 100, 40},
    {"just fits", 32767, 32000, 32767, 32000},
    {"halved once", 32768, 32000, 16384, 16000},
    {"halved twice", 70000, 40000, 17500, 10000},
};

class ScrollBar : public ViewTest, public ::testing::WithParamInterface<ScrollBarCase> {};

TEST_P(ScrollBar, RangeAndPositionFitIn15Bits) {
  const ScrollBarCase& c = GetParam();
  // One line end fewer than lines is enough, as the empty text after the last one is a line too.
  Model m(std::string(static_cast<size_t>(c.lines - 1), '\n'));
  m.me->linep = m.LINEAT(c.top);
  SHOW(m.me, 0, 0, 10, 5);
  // Assigned rather than or-ed, so that the comparison after the call shows exactly WFSCROLL
  // cleared and WFLINE untouched.
  m.me->flags = WFSCROLL | WFLINE;
  UPDATEVSCROLLBAR();
  EXPECT_EQ(m.me->flags, WFLINE);
  int lo = -1, hi = -1;
  GetScrollRange(m.me->hwnd, SB_VERT, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, c.max);
  EXPECT_EQ(GetScrollPos(m.me->hwnd, SB_VERT), c.pos);
}

INSTANTIATE_TEST_SUITE_P(Display, ScrollBar, ::testing::ValuesIn(kScrollBarCases),
                         CASENAME<ScrollBarCase>);

TEST_F(ViewTest, ScrollBarOfABufferWithoutLines) {
  Model m("x");
  SHOW(m.me, 0, 0, 10, 5);
  // Only the count is cleared, the line itself stays. The range must still not become 0 to 0,
  // since a standard scroll bar with equal ends is hidden.
  m.bp->nlines = 0;
  UPDATEVSCROLLBAR();
  int lo = -1, hi = -1;
  GetScrollRange(m.me->hwnd, SB_VERT, &lo, &hi);
  EXPECT_EQ(hi, 32767);
  EXPECT_EQ(GetScrollPos(m.me->hwnd, SB_VERT), 0);
}

}  // namespace
}  // namespace model_test
