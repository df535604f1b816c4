// Opening a big file and showing its first screen with kel --headless, against vim and wc -l
// on the same file, in the same run: the time (best of five) and the peak memory of each.
// Usage: bench_open KEL FILE [VIM]   (bench/open.sh makes the file and finds vim)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
  double seconds = 1e9;
  double shown = 0;  // of the fastest run: when the first byte of its output came
  long peak_kb = 0;  // of the fastest run
  bool ok = true;
};

double SINCE(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs the command with its output read and thrown away, the rest to /dev/null.
Run MEASURE(const std::vector<std::string>& argv, int times = 5) {
  Run best;
  for (int i = 0; i < times; ++i) {
    int out[2];
    if (::pipe(out) != 0) std::exit(1);
    auto t0 = std::chrono::steady_clock::now();
    pid_t p = ::fork();
    if (p == 0) {
      int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(out[1], 1);
      ::dup2(null, 2);
      ::close(out[0]);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(out[1]);
    double shown = 0;
    char buf[65536];
    for (ssize_t r; (r = ::read(out[0], buf, sizeof buf)) != 0;)
      if (r > 0 && shown == 0) shown = SINCE(t0);
    ::close(out[0]);
    int status = 0;
    struct rusage ru{};
    ::wait4(p, &status, 0, &ru);
    double s = SINCE(t0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) best.ok = false;
    if (s < best.seconds) {
      best.seconds = s;
      best.shown = shown;
      best.peak_kb = ru.ru_maxrss;
    }
  }
  return best;
}

void SHOW(const char* name, const Run& r) {
  std::printf("%-8s %8.1f ms  peak %7.1f MB%s\n", name, r.seconds * 1000, r.peak_kb / 1024.0,
              r.ok ? "" : "  (failed)");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_open KEL FILE [VIM]\n");
    return 2;
  }
  std::string kel = argv[1], file = argv[2], vim = argc > 3 ? argv[3] : "";
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) {
    std::fprintf(stderr, "no file %s\n", file.c_str());
    return 1;
  }
  double mb = static_cast<double>(st.st_size) / (1 << 20);
  std::string home = std::filesystem::temp_directory_path() / ("kel-bench-home-" + std::to_string(getpid()));
  ::setenv("KEL_HOME", home.c_str(), 1);

  Run wc = MEASURE({"wc", "-l", file});
  Run k = MEASURE({kel, "--headless", file});
  std::printf("file: %s, %.1f MB\n", file.c_str(), mb);
  SHOW("kel", k);
  std::printf("kel's screen printed after %.1f ms\n", k.shown * 1000);
  SHOW("wc -l", wc);
  std::printf("kel/wc -l          %6.2f\n", k.seconds / wc.seconds);
  if (!vim.empty()) {
    Run v = MEASURE({vim, "-u", "NONE", "-i", "NONE", "-n", "-es", "-c", "q!", file});
    SHOW("vim", v);
    std::printf("kel/vim            %6.2f   (goal: at most 0.25)\n", k.seconds / v.seconds);
  } else {
    std::printf("vim: not found, no comparison\n");
  }
  std::printf("kel peak/file size %6.2f   (goal: at most 2.5)\n", k.peak_kb / 1024.0 / mb);
  std::filesystem::remove_all(home);
  return k.ok ? 0 : 1;
}
