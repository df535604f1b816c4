// Painting: overlapping windows, clipping to the parent, scrolling cells, the redraw switch.
#include "core_fixture.h"
#include "param_name.h"

using namespace coretest;

namespace {
// Joins rows into one string, each closed by a bar, so a whole picture is compared at once. The
// width cuts bytes, so it equals cells only for rows of single-byte characters.
std::string rows(platform::HeadlessBackend* hb, int from, int to, int width) {
  std::string out;
  for (int y = from; y < to; ++y) out += hb->row_text(y).substr(0, static_cast<size_t>(width)) + "|";
  return out;
}
}  // namespace

// In the first picture b lies over a and hides the corner of c, which is at columns 4 and 5 of row
// 2. Raising a brings its child c up with it, and the corner appears as "cc"; the rest of c stays
// cut off at the edge of a.
TEST_F(Core, OverlappingChildrenShowByZOrderAndClipToTheParent) {
  HWND f = frame();
  HWND a = child(f, 0, 0, 6, 3, 0, "Log", 1);
  HWND b = child(f, 3, 1, 6, 3, 0, "Log", 2);
  fill_char(f) = '.';
  fill_char(a) = 'a';
  fill_char(b) = 'b';
  HWND c = child(a, 4, 2, 5, 5, 0, "Log", 3);  // sticks out of a: only its corner shows
  fill_char(c) = 'c';
  // A window of 0 invalidates all windows, so each is painted with the character it was given
  // above.
  InvalidateRect(0, nullptr, TRUE);
  run();
  EXPECT_EQ(rows(hb, 0, 5, 10), "aaaaaa....|aaabbbbbb.|aaabbbbbb.|...bbbbbb.|..........|");
  BringWindowToTop(a);
  run();
  EXPECT_EQ(rows(hb, 0, 5, 10), "aaaaaa....|aaaaaabbb.|aaaaccbbb.|...bbbbbb.|..........|");
}

TEST_F(Core, ScrollWindowMovesCellsAndInvalidatesTheUncoveredStrip) {
  HWND f = frame();
  fill_char(f) = ' ';
  HWND v = child(f, 0, 0, 4, 5, 0, "Log", 1);
  run();
  HDC dc = GetDC(v);
  for (int y = 0; y < 5; ++y) {
    std::string t = std::to_string(y) + std::to_string(y) + std::to_string(y) + std::to_string(y);
    TextOut(dc, 0, y, t.c_str(), 4);
  }
  ReleaseDC(v, dc);
  // The shift, the rows on screen right after it and the strip left to repaint. Moving up by 2
  // puts rows 2 to 4 on top; rows 3 and 4 keep their old cells, as nothing has painted them yet,
  // and form the update area from 3 to 5.
  struct Case {
    int dy;
    const char* shown;
    RECT update;
  } cases[] = {
      {-2, "2222|3333|4444|3333|4444|", {0, 3, 4, 5}},
      {1, "0000|0000|1111|2222|3333|", {0, 0, 4, 1}},
  };
  for (const Case& k : cases) {
    // Draws the same five rows again, because the case before left them shifted.
    HDC d = GetDC(v);
    for (int y = 0; y < 5; ++y) {
      std::string t(4, static_cast<char>('0' + y));
      TextOut(d, 0, y, t.c_str(), 4);
    }
    ReleaseDC(v, d);
    // Empties the update area, so what is read back below comes from the scroll alone. Messages
    // are not run in between, as painting would validate the strip before it is checked.
    ValidateRect(v, nullptr);
    ScrollWindow(v, 0, k.dy, nullptr, nullptr);
    EXPECT_EQ(rows(hb, 0, 5, 4), k.shown) << "dy " << k.dy;
    RECT u;
    ASSERT_TRUE(GetUpdateRect(v, &u, FALSE));
    EXPECT_EQ(u.top, k.update.top);
    EXPECT_EQ(u.bottom, k.update.bottom);
    EXPECT_EQ(u.right, 4);
  }
}

TEST_F(Core, PaintMessagesComeWhenTheQueueIsEmptyAndValidate) {
  HWND f = frame();
  run();
  log().clear();
  InvalidateRect(f, nullptr, FALSE);
  // Posted after the invalidation and still handled first, since WM_PAINT is only made once no
  // other message waits.
  PostMessage(f, WM_USER, 0, 0);
  run();
  EXPECT_EQ(sequence(f, {WM_USER, WM_PAINT}), (std::vector<UINT>{WM_USER, WM_PAINT}));
  log().clear();
  run();
  EXPECT_TRUE(got(f, WM_PAINT).empty());  // validated by BeginPaint
}

TEST_F(Core, RedrawOffKeepsTheScreenAsItWas) {
  HWND f = frame();
  fill_char(f) = 'x';
  run();
  SendMessage(f, WM_SETREDRAW, FALSE, 0);
  fill_char(f) = 'y';
  // Asks for a repaint with the new character while redraw is off; the screen must go on showing
  // the old one.
  InvalidateRect(f, nullptr, FALSE);
  run();
  EXPECT_EQ(hb->row_text(0).substr(0, 3), "xxx");
  SendMessage(f, WM_SETREDRAW, TRUE, 0);
  // The test asks for the repaint itself and does not count on the switch to bring one.
  InvalidateRect(f, nullptr, FALSE);
  run();
  EXPECT_EQ(hb->row_text(0).substr(0, 3), "yyy");
}

TEST_F(Core, TextCellsKeepWideCharactersWholeAndControlsVisible) {
  HWND f = frame();
  run();
  HDC dc = GetDC(f);
  // The control byte shows as its visible symbol, the accent shares the cell of its "e", and the
  // stray byte 0xFF becomes the replacement character. A length of -1 means up to the terminating
  // zero.
  TextOut(dc, 0, 0, "a\x01" "漢e\xCC\x81" "\xff|", -1);
  TextOut(dc, 39, 1, "漢", -1);  // half of it would stick out
  TextOut(dc, 0, 2, "a\xE2\x80\x8B" "b", -1);  // a format character keeps a cell, as the editor counts it
  ReleaseDC(f, dc);
  EXPECT_EQ(hb->row_text(0).substr(0, 14), "a\xE2\x90\x81漢e\xCC\x81\xEF\xBF\xBD|");
  // A wide character has width 2 in its first cell and 0 in the second, so cells 2 and 3 belong
  // together.
  EXPECT_EQ(hb->cell(2, 0).width, 2);
  EXPECT_EQ(hb->cell(3, 0).width, 0);
  EXPECT_EQ(hb->cell(39, 1).ch, U' ');
  // The format character is replaced by a visible one, so "b" lands in the third cell.
  EXPECT_EQ(hb->row_text(2).substr(0, 5), "a\xEF\xBF\xBD" "b");
}

// A window over half of a wide character: the half left uncovered shows as a blank cell, never
// as half a glyph (which a terminal draws as a stand-in or not at all).
TEST_F(Core, AWideCharacterHalfCoveredLeavesABlank) {
  HWND f = frame();
  fill_char(f) = ' ';
  HWND b = child(f, 3, 0, 2, 2, 0, "Log", 1);
  fill_char(b) = 'b';
  run();
  // Drawn after the messages have run, so the frame's own painting does not wipe the text out.
  HDC dc = GetDC(f);
  TextOut(dc, 0, 0, "漢漢漢漢", -1);  // cells 0-7; b covers 3 and 4
  TextOut(dc, 0, 1, "漢漢漢漢", -1);
  ReleaseDC(f, dc);
  for (int y : {0, 1}) {
    EXPECT_EQ(hb->row_text(y).substr(0, 11), "漢 bb 漢 ") << y;
    // Cells 2 and 5 each lost their other half to b and are now ordinary blanks of width 1; the
    // last character, in cells 6 and 7, is untouched.
    EXPECT_EQ(hb->cell(2, y).width, 1);
    EXPECT_EQ(hb->cell(5, y).width, 1);
    EXPECT_EQ(hb->cell(6, y).width, 2);
  }
}

// The frame takes a cell on each side, so 16 by 5 leaves a client area of 14 by 3. The bar sits in
// the right border, column 15: with arrows on rows 1 and 3 the track is one cell, which the thumb
// fills.
TEST_F(Core, FramedChildShowsItsCaptionAndScrollBar) {
  HWND f = frame();
  fill_char(f) = ' ';
  HWND d = CreateWindow("Log", "doc", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_VSCROLL, 0, 0, 16, 5, f, 0, 0, nullptr);
  SetScrollRange(d, SB_VERT, 0, 10, TRUE);
  run();
  EXPECT_NE(hb->row_text(0).find(" doc "), std::string::npos);
  EXPECT_EQ(hb->cell(15, 1).ch, U'▲');
  EXPECT_EQ(hb->cell(15, 3).ch, U'▼');
  EXPECT_EQ(hb->cell(15, 2).ch, U'█');
  RECT c;
  GetClientRect(d, &c);
  EXPECT_EQ(c.right, 14);
  EXPECT_EQ(c.bottom, 3);
}

namespace {

struct CaptionCase {
  const char* name;
  const char* title;
  int width;
  const char* shown;  // the caption row from box to box
};

// Here the title gets 11 cells less than the window's width. At 26 that is 15: the ellipsis and
// the last 14 characters. At 23 it is 12, just enough for "…字/Makefile"; at 22 only one cell is
// left where the wide character needs two, so it goes whole and the border line fills the gap.
const CaptionCase kCaptionCases[] = {
    {"Whole", "/home/u/orig/Makefile", 32, "[■] /home/u/orig/Makefile ─[↑]"},
    {"Cut", "/home/u/orig/Makefile", 26, "[■] …/orig/Makefile ─[↑]"},
    {"CutAfterAWideCharacter", "/home/u/漢字/Makefile", 23, "[■] …字/Makefile ─[↑]"},
    {"HalfAWideCharacterGoes", "/home/u/漢字/Makefile", 22, "[■] …/Makefile ──[↑]"},
};

class NarrowCaption : public Core, public ::testing::WithParamInterface<CaptionCase> {};

}  // namespace

// A caption too narrow for its title keeps the title's end, where a path has its file name.
TEST_P(NarrowCaption, CutsTheTitlesStart) {
  const CaptionCase& k = GetParam();
  HWND f = frame();
  fill_char(f) = ' ';
  CreateWindow("Log", k.title, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZEBOX, 0, 0, k.width, 5, f,
               0, 0, nullptr);
  run();
  std::string row = hb->row_text(0);
  // Looks for the text anywhere in the row, so the corner and the line before the first box are
  // not part of the check.
  EXPECT_NE(row.find(k.shown), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Each, NarrowCaption, ::testing::ValuesIn(kCaptionCases), paramtest::ByName());
