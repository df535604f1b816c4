// Saving the 100 MB benchmark file against cp of it (and cp followed by a flush to disk, as a
// save does), in the same run; then what saves killed at random moments leave behind.
// Usage: bench_save [FILE]   (default: bench/make_bench_file.sh's /tmp/kel-bench.txt)
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kel/core/buffer.h"
#include "kel/files/file_read.h"
#include "bench/timing.h"
#include "kel/files/file_save.h"

namespace {

namespace fs = std::filesystem;
using bench::BEST_OF;

int SHELL(const std::string& command) { return std::system(command.c_str()); }

std::string CONTENT(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int main(int argc, char** argv) {
  std::string source = argc > 1 ? argv[1] : "/tmp/kel-bench.txt";
  std::string maker = (fs::path(__FILE__).parent_path() / "make_bench_file.sh").string();
  if (argc <= 1 && SHELL("bash '" + maker + "' " + source + " > /dev/null") != 0) return 1;
  struct stat st{};
  if (stat(source.c_str(), &st) != 0) {
    std::fprintf(stderr, "no file %s\n", source.c_str());
    return 1;
  }
  double mb = static_cast<double>(st.st_size) / (1 << 20);
  fs::path dir = fs::temp_directory_path() / ("kel_bench_save_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string target = (dir / "f.txt").string();
  fs::copy_file(source, target);

  BUFFER* b = BFIND();
  if (!READFILE(b, target.c_str())) {
    std::fprintf(stderr, "READFILE failed\n");
    return 1;
  }
  b->fname = target;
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
  for (int t = 0; t < trials; ++t) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 1;; ++i) {
        b->firstp->text[0] = "AB"[i % 2];
        b->flags |= BF_MODIFIED;
        if (!SAVEBUFFER(b)) _exit(1);
      }
    }
    usleep(static_cast<useconds_t>(saved * 1e6 * (0.5 + 2.0 * t / trials)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string now = CONTENT(target);
    if (now == texts[0] || now == texts[1]) ++whole;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n == "f.txt" || n == "f.bak" || n == "copy.txt") continue;
      ++leftovers;
      leftover_bytes += fs::file_size(e.path());
      fs::remove(e.path());
    }
  }
  std::printf("killed saves: %d of %d left the file whole (old or new text); %d temporary files left "
              "(%llu bytes)\n",
              whole, trials, leftovers, static_cast<unsigned long long>(leftover_bytes));
  BDISCARD(b);
  fs::remove_all(dir);
  return 0;
}
