// Refilling one long paragraph and undoing the refill, at 20,000, 50,000 and 100,000 lines,
// against vim refilling (gq) and undoing the same text in the same run.
// Usage: bench_undo [LINES...]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/timing.h"
#include "bench/view.h"
#include "kel/core/typing.h"
#include "kel/editing/undo.h"
#include "platform/backend/headless.h"

namespace {

// Lines of two to twelve short words: a paragraph that a refill at 72 columns joins.
std::string PARAGRAPH(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    for (int w = 0; w < 2 + i % 11; ++w) text += (w ? " " : "") + std::string("word") + std::to_string(w);
    text += '\n';
  }
  return text;
}

double VIM(const std::string& path) {
  const std::string cmd = "vim -u NONE -i NONE -N -n -es -c 'set tw=72 ul=10' -c 'normal gqG' -c 'undo' -c 'q!' '" +
                          path + "' </dev/null >/dev/null 2>&1";
  auto t0 = bench::Clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return bench::SECONDS(t0);
}

}  // namespace

int main(int argc, char** argv) {
  platform::use_headless(80, 25);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 50000, 100000};
  CONFIG.undolevels = 10;
  for (int lines : sizes) {
    const std::string text = PARAGRAPH(lines);
    const std::string path = "/tmp/kel-bench-undo.txt";
    std::ofstream(path, std::ios::binary) << text;
    Window* w = bench::VIEW(text);
    w->bp->mode |= MODE_WRAP;
    w->bp->rmargin = 72;
    w->bp->cmdstamp = 1;
    auto t0 = bench::Clock::now();
    WRAP_PARA();
    const double refill = bench::SECONDS(t0);
    w->bp->cmdstamp = 2;
    t0 = bench::Clock::now();
    UNDO();
    const double undo = bench::SECONDS(t0);
    const bool same = w->bp->nlines == static_cast<uint32_t>(lines + 1);
    delete w;
    const double vim = VIM(path);
    std::printf("%6d lines: refill %.3f s, undo %.3f s%s; vim refill and undo %.3f s; ratio %.2f\n", lines, refill,
                undo, same ? "" : " (text differs after undo!)", vim, vim > 0 ? (refill + undo) / vim : 0.0);
  }
  return 0;
}
