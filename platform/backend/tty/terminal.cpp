#include "platform/backend/tty/terminal.h"

#include "platform/backend/backend.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform::tty {

namespace {

// What the signal handlers need, kept where they can reach it without allocating: the one
// terminal we own, the bytes that give it back and take it again, the real stderr.
struct Owned {
  int in_fd = -1, out_fd = -1, pipe_w = -1;
  bool has_termios = false;
  termios saved{}, raw{};
  char enter[512] = {};
  size_t enter_len = 0;
  char leave[512] = {};
  size_t leave_len = 0;
  int real_stderr = -1;  // while stderr goes to hold_file
  int hold_file = -1;
  volatile sig_atomic_t on = 0;
};
Owned g_owned;

constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS};
constexpr int kEnding[] = {SIGHUP, SIGTERM, SIGINT};
constexpr int kOthers[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction g_old[NSIG];
bool g_installed[NSIG];

void write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

volatile sig_atomic_t g_signal_came = 0;

void note(SignalNote n) {
  g_signal_came = 1;
  const char c = static_cast<char>(n);
  if (g_owned.pipe_w >= 0) (void)!::write(g_owned.pipe_w, &c, 1);
}

// Sends stderr back to the terminal, with what was written to it meanwhile.
void release_stderr() {
  if (g_owned.real_stderr < 0) return;
  ::dup2(g_owned.real_stderr, STDERR_FILENO);
  ::close(g_owned.real_stderr);
  g_owned.real_stderr = -1;
  char buf[4096];
  ::lseek(g_owned.hold_file, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(g_owned.hold_file, buf, sizeof buf)) > 0;)
    write_all(STDERR_FILENO, buf, static_cast<size_t>(n));
  ::close(g_owned.hold_file);
  g_owned.hold_file = -1;
}

// Async-signal-safe: gives the terminal back as it was.
void give_back() {
  if (!g_owned.on) return;
  g_owned.on = 0;
  write_all(g_owned.out_fd, g_owned.leave, g_owned.leave_len);
  if (g_owned.has_termios) ::tcsetattr(g_owned.in_fd, TCSADRAIN, &g_owned.saved);
  release_stderr();
}

// Async-signal-safe: takes the terminal again after a stop.
void take_again() {
  if (g_owned.on) return;
  if (g_owned.has_termios) ::tcsetattr(g_owned.in_fd, TCSANOW, &g_owned.raw);
  write_all(g_owned.out_fd, g_owned.enter, g_owned.enter_len);
  g_owned.on = 1;
}

void on_fatal(int sig, siginfo_t* info, void* context) {
  give_back();
  // Hand the signal on: to the handler that was there before us (a sanitizer's), or to the
  // default action, which happens as soon as this handler returns.
  const struct sigaction old = g_old[sig];
  ::sigaction(sig, &old, nullptr);
  if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction) {
    old.sa_sigaction(sig, info, context);
  } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
    old.sa_handler(sig);
  } else {
    ::raise(sig);
  }
}

void on_other(int sig) {
  const int saved_errno = errno;
  switch (sig) {
    case SIGWINCH: note(SignalNote::Resize); break;
    case SIGTSTP:
      if (g_owned.on) {
        give_back();
        ::raise(SIGSTOP);
        take_again();
        note(SignalNote::Continued);
      }
      break;
    case SIGCONT:
      // Stopped by SIGSTOP, which we never see: the shell may have changed the modes.
      if (g_owned.on && g_owned.has_termios) ::tcsetattr(g_owned.in_fd, TCSANOW, &g_owned.raw);
      note(SignalNote::Continued);
      break;
    default: note(SignalNote::Hangup); break;
  }
  errno = saved_errno;
}

void install(int sig, bool fatal) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  if (fatal) {
    sa.sa_sigaction = on_fatal;
    sa.sa_flags = SA_SIGINFO;
  } else {
    sa.sa_handler = on_other;
    sa.sa_flags = SA_RESTART;
  }
  struct sigaction old {};
  ::sigaction(sig, &sa, &old);
  if (!g_installed[sig]) g_old[sig] = old;
  g_installed[sig] = true;
  if (fatal && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) {
    ::sigaction(sig, &old, nullptr);  // ignored before us: leave it so
    g_installed[sig] = false;
  }
}

void uninstall() {
  for (int sig = 1; sig < NSIG; ++sig)
    if (g_installed[sig]) {
      ::sigaction(sig, &g_old[sig], nullptr);
      g_installed[sig] = false;
    }
}

void at_exit() {
  give_back();
  uninstall();
}

size_t copy_into(char* dst, size_t cap, const std::string& s) {
  const size_t n = s.size() < cap ? s.size() : cap;
  std::memcpy(dst, s.data(), n);
  return n;
}

// Holds stderr in a file while we own its terminal, so that a stray message does not scribble
// over the screen; it comes out when the terminal is given back.
void hold_stderr(int out_fd) {
  struct stat err {}, out {};
  if (!::isatty(STDERR_FILENO) || ::fstat(STDERR_FILENO, &err) != 0 || ::fstat(out_fd, &out) != 0 ||
      err.st_rdev != out.st_rdev)
    return;
  const int file = ::memfd_create("kel-stderr", MFD_CLOEXEC);
  if (file < 0) return;
  const int real = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (real < 0) {
    ::close(file);
    return;
  }
  g_owned.hold_file = file;
  g_owned.real_stderr = real;
  ::dup2(file, STDERR_FILENO);
}

}  // namespace

std::string Terminal::enter_sequence(const Caps& caps) {
  // The alternate screen first: kitty keeps a keyboard mode stack per screen.
  std::string s = "\x1b[?1049h\x1b[22;0t\x1b[?7l\x1b[?25l";
  if (caps.keypad) s += "\x1b=";
  if (caps.bracketed_paste) s += "\x1b[?2004h";
  if (caps.mouse) s += "\x1b[?1002h\x1b[?1006h";
  if (caps.kitty_keys) s += "\x1b[>1u";
  if (caps.modify_other_keys) s += "\x1b[>4;2m";
  return s;
}

std::string Terminal::leave_sequence(const Caps& caps) {
  std::string s = "\x1b[?2026l";  // in case we stopped inside a frame
  if (caps.modify_other_keys) s += "\x1b[>4m";
  if (caps.kitty_keys) s += "\x1b[<u";
  if (caps.mouse) s += "\x1b[?1006l\x1b[?1002l";
  if (caps.bracketed_paste) s += "\x1b[?2004l";
  if (caps.keypad) s += "\x1b>";
  s += "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h\x1b[?1049l\x1b[23;0t";
  return s;
}

Terminal::Terminal(int in_fd, int out_fd, const Caps& caps) : in_fd_(in_fd), out_fd_(out_fd) {
  give_back();  // a previous owner, if any, lets go first
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
  g_owned.in_fd = in_fd;
  g_owned.out_fd = out_fd;
  g_owned.pipe_w = pipe_[1];
  g_owned.enter_len = copy_into(g_owned.enter, sizeof g_owned.enter, enter_sequence(caps));
  g_owned.leave_len = copy_into(g_owned.leave, sizeof g_owned.leave, leave_sequence(caps));
  g_owned.has_termios = ::tcgetattr(in_fd, &g_owned.saved) == 0;
  if (g_owned.has_termios) {
    termios& raw = g_owned.raw;
    raw = g_owned.saved;
    // Every key reaches us: no signals from Ctrl+C or Ctrl+Z, no flow control on Ctrl+S.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
  }
  static bool registered = false;
  if (!registered) {
    std::atexit(at_exit);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(at_exit);
#endif
    registered = true;
  }
  for (int sig : kFatal) install(sig, true);
  for (int sig : kEnding) install(sig, false);
  for (int sig : kOthers) install(sig, false);
  hold_stderr(out_fd);
  take_again();
}

Terminal::~Terminal() {
  restore();
  for (int fd : pipe_)
    if (fd >= 0) ::close(fd);
}

void Terminal::restore() {
  if (g_owned.out_fd != out_fd_ || g_owned.in_fd != in_fd_) return;  // replaced meanwhile
  give_back();
  uninstall();
  g_owned.pipe_w = -1;
  g_owned.in_fd = g_owned.out_fd = -1;
}

void Terminal::lend() {
  if (g_owned.out_fd == out_fd_) give_back();
}

void Terminal::take_back() {
  if (g_owned.out_fd != out_fd_) return;
  hold_stderr(out_fd_);
  take_again();
}

bool Terminal::signal_came() {
  if (!g_signal_came) return false;
  g_signal_came = 0;
  return true;
}

bool Terminal::size(int& width, int& height) const {
  winsize ws {};
  if (::ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  width = platform::clamp_screen_side(ws.ws_col);
  height = platform::clamp_screen_side(ws.ws_row);
  return true;
}

}  // namespace platform::tty
