// Autosaving the 100 MB benchmark file against cp of it followed by a flush to disk (an
// autosave flushes, so that it survives what it is for), in the same run; then what autosaves
// killed at moments spread over their run leave behind.
// Usage: bench_autosave [FILE]   (default: bench/make_bench_file.sh's /tmp/kel-bench.txt)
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

#include "bench/timing.h"
#include "kel/core/buffer.h"
#include "kel/core/init.h"
#include "kel/files/autosave.h"
#include "kel/files/file_read.h"

namespace {

namespace fs = std::filesystem;
using bench::BEST_OF;

int SHELL(const std::string& command) { return std::system(command.c_str()); }

std::string CONTENT(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The text after the header line.
std::string BODY(const std::string& p) {
  std::string s = CONTENT(p);
  size_t end = s.find('\n');
  return end == std::string::npos ? std::string() : s.substr(end + 1);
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
  fs::path dir = fs::temp_directory_path() / ("kel_bench_autosave_" + std::to_string(getpid()));
  fs::create_directories(dir / "home");
  SZPREFIX = (dir / "home").string() + "/";

  BUFFER* b = BFIND();
  if (!READFILE(b, source.c_str())) {
    std::fprintf(stderr, "READFILE failed\n");
    return 1;
  }
  b->fname = source;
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
  for (int t = 0; t < trials; ++t) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 1;; ++i) {
        b->firstp->text[0] = "AB"[i % 2];
        AUTOSAVE(b);
      }
    }
    usleep(static_cast<useconds_t>(autosaved * 1e6 * (0.5 + 2.0 * t / trials)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string now = BODY(name);
    if (now == texts[0] || now == texts[1]) ++whole;
    for (const auto& e : fs::directory_iterator(dir / "home")) {
      if (e.path().string() == name) continue;
      ++leftovers;
      fs::remove(e.path());
    }
  }
  std::printf("killed autosaves: %d of %d left the autosave file whole (old or new text); %d other files left\n",
              whole, trials, leftovers);
  BDISCARD(b);
  fs::remove_all(dir);
  return 0;
}
