// Timing for the benchmarks: seconds since a moment, and the best of several runs.
#pragma once
#include <algorithm>
#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SECONDS(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The shortest of `runs` runs of f, in seconds.
inline double BEST_OF(int runs, const auto& f) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    f();
    best = std::min(best, SECONDS(t0));
  }
  return best;
}

}  // namespace bench
