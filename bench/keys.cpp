// The cost of single keys, measured through a pseudo-terminal of 120x40 as a user feels it: from
// the key's bytes written to the last byte of the screen's answer, with the bytes written, for
// kel and for vim (when given) on the same files in the same run. Medians.
// Also a character typed at the end of one long line (10 MB; 1 MB in the quick mode).
// Usage: bench_keys KEL BIGFILE [VIM]      bench/keys.sh makes the file and finds vim
//        bench_keys --quick KEL [VIM]      a small file made here, few repetitions: for the tests
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int NCOLS = 120, NROWS = 40;

double MS(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One editor on a pseudo-terminal of its own. The terminal's answers to queries are not given:
// both editors then take what they assume.
class Pty {
 public:
  Pty(const std::vector<std::string>& argv, const std::string& home) {
    struct winsize ws{};
    ws.ws_col = NCOLS;
    ws.ws_row = NROWS;
    pid_ = ::forkpty(&fd_, nullptr, nullptr, &ws);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("COLORTERM", "truecolor", 1);
      ::setenv("KEL_HOME", home.c_str(), 1);
      ::setenv("HOME", home.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Pty() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(fd_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void SEND(const std::string& keys) {
    for (size_t at = 0; at < keys.size();) {
      ssize_t n = ::write(fd_, keys.data() + at, keys.size() - at);
      if (n > 0) {
        at += static_cast<size_t>(n);
      } else {
        pollfd p{fd_, POLLOUT, 0};
        READ(0);  // the other side may wait for its output to be read
        ::poll(&p, 1, 10);
      }
    }
  }

  // Reads until the output has been quiet for idle_ms (or max_ms have passed), the first byte
  // waited for up to first_ms; gives the time of the last byte, or of the start when none came.
  Clock::time_point SETTLE(int idle_ms, int max_ms = 60000, int first_ms = 0) {
    auto start = Clock::now(), last = start;
    for (bool first = true; MS(Clock::now() - start) < max_ms; first = false) {
      if (!READ(first ? std::max(first_ms, idle_ms) : idle_ms)) break;
      last = Clock::now();
    }
    return last;
  }

  size_t bytes = 0;  // read so far
  bool alive() { return ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  // Waits up to ms for output; gives whether any came.
  bool READ(int ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char buf[65536];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) return false;
    bytes += static_cast<size_t>(n);
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
};

struct Figure {
  double ms = 0;
  double bytes = 0;
  double least_bytes = 0;  // of the fewest: a slow answer split in two never adds to it
};

double MEDIAN(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The keys sent n times, each waited for (the answer's first byte up to first_ms); the median
// time and bytes of one.
Figure KEYS(Pty& p, const std::string& keys, int n, int idle_ms, int first_ms = 0) {
  std::vector<double> ms, bytes;
  p.SETTLE(idle_ms);
  for (int i = 0; i < n; ++i) {
    size_t before = p.bytes;
    auto t0 = Clock::now();
    p.SEND(keys);
    auto last = p.SETTLE(idle_ms, 60000, first_ms);
    ms.push_back(MS(last - t0));
    bytes.push_back(static_cast<double>(p.bytes - before));
  }
  return {MEDIAN(ms), MEDIAN(bytes), bytes.empty() ? 0 : *std::min_element(bytes.begin(), bytes.end())};
}

// What each editor is sent for the same work. Both type in their insert mode.
struct Editor {
  std::string name;
  std::function<std::vector<std::string>(const std::string& file)> argv;
  std::function<std::string(long line)> go_to;  // to the start of line `line` (from 1)
  std::string line_end;                          // to the end of the line
};

const std::string DOWN = "\x1b[B", CTRL_END = "\x1b[1;5F", CTRL_HOME = "\x1b[1;5H";

Editor KEL(const std::string& exe) {
  return {"kel", [exe](const std::string& f) { return std::vector<std::string>{exe, f}; },
          [](long line) { return "\x07" + std::to_string(line) + "\r"; }, "\x1b[F"};
}

Editor VIM(const std::string& exe) {
  return {"vim",
          [exe](const std::string& f) {
            return std::vector<std::string>{exe,  "-u",         "NONE",   "-i", "NONE", "-n", "-N",
                                            "-c", "set bs=2 nohls noswf", "-c", "startinsert", f};
          },
          [](long line) { return "\x0f:" + std::to_string(line) + "\r"; }, "\x0f$"};
}

struct Results {
  Figure typed, typed_long, enter_mid, join_mid, enter_top, ctrl_end, ctrl_home, down_one, downs;
  double down_bytes_per_line = 0;
  bool ok = true;
};

Results RUN(const Editor& e, const std::string& small, const std::string& one_line, const std::string& big,
            long big_lines, int reps, const std::string& home) {
  Results r;
  const int idle = 40;
  {
    Pty p(e.argv(small), home);
    p.SETTLE(300, 20000);
    r.typed = KEYS(p, "x", reps, idle);
    r.ok &= p.alive();
  }
  {
    Pty p(e.argv(one_line), home);
    p.SETTLE(500, 60000);
    p.SEND(e.line_end);
    p.SETTLE(300);
    r.typed_long = KEYS(p, "x", reps, idle, 5000);  // an answer may be slow to start
    r.ok &= p.alive();
  }
  Pty p(e.argv(big), home);
  p.SETTLE(500, 120000);
  p.SEND(e.go_to(big_lines / 2));
  p.SETTLE(300);
  r.enter_mid = KEYS(p, "\r", reps, idle);
  r.join_mid = KEYS(p, "\x7f", reps, idle);
  p.SEND(e.go_to(111));
  p.SETTLE(300);
  r.enter_top = KEYS(p, "\r", reps, idle);
  KEYS(p, "\x7f", reps, idle);
  std::vector<double> end_ms, end_bytes, home_ms, home_bytes;
  for (int i = 0; i < reps; ++i) {
    Figure a = KEYS(p, CTRL_END, 1, idle), b = KEYS(p, CTRL_HOME, 1, idle);
    end_ms.push_back(a.ms);
    end_bytes.push_back(a.bytes);
    home_ms.push_back(b.ms);
    home_bytes.push_back(b.bytes);
  }
  r.ctrl_end = {MEDIAN(end_ms), MEDIAN(end_bytes)};
  r.ctrl_home = {MEDIAN(home_ms), MEDIAN(home_bytes)};
  // Down at the bottom of the view, each key waited for: every one scrolls the view a line.
  std::string to_bottom;
  for (int i = 0; i < NROWS + 5; ++i) to_bottom += DOWN;
  p.SEND(to_bottom);
  p.SETTLE(300);
  r.down_one = KEYS(p, DOWN, reps, idle);
  p.SEND(CTRL_HOME);
  p.SETTLE(300);
  // Held Down from the top: every key at once, until the screen settles.
  const int ndown = reps >= 9 ? 2000 : 400;
  std::string downs;
  for (int i = 0; i < ndown; ++i) downs += DOWN;
  r.downs = KEYS(p, downs, 1, 150);
  r.down_bytes_per_line = r.downs.bytes / (ndown - NROWS);
  r.ok &= p.alive();
  return r;
}

void ROW(const char* what, const Figure& k, const Figure* v, bool bytes = false) {
  std::printf("%-44s %9.2f ms", what, k.ms);
  if (v) std::printf(" %9.2f ms  %6.2f", v->ms, v->ms > 0 ? k.ms / v->ms : 0.0);
  if (bytes) {
    std::printf("   bytes %7.0f", k.bytes);
    if (v) std::printf(" / %7.0f", v->bytes);
  }
  std::printf("\n");
}

// One line of words, `bytes` long.
std::string MAKE_LINE(const std::string& path, long bytes) {
  std::ofstream out(path, std::ios::binary);
  static const char* const kWords[] = {"index ", "count ", "length ", "offset ", "line "};
  for (long n = 0, i = 0; n < bytes; ++i) {
    const std::string w = kWords[i % 5];
    out << w;
    n += static_cast<long>(w.size());
  }
  out << "\n";
  return path;
}

std::string MAKE_FILE(const std::string& path, long lines) {
  std::ofstream out(path, std::ios::binary);
  for (long i = 0; i < lines; ++i)
    out << "\tindex = count + length * " << i % 97 << " - offset; // line " << i << "\n";
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  int a = quick ? 2 : 1;
  if (argc < a + (quick ? 1 : 2)) {
    std::fprintf(stderr, "usage: bench_keys KEL BIGFILE [VIM] | bench_keys --quick KEL [VIM]\n");
    return 2;
  }
  ::signal(SIGPIPE, SIG_IGN);
  std::string kel = argv[a];
  auto tmp = std::filesystem::temp_directory_path() / ("kel-bench-keys-" + std::to_string(getpid()));
  std::filesystem::create_directories(tmp / "home");
  std::string small = MAKE_FILE(tmp / "small.c", 10);
  const long line_bytes = quick ? (1L << 20) : (10L << 20);
  std::string one_line = MAKE_LINE(tmp / "line.txt", line_bytes);
  std::string big, vim;
  long big_lines = 0;
  if (quick) {
    big = MAKE_FILE(tmp / "big.c", 300000);
    big_lines = 300000;
    vim = argc > a + 1 ? argv[a + 1] : "";
  } else {
    big = argv[a + 1];
    vim = argc > a + 2 ? argv[a + 2] : "";
    std::ifstream in(big, std::ios::binary);
    big_lines = std::count(std::istreambuf_iterator<char>(in), {}, '\n');
  }
  const int reps = quick ? 5 : 21;
  std::string home = tmp / "home";
  Results k = RUN(KEL(kel), small, one_line, big, big_lines, reps, home);
  Results v;
  bool with_vim = !vim.empty();
  if (with_vim) v = RUN(VIM(vim), small, one_line, big, big_lines, reps, home);
  std::printf("%dx%d, big file %ld lines%s; medians of %d\n", NCOLS, NROWS, big_lines,
              with_vim ? "; kel, vim, kel/vim" : "; vim not installed: kel alone", reps);
  const Results* pv = with_vim ? &v : nullptr;
  ROW("typed character, echo, 10-line file", k.typed, pv ? &pv->typed : nullptr, true);
  ROW(quick ? "typed character, end of a 1 MB line" : "typed character, end of a 10 MB line", k.typed_long,
      pv ? &pv->typed_long : nullptr, true);
  ROW("Enter (split) in the middle", k.enter_mid, pv ? &pv->enter_mid : nullptr, true);
  ROW("Backspace (join) in the middle", k.join_mid, pv ? &pv->join_mid : nullptr, true);
  ROW("Enter at line 111", k.enter_top, pv ? &pv->enter_top : nullptr, true);
  ROW("Ctrl+End", k.ctrl_end, pv ? &pv->ctrl_end : nullptr, true);
  ROW("Ctrl+Home", k.ctrl_home, pv ? &pv->ctrl_home : nullptr, true);
  ROW("Down at the bottom, one key at a time", k.down_one, pv ? &pv->down_one : nullptr, true);
  ROW(quick ? "400 Down keys at once, until settled" : "2,000 Down keys at once, until settled",
      k.downs, pv ? &pv->downs : nullptr, true);
  std::printf("%-44s %9.0f   ", "bytes per line scrolled by held Down", k.down_bytes_per_line);
  if (pv) std::printf("%9.0f", pv->down_bytes_per_line);
  std::printf("\n");
  std::filesystem::remove_all(tmp);
  if (!k.ok) std::printf("kel ended during the run\n");
  // Bytes, unlike times, do not depend on the machine: a split redrawn instead of scrolled
  // writes every row below it.
  const bool small_split = k.enter_mid.least_bytes <= 600;
  if (!small_split) std::printf("a split in the middle wrote %.0f bytes, more than 600\n", k.enter_mid.least_bytes);
  return k.ok && (!quick || small_split) ? 0 : 1;
}
