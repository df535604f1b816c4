// Autosaving the 100 MB benchmark file against cp of it followed by a flush to disk (an
// autosave flushes, so that it survives what it is for), in the same run; then what autosaves
// killed at moments spread over their run leave behind.
// Usage: bench_autosave [FILE]   (default: bench/make_bench_file.sh's /tmp/kel-bench.txt)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/file_bench.h"
#include "bench/timing.h"
#include "kel/core/init.h"
#include "kel/files/autosave.h"

namespace {

namespace fs = std::filesystem;
using bench::BEST_OF;
using bench::CONTENT;
using bench::SHELL;

// The text after the header line.
std::string BODY(const std::string& p) {
  std::string s = CONTENT(p);
  size_t end = s.find('\n');
  return end == std::string::npos ? std::string() : s.substr(end + 1);
}

}  // namespace

int main(int argc, char** argv) {
  bench::BENCHFILE bf;
  if (!bench::BENCH_FILE(argc, argv, "kel_bench_autosave", &bf)) return 1;
  const std::string& source = bf.path;
  const fs::path& dir = bf.dir;
  double mb = bf.mb;
  fs::create_directories(dir / "home");
  SZPREFIX = (dir / "home").string() + "/";

  BUFFER* b = bench::READ_BUFFER(source);
  if (!b) return 1;
  b->flags |= BF_MODIFIED;
  AUTOSAVE(b);  // named, and the home's blocks warm
  double autosaved = BEST_OF(3, [&] { AUTOSAVE(b); });
  std::string copy = (dir / "copy.txt").string();
  double cpsync = BEST_OF(3, [&] { SHELL("cp '" + source + "' '" + copy + "' && sync '" + copy + "'"); });
  bool same = BODY(b->asname) == CONTENT(source);

  std::printf("file: %s, %.1f MB, %u lines; autosaved text %s the file's\n", source.c_str(), mb, b->nlines,
              same ? "equals" : "DIFFERS FROM");
  std::printf("autosave        %7.1f ms  %6.0f MB/s  autosave/(cp+sync) %.2f\n", autosaved * 1e3, mb / autosaved,
              autosaved / cpsync);
  std::printf("cp + sync       %7.1f ms  %6.0f MB/s\n", cpsync * 1e3, mb / cpsync);

  // Kills at moments spread over an autosave: the autosave file must hold the old text or the
  // new one, whole; anything else left in the home is counted.
  std::string texts[2];
  b->firstp->text[0] = 'A';
  AUTOSAVE(b);
  texts[0] = BODY(b->asname);
  texts[1] = texts[0];
  texts[1][0] = 'B';
  std::string name = b->asname;
  int trials = 20, whole = 0, leftovers = 0;
  bench::KILL_TRIALS(
      trials, autosaved,
      [&](int i) {
        b->firstp->text[0] = "AB"[i % 2];
        AUTOSAVE(b);
      },
      [&](int) {
        std::string now = BODY(name);
        if (now == texts[0] || now == texts[1]) ++whole;
        for (const auto& e : fs::directory_iterator(dir / "home")) {
          if (e.path().string() == name) continue;
          ++leftovers;
          fs::remove(e.path());
        }
      });
  std::printf("killed autosaves: %d of %d left the autosave file whole (old or new text); %d other files left\n",
              whole, trials, leftovers);
  BDISCARD(b);
  fs::remove_all(dir);
  return 0;
}
