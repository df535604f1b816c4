// The editor on a pseudo-terminal under a burst of typed input (no bracketed paste) that comes
// far faster than it is handled: a terminate signal sent meanwhile ends it within a second with
// the terminal given back, and the input it has not taken waits in the kernel, not in its
// memory.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Ended {
  bool ended = false;
  int status = 0;
  double seconds = 0;  // from the signal to the end
  long max_rss_kb = 0;
  std::string output;  // what it wrote to the terminal
  size_t written = 0;  // bytes of the burst the terminal took
};

class BurstPty : public ::testing::Test {
 protected:
  void SetUp() override {
    program = std::string(KEL_BINARY_DIR) + "/kel/kel";
    if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";
    dir = fs::temp_directory_path() / ("kel_burst_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::permissions(dir / "home", fs::perms::owner_all, fs::perm_options::replace);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts the editor, offers it `bytes` of typed text, sends SIGTERM after `signal_after_ms`
  // and waits up to 10 seconds for it to end.
  Ended RUN(size_t bytes, int signal_after_ms) {
    Ended r;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return r;
    if (pid == 0) {
      ::setenv("KEL_HOME", (dir / "home").c_str(), 1);
      ::setenv("TERM", "xterm-256color", 1);
      if (::chdir(dir.c_str()) != 0) ::_exit(120);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string burst(bytes, 'x');
    for (size_t i = 63; i < burst.size(); i += 64) burst[i] = '\r';
    std::atomic<bool> stop{false};
    std::atomic<size_t> written{0};
    // The terminal's side: offers the burst, reads what the editor draws.
    std::thread term([&] {
      char buf[65536];
      while (!stop) {
        pollfd p{master, static_cast<short>(POLLIN | (written < burst.size() ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        if (p.revents & POLLIN) {
          const ssize_t n = ::read(master, buf, sizeof buf);
          if (n > 0) r.output.append(buf, static_cast<size_t>(n));
          else if (n == 0 || errno != EAGAIN) break;
        }
        if ((p.revents & POLLOUT) && written < burst.size()) {
          const ssize_t n = ::write(master, burst.data() + written, std::min<size_t>(burst.size() - written, 4096));
          if (n > 0) written += static_cast<size_t>(n);
        }
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(signal_after_ms));
    ::kill(pid, SIGTERM);
    const auto t0 = Clock::now();
    rusage ru{};
    while (std::chrono::duration<double>(Clock::now() - t0).count() < 10) {
      if (::wait4(pid, &r.status, WNOHANG, &ru) == pid) {
        r.ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!r.ended) {
      ::kill(pid, SIGKILL);
      ::wait4(pid, &r.status, 0, &ru);
    }
    r.max_rss_kb = ru.ru_maxrss;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the last of its output
    stop = true;
    term.join();
    r.written = written;
    termios t{};
    if (::tcgetattr(master, &t) == 0) modes_restored = (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
    ::close(master);
    return r;
  }

  std::string program;
  fs::path dir;
  bool modes_restored = false;
};

// The sanitizers' shadow memory and quarantine come on top of the program's own.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kRestingLimitKb = 256 * 1024;
#else
constexpr long kRestingLimitKb = 160 * 1024;
#endif

TEST_F(BurstPty, TerminateDuringABurstEndsWithinASecondAndGivesTheTerminalBack) {
  // Cases: the size of the burst and how long it has been coming when the signal is sent.
  struct Case {
    size_t bytes;
    int after_ms;
  } cases[] = {{size_t{1} << 20, 600}, {size_t{8} << 20, 1500}};
  for (const Case& c : cases) {
    const Ended e = RUN(c.bytes, c.after_ms);
    ASSERT_TRUE(e.ended) << c.bytes << ": still running 10 s after SIGTERM";
    EXPECT_LT(e.seconds, 1.0) << c.bytes;
    EXPECT_TRUE(WIFEXITED(e.status) && WEXITSTATUS(e.status) == 0) << c.bytes << ": status " << e.status;
    EXPECT_TRUE(modes_restored) << c.bytes;
    EXPECT_NE(e.output.rfind("\x1b[?1049l"), std::string::npos) << c.bytes << ": the screen was not given back";
    EXPECT_GT(e.written, size_t{4096}) << c.bytes << ": the burst never got going";
    // What it has not taken in waits in the kernel: the editor stays near its size at rest
    // (a few MB, more under the sanitizers) instead of growing with the burst.
    EXPECT_LT(e.max_rss_kb, kRestingLimitKb) << c.bytes << ": " << e.written << " bytes offered";
  }
}

}  // namespace
