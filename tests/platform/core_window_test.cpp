// Creation and destruction: the order of messages that programs rely on.
#include "core_fixture.h"

using namespace coretest;

// Drives the platform's window calls and checks them from two sides: the state they report back
// (rectangles, activation, focus, stored data) and the messages that reach window procedures on
// the way. Tests that compare messages after creation clear the log just before the step under
// test, because creating windows logs messages too. What the user would notice, such as the title,
// the beeps and the text of a row, is read from the backend through hb.
TEST_F(Core, CreateSendsCreateThenSizeThenActivationAndFocus) {
  HWND f = frame();
  ASSERT_TRUE(IsWindow(f));
  auto seq = sequence(f, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_ACTIVATE, WM_SETFOCUS});
  std::vector<UINT> want{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_ACTIVATE, WM_SETFOCUS};
  EXPECT_EQ(seq, want);
  EXPECT_EQ(GetActiveWindow(), f);
  EXPECT_EQ(GetFocus(), f);
  // The frame fills the screen.
  RECT r;
  GetWindowRect(f, &r);
  EXPECT_EQ(r.right - r.left, 40);
  EXPECT_EQ(r.bottom - r.top, 12);
  auto size = got(f, WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  // The low word of WM_SIZE's lParam is the client width, so here the client area takes all 40
  // columns of the frame.
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(size[0].lp)), 40);
}

TEST_F(Core, CreateReturnsNothingWhenCreateFails) {
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // An answer of -1 to WM_CREATE makes CreateWindow give the window up and return 0.
    if (m == WM_CREATE) return -1;
    return DefWindowProc(h, m, wp, lp);
  };
  wc.lpszClassName = "Refuses";
  RegisterClass(&wc);
  EXPECT_EQ(CreateWindow("Refuses", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr), 0);
  EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr), 0);
}

TEST_F(Core, DestroyGoesParentFirstThenChildrenAndLeavesStaleHandlesDead) {
  HWND f = frame();
  HWND a = child(f, 0, 1, 10, 5);
  HWND b = child(a, 0, 0, 4, 2);
  log().clear();
  // The focus goes to the innermost window, so the check at the end shows that destroying the tree
  // also clears it.
  SetFocus(b);
  DestroyWindow(f);
  std::vector<HWND> destroyed, ncdestroyed;
  for (auto& l : log()) {
    if (l.msg == WM_DESTROY) destroyed.push_back(l.hwnd);
    if (l.msg == WM_NCDESTROY) ncdestroyed.push_back(l.hwnd);
  }
  // WM_DESTROY runs down the tree while the children still exist; WM_NCDESTROY comes back up, so a
  // parent is the last to go.
  EXPECT_EQ(destroyed, (std::vector<HWND>{f, a, b}));
  EXPECT_EQ(ncdestroyed, (std::vector<HWND>{b, a, f}));
  for (HWND h : {f, a, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetFocus(), 0);
  EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);  // a stale handle is harmless
}

TEST_F(Core, OwnedPopupGoesBeforeItsOwnerAndActivationReturns) {
  HWND f = frame();
  // The popup is owned by f, not its child: f is passed as parent, but the style is WS_POPUP.
  HWND p = CreateWindow("Log", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 5, 2, 20, 6, f, 0, 0, nullptr);
  EXPECT_EQ(GetActiveWindow(), p);
  DestroyWindow(p);
  EXPECT_EQ(GetActiveWindow(), f);
  HWND p2 = CreateWindow("Log", "Popup", WS_POPUP | WS_CAPTION | WS_VISIBLE, 5, 2, 20, 6, f, 0, 0, nullptr);
  log().clear();
  DestroyWindow(f);
  std::vector<HWND> destroyed;
  for (auto& l : log())
    if (l.msg == WM_DESTROY) destroyed.push_back(l.hwnd);
  // Unlike a child, an owned popup gets its WM_DESTROY before the owner does.
  EXPECT_EQ(destroyed, (std::vector<HWND>{p2, f}));
}

// When the screen shrinks, a popup that no longer fits is moved back onto it, and made as small
// as the screen where it is larger; one that still fits stays where it was.
TEST_F(Core, PopupsStayOnAScreenThatShrinks) {
  HWND f = frame();
  const DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  HWND fits = CreateWindow("Log", "Fits", style, 2, 2, 10, 4, f, 0, 0, nullptr);
  HWND passes = CreateWindow("Log", "Passes", style, 18, 5, 20, 6, f, 0, 0, nullptr);
  HWND large = CreateWindow("Log", "Large", style, 1, 1, 36, 11, f, 0, 0, nullptr);
  log().clear();
  // The screen goes from 40 by 12 to 30 by 9. "Passes" would end at column 38 and row 11, so it
  // moves to 30 - 20 = 10 and 9 - 6 = 3 and keeps its size. "Large", 36 by 11, is cut to 30 by 9
  // at the corner.
  hb->resize(30, 9);
  run();
  RECT r;
  GetWindowRect(fits, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{2, 2, 12, 6}));
  GetWindowRect(passes, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 3, 30, 9}));
  GetWindowRect(large, &r);
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 30, 9}));
  EXPECT_FALSE(got(large, WM_SIZE).empty()) << "the popup hears of its new size";
}

TEST_F(Core, WindowDataHoldsPointersAndProperties) {
  HWND f = frame();
  int x = 0;
  SetWindowLongPtr(f, 0, reinterpret_cast<intptr_t>(&x));
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtr(f, 0)), &x);
  // With eight-byte pointers the word at offset 4 lies inside the pointer stored at 0, so the
  // pointer has to be checked before this write.
  SetWindowWord(f, 4, 0xBEEF);
  EXPECT_EQ(GetWindowWord(f, 4), 0xBEEF);
  EXPECT_EQ(GetWindowWord(f, 100), 0);  // outside the extra bytes
  SetProp(f, "p", 7);
  EXPECT_EQ(GetProp(f, "p"), 7);
  EXPECT_EQ(RemoveProp(f, "p"), 7);
  EXPECT_EQ(GetProp(f, "p"), 0);
  SetWindowText(f, "Hello");
  char buf[4];
  // Four bytes hold three characters and the terminator, which the returned count leaves out; the
  // backend still gets the whole title.
  EXPECT_EQ(GetWindowText(f, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "Hel");
  EXPECT_EQ(hb->title, "Hello");
}

TEST_F(Core, SubclassingThroughTheWindowProcedure) {
  HWND f = frame();
  // Static, so that the lambda can use it without a capture; a lambda that captures does not
  // convert to a window procedure.
  static WNDPROC old;
  old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      f, GWL_WNDPROC, reinterpret_cast<intptr_t>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 1) return 42;
        return CallWindowProc(old, h, m, wp, lp);
      })));
  EXPECT_EQ(SendMessage(f, WM_USER + 1, 0, 0), 42);
  log().clear();
  SendMessage(f, WM_USER + 2, 0, 0);
  EXPECT_EQ(got(f, WM_USER + 2).size(), 1u);
}

TEST_F(Core, FocusMovesWithKillAndSetFocus) {
  HWND f = frame();
  HWND a = child(f, 0, 0, 5, 5, 0, "Log", 1);
  HWND b = child(f, 6, 0, 5, 5, 0, "Log", 2);
  SetFocus(a);
  log().clear();
  SetFocus(b);
  ASSERT_EQ(got(a, WM_KILLFOCUS).size(), 1u);
  // Each focus message names the other window: the kill names the one that gains the focus, the
  // set names the one that lost it.
  EXPECT_EQ(got(a, WM_KILLFOCUS)[0].wp, b);
  ASSERT_EQ(got(b, WM_SETFOCUS).size(), 1u);
  EXPECT_EQ(got(b, WM_SETFOCUS)[0].wp, a);
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), 0);  // a disabled window loses the focus
  SetFocus(b);
  EXPECT_EQ(GetFocus(), 0);
}

// A window asked to grow past what its cells can be had for keeps its size and cells, says so
// with a beep, and the program hears the size it has.
TEST_F(Core, AWindowThatCannotHaveItsCellsKeepsItsSize) {
  fill_char(0) = 0;
  HWND f = CreateWindow("Log", "", WS_POPUP | WS_VISIBLE, 2, 1, 10, 4, 0, 0, 0, nullptr);
  fill_char(f) = 'w';
  run();
  const int beeps = hb->beeps;
  // Each side fits in an int, but together they ask for 2^60 cells. The call reports failure
  // although the move to column 3 is done.
  EXPECT_FALSE(MoveWindow(f, 3, 1, 1 << 30, 1 << 30, TRUE));
  RECT r;
  GetWindowRect(f, &r);
  EXPECT_EQ(r.left, 3) << "it still moves";
  EXPECT_EQ(r.right - r.left, 10);
  EXPECT_EQ(r.bottom - r.top, 4);
  EXPECT_EQ(hb->beeps, beeps + 1);
  InvalidateRect(f, nullptr, FALSE);
  run();
  EXPECT_EQ(hb->row_text(1).substr(3, 10), "wwwwwwwwww") << "it paints at its size";
  // A new window has no earlier size to keep, so it ends up with no width instead.
  HWND g = CreateWindow("Log", "", WS_POPUP, 0, 0, 1 << 30, 1 << 30, 0, 0, 0, nullptr);
  ASSERT_TRUE(IsWindow(g));
  GetWindowRect(g, &r);
  EXPECT_EQ(r.right - r.left, 0) << "made without cells rather than not at all";
}
