// The caret: created hidden, a count of hides, shown by the terminal's cursor where it can be seen.
#include "core_fixture.h"

using namespace coretest;

TEST_F(Core, CaretHideCountsAndVisibility) {
  HWND f = frame();
  HWND a = child(f, 2, 1, 10, 4, 0, "Log", 1);
  run();
  CreateCaret(a, 0, 1, 1);
  SetCaretPos(3, 2);
  EXPECT_FALSE(hb->cursor().visible);  // created hidden
  struct Step {
    bool show;
    bool visible_after;
  } steps[] = {{true, true}, {false, false}, {false, false}, {true, false}, {true, true}, {true, true}};
  int i = 0;
  for (const Step& s : steps) {
    if (s.show) ShowCaret(a);
    else HideCaret(a);
    EXPECT_EQ(hb->cursor().visible, s.visible_after) << "step " << i++;
  }
  EXPECT_EQ(hb->cursor().x, 5);
  EXPECT_EQ(hb->cursor().y, 3);
  // Painting hides the caret and shows it again.
  InvalidateRect(a, nullptr, FALSE);
  run();
  EXPECT_TRUE(hb->cursor().visible);
  // Outside the client area, or covered by another window, the cursor does not show.
  SetCaretPos(12, 0);
  EXPECT_FALSE(hb->cursor().visible);
  SetCaretPos(1, 1);
  HWND cover = child(f, 0, 0, 8, 4, 0, "Log", 2);
  run();
  EXPECT_FALSE(hb->cursor().visible);
  DestroyWindow(cover);
  EXPECT_TRUE(hb->cursor().visible);
  DestroyCaret();
  EXPECT_FALSE(hb->cursor().visible);
  EXPECT_FALSE(ShowCaret(a));
}

TEST_F(Core, CaretShapeReachesTheBackend) {
  HWND f = frame();
  CreateCaret(f, 0, 1, 1);
  ShowCaret(f);
  SetCaretShape(CARET_BAR, FALSE);
  EXPECT_EQ(hb->cursor().shape, platform::CursorShape::Bar);
  EXPECT_FALSE(hb->cursor().blink);
}
