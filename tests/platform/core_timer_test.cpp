// Timers under the virtual clock, also inside a loop of a window's own, and the error of a loop
// that waits on an empty script.
#include "core_fixture.h"

using namespace coretest;

namespace {
int callback_count = 0;
void Tick(HWND, UINT, UINT, DWORD) { ++callback_count; }
}  // namespace

TEST_F(Core, TimersFireAsTheClockMovesOnAndNeverPileUp) {
  HWND f = frame();
  SetTimer(f, 7, 100, nullptr);
  callback_count = 0;
  UINT id = SetTimer(0, 0, 250, Tick);
  EXPECT_NE(id, 0u);
  hb->wait(1000);
  run();
  EXPECT_EQ(got(f, WM_TIMER).size(), 10u);
  EXPECT_EQ(callback_count, 4);
  EXPECT_EQ(GetTickCount(), 1000u);
  KillTimer(f, 7);
  KillTimer(0, id);
  log().clear();
  hb->wait(1000);
  run();
  EXPECT_TRUE(got(f, WM_TIMER).empty());
}

namespace {
// A window that on WM_USER runs a loop of its own until it has seen three timer messages.
LRESULT ModalProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER) {
    SetTimer(h, 1, 50, nullptr);
    int ticks = 0;
    MSG msg;
    while (ticks < 3 && GetMessage(&msg, 0, 0, 0)) {
      if (msg.message == WM_TIMER && msg.hwnd == h) ++ticks;
      DispatchMessage(&msg);
    }
    KillTimer(h, 1);
    return ticks;
  }
  return LogProc(h, m, wp, lp);
}
}  // namespace

TEST_F(Core, TimersFireInsideALoopOfAWindowsOwn) {
  WNDCLASS wc;
  wc.lpfnWndProc = ModalProc;
  wc.lpszClassName = "Modal";
  RegisterClass(&wc);
  HWND w = CreateWindow("Modal", "modal", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 0, 0, 0, 0, 0, nullptr);
  hb->wait(200);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 3);
  EXPECT_EQ(GetTickCount(), 150u);
}

TEST_F(Core, WaitingOnAnEmptyScriptIsAnErrorThatNamesTheWindow) {
  HWND f = frame("Waiting frame");
  run();
  MSG m;
  try {
    GetMessage(&m, 0, 0, 0);
    FAIL() << "GetMessage returned on an empty script";
  } catch (const platform::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("Waiting frame"), std::string::npos) << e.what();
  }
  (void)f;
}

// A loop that takes only one window's messages waits for input, not for another window's timer
// that it will never take (which would make it spin).
TEST_F(Core, AFilteredWaitIgnoresTimersItWillNotTake) {
  HWND f = frame();
  HWND other = CreateWindow("Log", "other", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, f, 0, 0, nullptr);
  run();
  SetFocus(f);
  SetTimer(other, 1, 10, nullptr);
  hb->wait(100);
  hb->key("a");
  MSG m;
  ASSERT_TRUE(GetMessage(&m, f, 0, 0));
  EXPECT_EQ(m.hwnd, f);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(GetTickCount(), 100u);  // the clock went on to the key, past the other's timer
}
