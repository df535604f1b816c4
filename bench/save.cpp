// Saving the 100 MB benchmark file against cp of it (and cp followed by a flush to disk, as a
// save does), in the same run; then what saves killed at random moments leave behind.
// Usage: bench_save [FILE]   (default: bench/make_bench_file.sh's /tmp/kel-bench.txt)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/file_bench.h"
#include "bench/timing.h"
#include "kel/files/file_save.h"

namespace {

namespace fs = std::filesystem;
using bench::BEST_OF;
using bench::CONTENT;
using bench::SHELL;

}  // namespace

int main(int argc, char** argv) {
  bench::BENCHFILE bf;
  if (!bench::BENCH_FILE(argc, argv, "kel_bench_save", &bf)) return 1;
  const std::string& source = bf.path;
  const fs::path& dir = bf.dir;
  double mb = bf.mb;
  std::string target = (dir / "f.txt").string();
  fs::copy_file(source, target);

  BUFFER* b = bench::READ_BUFFER(target);
  if (!b) return 1;
  auto save = [&](uint16_t backup) {
    CONFIG.backup = backup;
    b->flags |= BF_MODIFIED;
    if (!SAVEBUFFER(b)) {
      std::fprintf(stderr, "save failed\n");
      std::exit(1);
    }
  };
  save(0);  // the file's blocks warm, as they are after the first save
  double saved = BEST_OF(3, [&] { save(0); });
  double backed = BEST_OF(3, [&] { save(1); });
  std::string copy = (dir / "copy.txt").string();
  double cp = BEST_OF(3, [&] { SHELL("cp '" + source + "' '" + copy + "'"); });
  double cpsync = BEST_OF(3, [&] { SHELL("cp '" + source + "' '" + copy + "' && sync '" + copy + "'"); });
  bool same = CONTENT(target) == CONTENT(source);

  std::printf("file: %s, %.1f MB, %u lines; saved text %s the file's\n", source.c_str(), mb, b->nlines,
              same ? "equals" : "DIFFERS FROM");
  std::printf("save            %7.1f ms  %6.0f MB/s  save/cp %.2f  save/(cp+sync) %.2f\n", saved * 1e3,
              mb / saved, saved / cp, saved / cpsync);
  std::printf("save + backup   %7.1f ms  %6.0f MB/s  save/cp %.2f\n", backed * 1e3, mb / backed, backed / cp);
  std::printf("cp              %7.1f ms  %6.0f MB/s\n", cp * 1e3, mb / cp);
  std::printf("cp + sync       %7.1f ms  %6.0f MB/s\n", cpsync * 1e3, mb / cpsync);

  // Kills at moments spread over a save: the file must be old or new, whole; what else is left
  // in the folder is counted.
  std::string texts[2];
  b->firstp->text[0] = 'A';
  save(1);
  texts[0] = CONTENT(target);
  texts[1] = texts[0];
  texts[1][0] = 'B';
  int trials = 20, whole = 0, leftovers = 0;
  uint64_t leftover_bytes = 0;
  bench::KILL_TRIALS(
      trials, saved,
      [&](int i) {
        b->firstp->text[0] = "AB"[i % 2];
        b->flags |= BF_MODIFIED;
        if (!SAVEBUFFER(b)) _exit(1);
      },
      [&](int) {
        std::string now = CONTENT(target);
        if (now == texts[0] || now == texts[1]) ++whole;
        for (const auto& e : fs::directory_iterator(dir)) {
          std::string n = e.path().filename().string();
          if (n == "f.txt" || n == "f.bak" || n == "copy.txt") continue;
          ++leftovers;
          leftover_bytes += fs::file_size(e.path());
          fs::remove(e.path());
        }
      });
  std::printf("killed saves: %d of %d left the file whole (old or new text); %d temporary files left "
              "(%llu bytes)\n",
              whole, trials, leftovers, static_cast<unsigned long long>(leftover_bytes));
  BDISCARD(b);
  fs::remove_all(dir);
  return 0;
}
