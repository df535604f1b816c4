// Painting and the display update on the headless screen.
// - A full repaint of an 80x25 and a 200x60 view of source-like text (tabs, some UTF-8),
//   against the floor the window system sets: the same rows of plain text, one TextOut each.
// - One UPDATE_DISPLAY that renumbers a 3-million-line buffer with the cursor at its end,
//   against a bare walk over the same lines.
// Usage: bench_display
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "kel/core/buffer.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/window.h"
#include "kel/screen/display.h"
#include "platform/backend/headless.h"
#include "bench/timing.h"

namespace {

using bench::BEST_OF;
using bench::Clock;
using bench::SECONDS;

// Source-like lines, the same every time.
std::string LINETEXT(uint32_t n) {
  static const char* const words[] = {"int",  "count", "=",       "buffer->used;", "if",
                                      "(line", "!=",   "nullptr)", "{",            "}",
                                      "return", "0;",  "// café",  "size_t",       "naïve",
                                      "offset", "\xE4\xB8\xAD\xE6\x96\x87"};
  uint32_t seed = n * 2654435761u + 1;
  auto rnd = [&seed](uint32_t k) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % k;
  };
  std::string line(rnd(4), '\t');
  for (uint32_t w = rnd(14); w > 0; --w) line += std::string(words[rnd(17)]) + ' ';
  return line;
}

BUFFER* MAKEBUFFER(uint32_t nlines) {
  BUFFER* b = BFIND();
  LINE* last = nullptr;
  for (uint32_t i = 0; i < nlines; ++i) {
    std::string t = LINETEXT(i);
    auto* lp = static_cast<LINE*>(XALLOC(b, sizeof(LINE)));
    lp->text = static_cast<char*>(XALLOC(b, static_cast<uint32_t>(t.size())));
    if (!t.empty()) std::memcpy(lp->text, t.data(), t.size());
    lp->used = lp->size = static_cast<uint32_t>(t.size());
    lp->prevp = last;
    (last ? last->nextp : b->firstp) = lp;
    last = lp;
  }
  return b;
}

LRESULT BENCHVIEWWNDPROC(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProc(h, m, wp, lp);
}

// A view of the buffer in a window of cols x rows, current and painted once.
Window* SHOWVIEW(BUFFER* b, int cols, int rows) {
  platform::use_headless(cols, rows);
  WNDCLASS wc{};
  wc.lpfnWndProc = BENCHVIEWWNDPROC;
  wc.lpszClassName = "BenchView";
  RegisterClass(&wc);
  HWND h = CreateWindow("BenchView", "", WS_POPUP | WS_VISIBLE, 0, 0, cols, rows, 0, 0, 0,
                        nullptr);
  auto* w = new Window;
  w->bp = b;
  ++b->nwindows;
  w->hwnd = h;
  w->linep = w->dotp = w->markp = b->firstp;
  w->ncols = static_cast<uint16_t>(cols);
  w->nrows = static_cast<uint16_t>(rows);
  SETCURRENTWINDOW(w);
  NUMBER_ALL(b);
  GETCOLORS();
  return w;
}

void REPAINT(int cols, int rows) {
  BUFFER* b = MAKEBUFFER(1000);
  Window* w = SHOWVIEW(b, cols, rows);
  // Some of it marked, so that the rows change colour too.
  w->markp = b->firstp->nextp;
  w->dotp = LINENUMBERTOLP(rows / 2);
  w->marked = 1;
  const int n = 2000;
  double paint = BEST_OF(5, [&] {
    for (int i = 0; i < n; ++i) {
      InvalidateRect(w->hwnd, nullptr, FALSE);
      w->PAINT();
    }
  }) / n;
  std::string row(static_cast<size_t>(cols), 'x');
  double floor = BEST_OF(5, [&] {
    for (int i = 0; i < n; ++i) {
      InvalidateRect(w->hwnd, nullptr, FALSE);
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w->hwnd, &ps);
      for (int r = 0; r < rows; ++r) TextOut(dc, 0, r, row.data(), cols);
      EndPaint(w->hwnd, &ps);
    }
  }) / n;
  std::printf("repaint %3dx%-3d %8.1f us   plain rows %8.1f us   ratio %.2f\n", cols, rows,
              paint * 1e6, floor * 1e6, paint / floor);
  delete w;  // the last view discards the buffer
}

// A line broken and joined again in the middle of a large buffer, each with its display
// update: the numbers of the lines behind are not walked.
void SPLIT_UPDATE() {
  const uint32_t nlines = 3000000;
  auto t0 = Clock::now();
  BUFFER* b = MAKEBUFFER(nlines);
  double build = SECONDS(t0);
  Window* w = SHOWVIEW(b, 80, 25);
  w->dotp = NUMBERED_LINE(b, nlines / 2, nullptr);
  w->flags = WFREFRAME | WFHARD | WFSCROLL;
  UPDATE_DISPLAY();
  double update = BEST_OF(5, [&] {
    w->doto = w->dotp->used / 2;
    INSERTCR();
    UPDATE_DISPLAY();
    w->dotp = w->dotp->prevp;
    w->doto = w->dotp->used;
    DELETECR();
    UPDATE_DISPLAY();
  }) / 2;
  volatile uint32_t sink = 0;
  double walk = BEST_OF(5, [&] {
    uint32_t k = 0;
    for (LINE* lp = b->firstp; lp; lp = lp->nextp) k += lp->used;
    sink = k;
  });
  (void)sink;
  std::printf("split or join and UPDATE_DISPLAY in %u lines %7.4f ms   bare walk %7.1f ms   ratio %.4f"
              "   (buffer built in %.0f ms)\n",
              nlines, update * 1e3, walk * 1e3, update / walk, build * 1e3);
  delete w;
}

}  // namespace

int main() {
  REPAINT(80, 25);
  REPAINT(200, 60);
  SPLIT_UPDATE();
  return 0;
}
