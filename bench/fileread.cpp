// READFILE against cat and wc -l on the same file, in the same run.
// Usage: bench_fileread [FILE]   (default: a 100 MB file under /tmp, made when absent)
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/timing.h"
#include "kel/core/buffer.h"
#include "kel/files/file_read.h"

namespace {

using bench::BEST_OF;
using bench::Clock;
using bench::SECONDS;

// Source-like lines of many lengths, the same bytes every time.
void GENERATE(const std::string& path, uint64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  // A fixed seed makes each run write the same bytes, so timings from different runs compare the
  // same text.
  uint32_t seed = 12345;
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The high bits are taken because the low bits of such a generator repeat after short cycles.
    return (seed >> 16) % n;
  };
  static const char* const words[] = {"int", "count", "=", "buffer->used;", "if", "(line",
                                      "!=", "nullptr)", "{", "}", "return", "0;", "// the",
                                      "next", "window", "café", "size_t", "offset"};
  std::string line;
  for (uint64_t written = 0; written < bytes;) {
    line.assign(4 * rnd(5), ' ');
    for (uint32_t w = rnd(12); w > 0; --w) line += std::string(words[rnd(18)]) + ' ';
    // About one line in fifty grows by 200 to 3199 bytes, so the reader also meets lines far
    // longer than the usual ones.
    if (rnd(50) == 0) line.append(200 + rnd(3000), 'x');
    line += '\n';
    // The last line is swapped for newlines that fill the exact remainder: with 10 bytes left and
    // a line of 35, ten empty lines are written. main compares the size exactly, so any other
    // total would have the file made again on each run.
    if (written + line.size() > bytes) line.assign(bytes - written, '\n');
    out << line;
    written += line.size();
  }
}

double SHELL(const std::string& command) {
  return BEST_OF(3, [&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "/tmp/kel-fileread-100mb.txt";
  struct stat st{};
  // Only the default file is ever generated; a partial one left by an interrupted run has the
  // wrong size and is rewritten.
  if (argc <= 1 && (stat(path.c_str(), &st) != 0 || st.st_size != 100 << 20)) {
    GENERATE(path, 100 << 20);
    // st still describes the absent or old file here, and mb is computed from it below.
    stat(path.c_str(), &st);
  } else if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "no file %s\n", path.c_str());
    return 1;
  }
  double mb = static_cast<double>(st.st_size) / (1 << 20);

  uint32_t lines = 0;
  // The best of three reads, and the time its buffer took to go.
  struct Times {
    double read = 1e9, discard = 0;
  };
  auto READ_BEST = [&] {
    Times best;
    for (int i = 0; i < 3; ++i) {
      BUFFER* b = BFIND();
      auto t0 = Clock::now();
      if (!READFILE(b, path.c_str())) {
        std::fprintf(stderr, "READFILE failed\n");
        std::exit(1);
      }
      double read = SECONDS(t0);
      lines = b->nlines;
      t0 = Clock::now();
      BDISCARD(b);
      // The discard time belongs to the round with the fastest read, so it need not be the
      // shortest discard of the three.
      if (read < best.read) best = {read, SECONDS(t0)};
    }
    return best;
  };
  // The same with fewer and more threads than the editor uses.
  const int used = NREADTHREADS;
  std::printf("READFILE by threads:");
  for (int threads : {1, 2, 4, 16}) {
    // READ_BEST takes no thread count: the setting is global, and has to be put back before the
    // main measurement.
    NREADTHREADS = threads;
    std::printf("  %d: %.1f ms", threads, READ_BEST().read * 1e3);
  }
  std::printf("\n");
  NREADTHREADS = used;
  Times t = READ_BEST();
  double cat = SHELL("cat '" + path + "' > /dev/null");
  double wc = SHELL("wc -l '" + path + "' > /dev/null");

  std::printf("file: %s, %.1f MB, %u lines\n", path.c_str(), mb, lines);
  std::printf("READFILE  %7.1f ms  %7.0f MB/s  (%d threads; discard %.1f ms)\n", t.read * 1e3,
              mb / t.read, used, t.discard * 1e3);
  // A ratio above 1 means READFILE took longer than the tool.
  std::printf("cat       %7.1f ms  %7.0f MB/s  READFILE/cat   %.2f\n", cat * 1e3, mb / cat,
              t.read / cat);
  std::printf("wc -l     %7.1f ms  %7.0f MB/s  READFILE/wc -l %.2f\n", wc * 1e3, mb / wc,
              t.read / wc);
  return 0;
}
