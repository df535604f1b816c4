// Block commands and their undo on a large buffer, against cat of the same text in the same
// run: paste, copy, delete, indent and uppercase of everything, each taken back by one Undo.
// Usage: bench_block [MB]   (default 8)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "kel/core/buffer.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/window.h"
#include "kel/editing/block.h"
#include "kel/editing/block_desktop.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "platform/backend/headless.h"
#include "bench/view.h"

namespace {

using Clock = std::chrono::steady_clock;

double SECONDS(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Source-like lines of 0 to 80 bytes, some indented, some with multi-byte text.
std::string SOURCE(size_t bytes) {
  uint32_t seed = 777;
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  static const char* const words[] = {"int", "x", "=", "f(y);", "return", "größe", "if", "{",
                                      "}", "// 注释", "while", "(n--)", "value", "é"};
  std::string text, line;
  while (text.size() < bytes) {
    line.assign(rnd(4) * 2, ' ');
    uint32_t width = rnd(80);
    while (line.size() < width) line += std::string(words[rnd(14)]) + " ";
    text += line + "\r\n";
  }
  return text;
}

double CAT(const std::string& path) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto t0 = Clock::now();
    if (std::system(("cat '" + path + "' > /dev/null").c_str()) != 0) return 0;
    best = std::min(best, SECONDS(t0));
  }
  return best;
}

using bench::VIEW;

void MARK_ALL(Window* w) {
  w->dotp = w->bp->firstp;
  w->doto = 0;
  w->MOVEANCHOR();
  LINE* last = LASTLINE(w->bp);
  w->dotp = last;
  w->doto = last->used;
}

// Runs a command, and its Undo as the next command when it changes the text; prints both
// against the reference.
template <class F>
void MEASURE(const char* what, double ref, bool undo, F command) {
  auto t0 = Clock::now();
  command();
  double done = SECONDS(t0);
  CURBP->cmdstamp++;
  std::printf("%-10s %8.3f s (%6.1f x cat)", what, done, done / ref);
  if (undo) {
    t0 = Clock::now();
    UNDO();
    double undone = SECONDS(t0);
    CURBP->cmdstamp++;
    std::printf("   undo %8.3f s (%6.1f x cat)", undone, undone / ref);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  platform::use_headless(80, 25);
  DESKTOPREADER = nullptr;
  double mb = argc > 1 ? std::atof(argv[1]) : 8;
  std::string text = SOURCE(static_cast<size_t>(mb * (1 << 20)));
  std::string path = "/tmp/kel-bench-block.txt";
  std::ofstream(path, std::ios::binary) << text;
  double cat = CAT(path);
  std::printf("%.1f MB, cat %.3f s\n", text.size() / double(1 << 20), cat);

  Window* w = VIEW();
  MEASURE("paste", cat, true, [&] { PASTE_TEXT(text.data(), text.size()); });
  PASTE_TEXT(text.data(), text.size());
  CURBP->cmdstamp++;
  std::printf("%u lines\n", CURBP->nlines);
  MEASURE("copy", cat, false, [&] {
    MARK_ALL(w);
    COPY();
  });
  UNMARK();
  MEASURE("delete", cat, true, [&] {
    MARK_ALL(w);
    DELETE_BLOCK();
  });
  MEASURE("indent", cat, true, [&] {
    MARK_ALL(w);
    INDENT_BLOCK();
  });
  MEASURE("uppercase", cat, true, [&] {
    MARK_ALL(w);
    UPPERCASE();
  });
  bool same = true;
  size_t at = 0;
  for (LINE* lp = CURBP->firstp; lp && same; lp = lp->nextp) {
    same = text.compare(at, lp->used, lp->text, lp->used) == 0;
    at += lp->used + 2;
  }
  std::printf("text after the undos %s\n", same && at == text.size() + 2 ? "as pasted" : "DIFFERS");
  delete w;
  std::remove(path.c_str());
  return 0;
}
