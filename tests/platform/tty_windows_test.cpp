// Windows painted, scrolled, moved, raised, covered and uncovered, each screen the window system
// shows checked twice: against the screen composed afresh from every window (the window system
// composes again only the rows that changed), and as the terminal writer's bytes played into a
// terminal emulator (the writer looks only at those rows).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "platform/backend/headless.h"
#include "platform/backend/tty/output.h"
#include "platform/win.h"
#include "platform/wnd.h"
#include "tests/platform/tty_emulator.h"
#include "tests/platform/tty_expect.h"

namespace {

using platform::Cell;
using platform::Cursor;
using platform::Screen;
using platform::tty::ColorMode;

// Runs a frame, two overlapping child views and a popup dialog through 400 pseudo-random steps,
// once for each of four terminal settings. Painting takes its characters and colours from g_look,
// which steps change as they go. After each step run_until_idle handles the pending work. Then the
// last screen the backend was given is compared cell by cell with a fresh composition, and the
// emulator, fed with every frame's bytes so far, is compared with that same screen.
constexpr int W = 50, H = 18;

// A headless screen that also goes to a terminal through the writer.
class WrittenBackend final : public platform::HeadlessBackend {
 public:
  WrittenBackend(ColorMode mode, bool margins) : HeadlessBackend(W, H), writer(mode, margins), emu(W, H) {}
  void present(const Screen& s, const Cursor& c) override {
    HeadlessBackend::present(s, c);
    emu.feed(writer.frame(s, c));
    // Kept as a copy, since the test reads it after this call has returned.
    last = s;
  }
  platform::tty::OutputWriter writer;
  tty_test::Emulator emu;
  Screen last;
};

// Each window paints its client area with its own character, colour and a row number.
struct Look {
  char fill = '.';
  COLORREF fg = RGB(0, 0, 0), bg = RGB(255, 255, 255);
};
// Indexed by the window handle itself, so a handle must be below 0x1000 (4096).
Look g_look[0x1000];

LRESULT PaintProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    const Look& look = g_look[h];
    SetTextColor(dc, look.fg);
    SetBkColor(dc, look.bg);
    for (int y = 0; y < r.bottom; ++y) {
      // The fill alone is at least r.right characters long, so the count given to TextOut stays
      // inside the string: in row 12 of a client area 24 wide, "12" and 24 fills make 26
      // characters, of which 24 are drawn.
      std::string row = std::to_string(y) + std::string(static_cast<size_t>(std::max(r.right, 1)), look.fill);
      TextOut(dc, 0, y, row.c_str(), r.right);
    }
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

struct Case {
  ColorMode mode;
  bool margins;
};

class ComposedWindows : public ::testing::TestWithParam<Case> {};

TEST_P(ComposedWindows, EveryScreenIsTheWindowsAndTheTerminalShowsIt) {
  const Case c = GetParam();
  platform::use_headless(W, H);
  auto owned = std::make_unique<WrittenBackend>(c.mode, c.margins);
  // Taken before the pointer is moved away; it holds only while the platform keeps this backend.
  WrittenBackend& b = *owned;
  platform::set_backend(std::move(owned));
  WNDCLASS wc;
  wc.lpfnWndProc = PaintProc;
  wc.lpszClassName = "Painted";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND frame = CreateWindow("Painted", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, W, H, 0, 0, 0, nullptr);
  const DWORD view_style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL;
  HWND left = CreateWindow("Painted", "left.c", view_style, 0, 0, 26, 14, frame, 0, 0, nullptr);
  // In the frame's client area left takes columns 0 to 25 and right 20 to 47, so they share
  // columns 20 to 25 from the start.
  HWND right = CreateWindow("Painted", "right.c", view_style, 20, 2, 28, 13, frame, 0, 0, nullptr);
  // Created without WS_VISIBLE, so the first dialog step shows it.
  HWND dialog = CreateWindow("Painted", "Replace", WS_POPUP | WS_CAPTION | WS_BORDER, 12, 5, 22, 6, frame, 0, 0, nullptr);
  g_look[frame] = {' ', RGB(0, 0, 0), RGB(192, 192, 192)};
  g_look[left] = {'l', RGB(0, 0, 128), RGB(255, 255, 255)};
  g_look[right] = {'r', RGB(128, 0, 0), RGB(255, 255, 255)};
  g_look[dialog] = {'d', RGB(0, 0, 0), RGB(0, 128, 128)};
  for (HWND h : {left, right}) SetScrollRange(h, SB_VERT, 0, 100, FALSE);
  platform::run_until_idle();

  const HWND views[] = {left, right};
  // Some texts hold multi-byte UTF-8, so their byte count is not their character count.
  const char* const texts[] = {"int main(void) {", "\xe6\xbc\xa2\xe5\xad\x97 wide", "cafe\xcc\x81", "x", "    return 0;"};
  const COLORREF colours[] = {RGB(0, 0, 0), RGB(0, 128, 0), RGB(255, 255, 0), RGB(128, 128, 128)};
  // The fixed seed repeats the same steps in each run of a build, so a step number in a failure
  // can be reached again.
  std::mt19937 rng(15);
  // Gives 0 to n - 1; n must be above zero.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 400; ++step) {
    HWND v = views[pick(2)];
    RECT cr;
    GetClientRect(v, &cr);
    std::string did;
    switch (pick(11)) {
      case 0:
      case 1: {  // a row of text, as an editor repaints its cursor row
        HDC dc = GetDC(v);
        SetTextColor(dc, colours[pick(4)]);
        SetBkColor(dc, pick(3) ? RGB(255, 255, 255) : RGB(0, 0, 128));
        const char* t = texts[pick(5)];
        // An empty client area would make pick divide by zero, hence the least value of 1.
        const int x = pick(std::max<int>(cr.right, 1)), y = pick(std::max<int>(cr.bottom, 1));
        TextOut(dc, x, y, t, -1);
        ReleaseDC(v, dc);
        did = "text at " + std::to_string(x) + "," + std::to_string(y);
        break;
      }
      case 2:
      case 3: {  // the content moves up or down, the rows brought in painted afresh
        const int dy = (pick(3) + 1) * (pick(2) ? 1 : -1);
        // Changed before the scroll, so rows painted afresh usually differ in letter from those
        // moved. Moved rows also keep the number they were painted with.
        g_look[v].fill = static_cast<char>('a' + pick(26));
        ScrollWindow(v, 0, dy, nullptr, nullptr);
        UpdateWindow(v);
        did = "scroll by " + std::to_string(dy);
        break;
      }
      case 4:
        SetScrollPos(v, SB_VERT, pick(101), TRUE);
        did = "scroll bar";
        break;
      case 5:
        ShowWindow(dialog, IsWindowVisible(dialog) ? SW_HIDE : SW_SHOWNA);
        did = "dialog shown or hidden";
        break;
      case 6:
        BringWindowToTop(v);
        did = "raised";
        break;
      case 7: {
        const int x = pick(24), y = pick(6);
        // Width is 12 to 31 and height 5 to 13. With x at 23 and width 31 the view would end at
        // column 54, past the 50 of the screen, so clipping is tried too.
        MoveWindow(v, x, y, 12 + pick(20), 5 + pick(9), TRUE);
        did = "moved to " + std::to_string(x) + "," + std::to_string(y);
        break;
      }
      case 8: {  // a part invalidated and painted with another look
        g_look[v].fill = static_cast<char>('A' + pick(26));
        RECT r{pick(10), pick(6), 0, 0};
        // Needs left and top already set. The added 1 keeps the rectangle from being empty: left 9
        // and a pick of 0 give right 10.
        r.right = r.left + 1 + pick(12), r.bottom = r.top + 1 + pick(5);
        InvalidateRect(v, &r, FALSE);
        did = "part painted";
        break;
      }
      case 9:
        SetWindowText(v, pick(2) ? "a much longer title.c" : "t.c");
        did = "title";
        break;
      case 10: {  // the dialog's text changes under no other window
        HDC dc = GetDC(dialog);
        TextOut(dc, pick(18), pick(4), texts[pick(5)], -1);
        ReleaseDC(dialog, dc);
        did = "dialog text";
        break;
      }
    }
    // Must come before the comparison, as InvalidateRect only marks an area for a later paint.
    platform::run_until_idle();
    const std::string when = "step " + std::to_string(step) + " (" + did + ")";
    Screen whole;
    platform::compose(whole);
    ASSERT_EQ(whole.width, b.last.width) << when;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        ASSERT_TRUE(b.last.at(x, y) == whole.at(x, y)) << when << ": the screen at " << x << "," << y << " is stale\n" << b.screen_text();
    tty_test::expect_shows(b.emu, b.last, c.mode, when);
    // A failure recorded inside expect_shows does not end this function, so the test stops here at
    // the first bad step.
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ComposedWindows,
                         ::testing::Values(Case{ColorMode::Direct, false}, Case{ColorMode::Direct, true},
                                           Case{ColorMode::Palette256, false}, Case{ColorMode::Basic16, true}),
                         [](const auto& info) {
                           // Test names must be unique and without spaces or punctuation, so the
                           // mode and the margins are joined, as in DirectWithMargins.
                           const Case& c = info.param;
                           std::string n = c.mode == ColorMode::Direct       ? "Direct"
                                           : c.mode == ColorMode::Palette256 ? "Palette256"
                                                                             : "Basic16";
                           return n + (c.margins ? "WithMargins" : "");
                         });

}  // namespace
