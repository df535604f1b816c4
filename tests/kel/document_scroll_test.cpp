// The document window's input: the scroll bar (which never moves the cursor), the reframing
// that brings the cursor back, resizing, bracketed pastes, and the mouse.
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/editing/undo.h"
#include "kel/screen/move.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

class Scrolling : public EditorTest {
 protected:
  void OPEN(int nlines) {
    std::string text;
    for (int i = 0; i < nlines; ++i) text += "line " + std::to_string(i) + "\n";
    START({WRITE("lines.txt", text)});
    view = CURWP;
    ASSERT_EQ(view->bp->nlines, static_cast<uint32_t>(nlines));
  }
  void BAR(WPARAM code, int pos = 0) { SendMessage(view->hwnd, WM_VSCROLL, code, MAKELONG(pos, 0)); }
  uint32_t TOP() const { return LINENUMBER(view->bp, view->linep); }
  Window* view = nullptr;
};

TEST_F(Scrolling, ArrowsSpeedUpWhileHeldAndTheCursorStays) {
  OPEN(200);
  struct Step {
    WPARAM code;
    uint32_t top;
  };
  const Step steps[] = {
      {SB_LINEDOWN, 1}, {SB_LINEDOWN, 3}, {SB_LINEDOWN, 6}, {SB_LINEDOWN, 9},
      {SB_ENDSCROLL, 9}, {SB_LINEDOWN, 10}, {SB_LINEUP, 8}, {SB_ENDSCROLL, 8},
      {SB_PAGEDOWN, 8u + view->nrows}, {SB_PAGEUP, 8}, {SB_PAGEUP, 0}, {SB_LINEUP, 0},
  };
  for (const Step& s : steps) {
    BAR(s.code);
    EXPECT_EQ(TOP(), s.top) << "after code " << s.code;
    EXPECT_EQ(view->dotp, view->bp->firstp) << "the cursor never moves";
  }
  EXPECT_EQ(hb->row_text(1).substr(0, 6), "line 0");
}

TEST_F(Scrolling, TheThumbOfALongBufferIsScaled) {
  OPEN(100000);
  int lo = 0, hi = 0;
  GetScrollRange(view->hwnd, SB_VERT, &lo, &hi);
  ASSERT_EQ(hi, 25000);
  BAR(SB_THUMBTRACK, hi / 2);
  EXPECT_EQ(TOP(), 50000u);
  EXPECT_EQ(hb->row_text(1).substr(0, 10), "line 50000");
  BAR(SB_THUMBPOSITION, hi);
  EXPECT_EQ(TOP(), 99999u) << "the end of the bar shows the last line";
  BAR(SB_THUMBPOSITION, 0);
  EXPECT_EQ(TOP(), 0u);
}

// Typing after scrolling the cursor out of view brings its line back to the middle first.
TEST_F(Scrolling, TypingReframesAroundTheCursor) {
  OPEN(200);
  GOTOLINE(100);
  view->flags |= WFREFRAME;
  UPDATE_DISPLAY();
  BAR(SB_THUMBPOSITION, 0);
  ASSERT_EQ(TOP(), 0u);
  SendMessage(view->hwnd, WM_CHAR, 'x', 0);
  EXPECT_EQ(TOP(), 100u - view->nrows / 2);
  EXPECT_EQ(std::string(view->dotp->text, view->dotp->used), "xline 100");
}

// A smaller window must not leave the cursor below its last row.
TEST_F(Scrolling, AfterASmallerWindowTheCursorStaysInView) {
  OPEN(200);
  GOTOLINE(20);
  view->flags |= WFREFRAME;
  UPDATE_DISPLAY();
  ASSERT_EQ(TOP(), 0u);
  hb->resize(80, 12);
  RUN();
  ASSERT_LT(view->nrows, 20);
  CURSOR_RIGHT();
  END_OF_INPUT();
  EXPECT_EQ(CURSOR_VISIBLE, 1);
  EXPECT_LE(TOP(), 20u);
  EXPECT_GT(TOP() + view->nrows, 20u);
}

TEST_F(EditorTest, APasteIsTypedWithoutIndentationAsOneCommand) {
  START({WRITE("a.c", "    indented\n")});
  CURBP->mode |= MODE_AUTOINDENT;
  CURWP->doto = CURWP->dotp->used;
  uint16_t stamp_before = CURBP->cmdstamp;
  std::string paste = "(one\ntwo\r\nthree)";
  SendMessage(CURWP->hwnd, WM_PASTETEXT, paste.size(), reinterpret_cast<LPARAM>(paste.data()));
  std::vector<std::string> lines;
  for (LINE* lp = CURBP->firstp; lp; lp = lp->nextp) lines.emplace_back(lp->text, lp->used);
  EXPECT_EQ(lines, (std::vector<std::string>{"    indented(one", "two", "three)"}));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 2u);
  EXPECT_EQ(CURWP->doto, 6u);
  // Every record the paste wrote carries one stamp.
  int records = 0;
  for (UNDORECORD* r = CURBP->undoheadp; r; r = r->newer) {
    ++records;
    EXPECT_EQ(r->stamp, stamp_before);
  }
  EXPECT_GT(records, 0);
}

TEST_F(EditorTest, AClickPlacesTheCursor) {
  START({WRITE("a.c", "first\nsecond line\nthird\n")});
  // The document is maximised: its text starts in row 1 of the screen, after the left margin.
  hb->click(4 + XORG, 2);
  RUN();
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 1u);
  EXPECT_EQ(CURWP->doto, 4u);
  EXPECT_EQ(hb->cursor().x, 4 + XORG);
  EXPECT_EQ(hb->cursor().y, 2);
}

}  // namespace
}  // namespace startup_test
