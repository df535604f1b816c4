// Refilling paragraphs against fmt on the same text, and typing with word wrap against typing
// without it, in the same run.
// Usage: bench_wrap [MB]   (default 8: that much text in paragraphs of short lines)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kel/core/buffer.h"
#include "kel/core/line.h"
#include "kel/core/memory.h"
#include "kel/core/typing.h"
#include "kel/core/utf8.h"
#include "kel/core/window.h"
#include "kel/screen/display.h"
#include "platform/backend/headless.h"
#include "bench/view.h"

namespace {

using Clock = std::chrono::steady_clock;

double SECONDS(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Prose in lines of 30 to 100 columns, paragraphs of 5 to 40 lines; the same every time.
std::string PROSE(size_t bytes) {
  uint32_t seed = 4321;
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  static const char* const words[] = {"the", "window", "of", "a", "buffer", "café", "naïve",
                                      "日本語", "is", "shown", "in", "columns", "wrapped",
                                      "at", "margin", "Straße", "and", "so", "on."};
  std::string text, line;
  for (uint32_t lines = 0; text.size() < bytes;) {
    uint32_t width = 30 + rnd(70);
    line.clear();
    while (line.size() < width) line += std::string(words[rnd(19)]) + (line.size() + 8 < width ? " " : "");
    text += line + '\n';
    if (++lines >= 5 + rnd(35)) {
      text += '\n';
      lines = 0;
    }
  }
  return text;
}

using bench::VIEW;

// Every paragraph of the view refilled, one WRAP_PARA each; gives their number.
int REFILL_ALL() {
  for (int n = 1;; ++n) {
    WRAP_PARA();
    while (CURWP->dotp->used == 0 && CURWP->dotp->nextp) CURWP->dotp = CURWP->dotp->nextp;
    if (!CURWP->dotp->nextp) return n;
  }
}

double FMT(const std::string& path) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto t0 = Clock::now();
    if (std::system(("fmt -w 72 '" + path + "' > /dev/null").c_str()) != 0) return 0;
    best = std::min(best, SECONDS(t0));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  platform::use_headless(80, 25);
  double mb = argc > 1 ? std::atof(argv[1]) : 8;
  std::string text = PROSE(static_cast<size_t>(mb * (1 << 20)));
  std::string path = "/tmp/kel-bench-wrap.txt";
  std::ofstream(path, std::ios::binary) << text;
  double fmt = FMT(path);

  Window* w = VIEW(text);
  w->bp->mode |= MODE_WRAP;
  w->bp->rmargin = 72;
  auto t0 = Clock::now();
  int paragraphs = REFILL_ALL();
  double refill = SECONDS(t0);
  uint32_t lines = w->bp->nlines;
  delete w;

  // One paragraph of a single line as long as all the text: each break must cost the same.
  std::string one = text;
  std::replace(one.begin(), one.end(), '\n', ' ');
  w = VIEW(one);
  w->bp->mode |= MODE_WRAP;
  w->bp->rmargin = 72;
  t0 = Clock::now();
  WRAP_PARA();
  double single = SECONDS(t0);
  delete w;

  // Typing 64 KB of the text into the middle of it, a character at a time, Enter for each line
  // end: with word wrap, against the same keys without it.
  size_t typed = std::min<size_t>(text.size(), 64 << 10);
  double keys = 0;
  auto TYPE = [&](bool wrap) {
    Window* v = VIEW(text);
    v->bp->mode |= wrap ? MODE_WRAP : 0;
    v->bp->rmargin = 72;
    for (uint32_t n = v->bp->nlines / 2; n > 0; --n) v->dotp = v->dotp->nextp;
    auto start = Clock::now();
    for (uint32_t o = 0; o < typed;) {
      char32_t c;
      o += UTF8_DECODE(text.data(), static_cast<uint32_t>(typed), o, &c);
      if (c == '\n')
        ENTER();
      else
        DOCHAR(c);
      ++CURBP->cmdstamp;
      ++keys;
    }
    double t = SECONDS(start);
    delete v;
    return t;
  };
  double plain = TYPE(false);
  double typing = TYPE(true);
  keys /= 2;

  std::printf("text: %.1f MB, %u lines refilled at margin 72\n", mb, lines);
  std::printf("fmt -w 72     %7.1f ms  %6.1f MB/s\n", fmt * 1e3, mb / fmt);
  // Each command renumbers the whole buffer once, as every display update does.
  std::printf("WRAP_PARA     %7.1f ms  %6.1f MB/s  /fmt %.2f  (%d paragraphs, %.3f ms each)\n",
              refill * 1e3, mb / refill, refill / fmt, paragraphs, refill * 1e3 / paragraphs);
  std::printf("one line      %7.1f ms  %6.1f MB/s  /fmt %.2f\n", single * 1e3, mb / single,
              single / fmt);
  std::printf("typing        %7.2f us a key with wrap, %.2f without: ratio %.2f\n",
              typing / keys * 1e6, plain / keys * 1e6, typing / plain);
  return 0;
}
