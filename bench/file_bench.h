// What the benchmarks of writing files share: the benchmark file, a folder of their own, the
// file read into a buffer, and the trials that kill a writer at moments spread over its run.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "kel/core/buffer.h"
#include "kel/files/file_read.h"

namespace bench {

inline int SHELL(const std::string& command) { return std::system(command.c_str()); }

inline std::string CONTENT(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct BENCHFILE {
  std::string path;  // the file
  double mb = 0;     // its size
  std::filesystem::path dir;  // a new folder of the benchmark's own in the temporary folder
};

// The file named on the command line, else /tmp/kel-bench.txt made by make_bench_file.sh, and
// a folder named after the benchmark; false, with a word, when there is no file.
inline bool BENCH_FILE(int argc, char** argv, const std::string& name, BENCHFILE* out) {
  out->path = argc > 1 ? argv[1] : "/tmp/kel-bench.txt";
  std::string maker = (std::filesystem::path(__FILE__).parent_path() / "make_bench_file.sh").string();
  if (argc <= 1 && SHELL("bash '" + maker + "' " + out->path + " > /dev/null") != 0) return false;
  struct stat st {};
  if (stat(out->path.c_str(), &st) != 0) {
    std::fprintf(stderr, "no file %s\n", out->path.c_str());
    return false;
  }
  out->mb = static_cast<double>(st.st_size) / (1 << 20);
  out->dir = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
  std::filesystem::create_directories(out->dir);
  return true;
}

// A buffer holding the file at path, named as that file; null, with a word, when it cannot be read.
inline BUFFER* READ_BUFFER(const std::string& path) {
  BUFFER* b = BFIND();
  if (!READFILE(b, path.c_str())) {
    std::fprintf(stderr, "READFILE failed\n");
    return nullptr;
  }
  b->fname = path;
  return b;
}

// Kills a child that calls write(1), write(2) ... without end, `trials` times, at moments
// spread from half to two and a half times `seconds` into its run; after(trial) follows each.
inline void KILL_TRIALS(int trials, double seconds, const std::function<void(int)>& write,
                        const std::function<void(int)>& after) {
  for (int t = 0; t < trials; ++t) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0)
      for (int i = 1;; ++i) write(i);
    usleep(static_cast<useconds_t>(seconds * 1e6 * (0.5 + 2.0 * t / trials)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    after(t);
  }
}

}  // namespace bench
