// Compare stepping through two 100,000-line files that differ in 1% of their lines (changed,
// inserted and deleted lines spread evenly): the time of each step from difference to match
// and back, in the editor started headless with both files open. A user should notice no
// pause: the slowest step is printed against 50 ms.
// Usage: bench_compare
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/timing.h"
#include "kel/core/startup.h"
#include "kel/core/window.h"
#include "kel/tools/compare.h"
#include "platform/backend/headless.h"

int main() {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("kel-bench-compare-" + std::to_string(getpid()));
  fs::create_directories(dir / "home");
  ::setenv("KEL_HOME", (dir / "home").c_str(), 1);
  std::ofstream a(dir / "a.txt"), b(dir / "b.txt");
  for (int i = 0; i < 100000; ++i) {
    std::string line = "line " + std::to_string(i) + " of the benchmark text, long enough to compare";
    a << line << '\n';
    switch (i % 100 == 50 ? (i / 100) % 3 : -1) {
      case 0: b << line << " changed\n"; break;
      case 1: b << "inserted\n" << line << '\n'; break;
      case 2: break;  // deleted
      default: b << line << '\n';
    }
  }
  a.close();
  b.close();
  auto& hb = platform::use_headless(120, 40);
  SCRIPT_DONE = [&hb] { return hb.script_empty(); };
  WINMAIN(1, {(dir / "a.txt").string(), (dir / "b.txt").string()}, SW_SHOWNORMAL);
  Window* w2 = Window::wheadp;
  Window* w1 = w2 ? w2->wnextp : nullptr;
  if (!w1 || !w2) return 1;
  if (w1->bp->fname.find("a.txt") == std::string::npos) std::swap(w1, w2);
  WP1 = w1;
  WP2 = w2;
  HWNDFILE1 = w1->hwnd;
  HWNDFILE2 = w2->hwnd;
  LINENUM1 = LINENUM2 = 0;
  int steps = 0;
  double slowest = 0, total = 0;
  for (bool more = true; more; ++steps) {
    auto t0 = bench::Clock::now();
    more = steps % 2 == 0 ? COMPAREFROMHERE() : RESYNC();
    double s = bench::SECONDS(t0);
    slowest = std::max(slowest, s);
    total += s;
  }
  std::printf("%d steps over 100000 lines: slowest %.2f ms, mean %.2f ms (goal: each under 50 ms)\n", steps, slowest * 1e3,
              total / steps * 1e3);
  fs::remove_all(dir);
}
