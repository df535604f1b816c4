// Input that comes faster than it is handled: the screen is shown once a refresh and when the
// input runs dry, not once per key; a signal to end goes before the input still waiting.
#include "tests/platform/core_fixture.h"

namespace {

using coretest::Core;

int g_spend_ms = 0;  // what handling one character costs, on the virtual clock
int g_chars = 0;

// Draws each character it gets at the next cell of its first row, as an editor types.
LRESULT TypeProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CHAR) {
    HDC dc = GetDC(h);
    const char c = static_cast<char>(wp);
    TextOut(dc, g_chars++ % 30, 0, &c, 1);
    ReleaseDC(h, dc);
    if (g_spend_ms) static_cast<platform::HeadlessBackend&>(platform::backend()).spend(static_cast<uint32_t>(g_spend_ms));
    return 0;
  }
  return coretest::LogProc(h, m, wp, lp);
}

class Burst : public Core {
 protected:
  void SetUp() override {
    Core::SetUp();
    g_spend_ms = 0;
    g_chars = 0;
    WNDCLASS wc;
    wc.lpfnWndProc = TypeProc;
    wc.lpszClassName = "Typist";
    ASSERT_TRUE(RegisterClass(&wc));
    win = CreateWindow("Typist", "T", WS_POPUP | WS_VISIBLE, 0, 0, 30, 3, 0, 0, 0, nullptr);
    SetFocus(win);
    run();
    before = hb->presents;
  }
  HWND win = 0;
  int before = 0;
};

TEST_F(Burst, KeysQueuedTogetherAreShownOnceWithTheLastOfThem) {
  hb->type(std::string(200, 'x') + "yz");
  run();
  EXPECT_EQ(g_chars, 202);
  EXPECT_LE(hb->presents - before, 2) << "one screen for the burst, not one a key";
  EXPECT_EQ(hb->row_text(0).substr(0, 3), "xxx");
  EXPECT_EQ(hb->row_text(0).substr(20, 2), "yz") << "the screen shows the end of the burst";
}

TEST_F(Burst, WhileKeysKeepComingAScreenComesEachRefresh) {
  // Cases: the time each key takes to handle, and the screens expected for 100 keys.
  struct Case {
    int spend_ms, least, most;
  } cases[] = {{4, 20, 28}, {20, 95, 101}, {0, 1, 2}};
  for (const Case& c : cases) {
    g_spend_ms = c.spend_ms;
    const int start = hb->presents;
    hb->type(std::string(100, 'k'));
    run();
    const int shown = hb->presents - start;
    EXPECT_GE(shown, c.least) << c.spend_ms << " ms a key";
    EXPECT_LE(shown, c.most) << c.spend_ms << " ms a key";
  }
}

TEST_F(Burst, AKeyWithNothingBehindItIsShownAtOnce) {
  hb->type("a");
  hb->wait(1000);
  hb->type("b");
  hb->screen_mark();
  std::vector<std::string> seen;
  hb->on_screen = [&] { seen.push_back(hb->row_text(0).substr(0, 2)); };
  hb->wait(1);
  run();
  EXPECT_EQ(hb->presents - before, 2);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "ab");
}

// A key handled as an editor handles one: the caret hidden, the content moved, rows drawn in
// several goes, the caret moved and shown again. Each flush on the way only notes the screen due.
LRESULT EditorProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CHAR) {
    HideCaret(h);
    ScrollWindow(h, 0, 1, nullptr, nullptr);
    for (int y = 0; y < 2; ++y) {
      HDC dc = GetDC(h);
      const char c = static_cast<char>(wp);
      TextOut(dc, g_chars % 30, y, &c, 1);
      ReleaseDC(h, dc);
    }
    SetCaretPos(++g_chars % 30, 0);
    if (wp == '!') {
      // A status shown in the middle of a long command is shown at once.
      HDC dc = GetDC(h);
      TextOut(dc, 0, 2, "busy", 4);
      ReleaseDC(h, dc);
      UpdateWindow(h);
      EXPECT_EQ(static_cast<platform::HeadlessBackend&>(platform::backend()).row_text(6).substr(0, 4), "busy");
    }
    ShowCaret(h);
    return 0;
  }
  return coretest::LogProc(h, m, wp, lp);
}

TEST_F(Burst, AKeyIsShownOnceWhateverItsHandlingFlushes) {
  WNDCLASS wc;
  wc.lpfnWndProc = EditorProc;
  wc.lpszClassName = "Editor";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND ed = CreateWindow("Editor", "E", WS_POPUP | WS_VISIBLE, 0, 4, 30, 4, 0, 0, 0, nullptr);
  SetFocus(ed);
  CreateCaret(ed, 0, 1, 1);
  ShowCaret(ed);
  run();
  const int start = hb->presents;
  for (const char* k : {"a", "b", "!", "c"}) {
    hb->type(k);
    hb->wait(100);  // each key alone: nothing behind it
  }
  run();
  EXPECT_EQ(hb->presents - start, 5) << "one screen a key, and one for the status shown at once";
  EXPECT_EQ(hb->row_text(4).substr(0, 4), "ab!c") << "the last screen shows the last key";
  EXPECT_TRUE(hb->cursor().visible);
  EXPECT_EQ(hb->cursor().x, 4);
  EXPECT_EQ(hb->cursor().y, 4);
}

TEST_F(Burst, ASignalToEndGoesBeforeTheInputStillWaiting) {
  hb->type(std::string(500, 'q'));
  hb->signal_ending();
  MSG m;
  while (GetMessage(&m, 0, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  EXPECT_EQ(g_chars, 0) << "the keys typed before the signal are never handled";
  EXPECT_EQ(got(win, WM_ENDSESSION).size(), 1u);
  EXPECT_TRUE(platform::session_ending());
}

}  // namespace
