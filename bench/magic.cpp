// The pattern matcher against grep on the same file, and nested repetition on a long line.
// Usage: bench_magic FILE [WORD]   (FILE from bench/make_bench_file.sh)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/spawn.h"
#include "kel/search/magic.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The file as a chain of lines, their texts in place in one block.
struct Text {
  std::string bytes;
  std::vector<LINE> lines;
};

Text Load(const char* path) {
  Text t;
  std::ifstream in(path, std::ios::binary);
  t.bytes.assign(std::istreambuf_iterator<char>(in), {});
  size_t from = 0;
  while (from < t.bytes.size()) {
    size_t to = t.bytes.find('\n', from);
    if (to == std::string::npos) to = t.bytes.size();
    LINE l{};
    l.text = t.bytes.data() + from;
    l.used = l.size = static_cast<uint32_t>(to - from);
    t.lines.push_back(l);
    from = to + 1;
  }
  for (size_t k = 0; k < t.lines.size(); k++) {
    t.lines[k].nextp = k + 1 < t.lines.size() ? &t.lines[k + 1] : nullptr;
    t.lines[k].prevp = k > 0 ? &t.lines[k - 1] : nullptr;
  }
  return t;
}

// Best of three: seconds, and the count of lines where pattern matches.
std::pair<double, long> TimeMatch(Text& t, const char* pattern, int exact) {
  SEARCH.exact = static_cast<int16_t>(exact);
  if (!MAKEPAT(pattern, RE_PAT)) {
    std::fprintf(stderr, "pattern %s: %s\n", pattern, PATERROR_TEXT(PATERROR));
    std::exit(1);
  }
  double best = 1e9;
  long count = 0;
  for (int run = 0; run < 3; run++) {
    const auto t0 = Clock::now();
    count = 0;
    for (LINE& l : t.lines) count += MATCHLINE(&l, 0, RE_PAT) != 0;
    best = std::min(best, Seconds(t0));
  }
  return {best, count};
}

// Best of three wall times of "grep -c [-i] -- ARG PATH" in the C locale, and its count.
std::pair<double, long> TimeGrep(const char* path, const std::string& arg, bool ignorecase) {
  std::vector<std::string> args = {"grep", "-c"};
  if (ignorecase) args.push_back("-i");
  args.insert(args.end(), {"--", arg, path});
  const auto [best, out] = bench::TOOL(args);
  return {best, out.empty() ? -1 : std::atol(out.c_str())};
}

void Compare(Text& t, const char* path, const char* pattern, const std::string& grepArg, int exact) {
  const auto [ours, n] = TimeMatch(t, pattern, exact);
  const auto [grep, gn] = TimeGrep(path, grepArg, !exact);
  std::printf("%-24s exact=%d  kel %8.1f ms  grep %8.1f ms  ratio %.2f  lines %ld%s\n", pattern, exact,
              ours * 1e3, grep * 1e3, ours / grep, n, n == gn ? "" : "  (grep counts differently)");
}

// A worst case for backtracking: nested repetitions on a line of "a" without the final "b".
// The reference is the same on a line half as long: linear cost doubles, not more.
void LongLine() {
  const char* pattern = "*a*a*a*a*b";
  SEARCH.exact = 1;
  MAKEPAT(pattern, RE_PAT);
  double fwd[2], rev[2];
  int found = 0;
  for (int k = 0; k < 2; k++) {
    std::string text(k == 0 ? 32768 : 65536, 'a');
    LINE l{};
    l.text = text.data();
    l.used = l.size = static_cast<uint32_t>(text.size());
    auto t0 = Clock::now();
    found += MATCHLINE(&l, 0, RE_PAT);
    fwd[k] = Seconds(t0);
    t0 = Clock::now();
    found += REV_MATCHLINE(&l, l.used, RE_PAT);
    rev[k] = Seconds(t0);
  }
  std::printf("%-24s 64 KB line: forward %.2f ms, backward %.2f ms; against 32 KB: ratio %.2f, %.2f%s\n",
              pattern, fwd[1] * 1e3, rev[1] * 1e3, fwd[1] / fwd[0], rev[1] / rev[0],
              found ? "  (found, wrongly)" : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [WORD]\n", argv[0]);
    return 2;
  }
  const char* path = argv[1];
  const std::string word = argc > 2 ? argv[2] : "buffer_size";
  const auto t0 = Clock::now();
  Text t = Load(path);
  std::printf("%s: %zu bytes, %zu lines, loaded in %.0f ms\n", path, t.bytes.size(), t.lines.size(),
              Seconds(t0) * 1e3);
  Compare(t, path, word.c_str(), word, 1);
  Compare(t, path, word.c_str(), word, 0);
  const std::string star = "if*" + word;
  Compare(t, path, star.c_str(), "if.*" + word, 1);
  LongLine();
  return 0;
}
