// Typed input faster than it is handled: a burst of characters written to the editor's terminal
// at once (no bracketed paste), then the keys that end it. Timed from the first byte to the
// program's end, against vim given the same burst on a terminal of the same size; and the
// largest resident size of the editor under a bigger burst.
//   bench_burst KEL [CHARS=100000] [MEMORY_BYTES=8388608]
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <vector>

#include "bench/timing.h"

namespace {

struct Run {
  double seconds = -1;
  long max_rss_kb = 0;
};

// The burst: lines of 60 characters, each ended by Enter.
std::string burst(size_t chars) {
  std::string s;
  s.reserve(chars);
  for (size_t i = 0; s.size() < chars; ++i) s += (i % 61 == 60) ? '\r' : static_cast<char>('a' + i % 26);
  return s;
}

// The resident size of a running process, in KB.
long rss_kb(pid_t pid) {
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) break;
  std::fclose(f);
  return kb;
}

// Starts argv on a fresh 100x30 terminal, writes `input` (reading what it draws meanwhile) and
// waits for it to end; after limit_s it is killed and the run has no time.
Run run_on_pty(const std::vector<std::string>& argv, const std::string& input, const char* home,
               double limit_s) {
  winsize ws{};
  ws.ws_col = 100;
  ws.ws_row = 30;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return {};
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("KEL_HOME", home, 1);
    setenv("HOME", home, 1);
    std::vector<char*> a;
    for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    execvp(a[0], a.data());
    _exit(127);
  }
  fcntl(master, F_SETFL, O_NONBLOCK);
  char buf[65536];
  usleep(300000);  // let it draw its first screen
  while (read(master, buf, sizeof buf) > 0) {}
  const auto t0 = bench::Clock::now();
  size_t sent = 0;
  int status = 0;
  rusage ru{};
  for (;;) {
    pollfd p{master, static_cast<short>(POLLIN | (sent < input.size() ? POLLOUT : 0)), 0};
    ::poll(&p, 1, 100);
    if (p.revents & POLLIN) {
      if (read(master, buf, sizeof buf) <= 0) {}
    }
    if ((p.revents & POLLOUT) && sent < input.size()) {
      const ssize_t n = write(master, input.data() + sent, std::min<size_t>(input.size() - sent, 4096));
      if (n > 0) sent += static_cast<size_t>(n);
    }
    if (wait4(pid, &status, WNOHANG, &ru) == pid) break;
    if (bench::SECONDS(t0) > limit_s) {
      Run cut;
      cut.max_rss_kb = rss_kb(pid);
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &ru);
      close(master);
      cut.max_rss_kb = std::max(cut.max_rss_kb, ru.ru_maxrss);
      return cut;
    }
  }
  Run r;
  r.seconds = bench::SECONDS(t0);
  r.max_rss_kb = ru.ru_maxrss;
  close(master);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_burst KEL [CHARS] [MEMORY_BYTES]\n");
    return 2;
  }
  const std::string kel = argv[1];
  const size_t chars = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
  const size_t memory_bytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : size_t{8} << 20;
  char home[] = "/tmp/kel-bench-burst-XXXXXX";
  if (!mkdtemp(home)) return 1;

  // Alt+F4 ends the editor; N answers its question about the untitled text.
  const std::string kel_end = "\x1b[1;3S";
  const std::string text = burst(chars);
  const std::vector<std::string> vim = {"vim", "-u", "NONE", "-i", "NONE", "-N", "-n"};
  const Run k = run_on_pty({kel}, text + kel_end + "n", home, 600);
  const Run v = run_on_pty(vim, "i" + text + "\x1b:q!\r", home, 600);
  std::printf("burst of %zu characters: kel %.3f s (%.1f us a character), vim %.3f s, ratio kel/vim %.2f\n",
              chars, k.seconds, k.seconds * 1e6 / static_cast<double>(chars), v.seconds,
              v.seconds > 0 ? k.seconds / v.seconds : 0.0);

  // A run cut off after two minutes shows a time of -1 s and its size by then.
  const Run m = run_on_pty({kel}, burst(memory_bytes) + kel_end + "n", home, 120);
  const Run vm = run_on_pty(vim, "i" + burst(memory_bytes) + "\x1b:q!\r", home, 120);
  std::printf("burst of %zu bytes: kel %.1f s, largest resident size %ld KB; vim %.1f s, %ld KB; size ratio %.2f\n",
              memory_bytes, m.seconds, m.max_rss_kb, vm.seconds, vm.max_rss_kb,
              vm.max_rss_kb > 0 ? static_cast<double>(m.max_rss_kb) / static_cast<double>(vm.max_rss_kb) : 0.0);
  std::string rm = std::string("rm -rf ") + home;
  return std::system(rm.c_str()) == 0 ? 0 : 1;
}
