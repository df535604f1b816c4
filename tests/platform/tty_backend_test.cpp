// The terminal backend on a pseudo-terminal: raw mode and its undoing on every way out, keys
// and signals through poll(), frames through present().
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/backend/tty/terminal.h"
#include "platform/backend/tty/tty.h"
#include "tests/platform/tty_describe.h"
#include "tests/platform/tty_emulator.h"

namespace {

using platform::InputEvent;
using platform::tty::Caps;
using platform::tty::Terminal;

struct Pty {
  int master = -1, slave = -1;
  Pty() {
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) ADD_FAILURE() << "no pty";
    fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~Pty() {
    close(master);
    close(slave);
  }
  std::string read_all() const {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    return out;
  }
  void type(std::string_view s) const { ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size())); }
};

// Reachable, so no leak report; volatile, so an optimiser cannot drop the store it never reads.
platform::Backend* volatile g_kept = nullptr;

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

Caps caps() { return Caps::from_environment("truecolor", "xterm-256color", nullptr); }

std::string next_event(platform::Backend& b, int timeout_ms = 2000) {
  InputEvent ev;
  if (!b.poll(ev, timeout_ms, "test")) return "(nothing)";
  return tty_test::describe(ev);
}

TEST(TtyBackend, TakesTheTerminalAndGivesItBack) {
  Pty pty;
  termios before{};
  tcgetattr(pty.slave, &before);
  {
    auto b = platform::make_tty_backend(pty.slave, pty.slave, caps());
    termios raw{};
    tcgetattr(pty.slave, &raw);
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON | ISIG));
    EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
    EXPECT_EQ(b->width(), 80);
    EXPECT_EQ(b->height(), 25);
    const std::string enter = pty.read_all();
    EXPECT_NE(enter.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(enter.find("\x1b[>1u"), std::string::npos);
    EXPECT_NE(enter.find("\x1b[>4;2m"), std::string::npos);
    EXPECT_NE(enter.find("\x1b[?2004h"), std::string::npos);
    EXPECT_NE(enter.find("\x1b[?1006h"), std::string::npos);
  }
  termios after{};
  tcgetattr(pty.slave, &after);
  EXPECT_TRUE(same_modes(before, after));
  const std::string leave = pty.read_all();
  EXPECT_TRUE(leave.ends_with(Terminal::leave_sequence(caps()))) << tty_test::printable_bytes(leave);
}

TEST(TtyBackend, DeliversKeysSignalsAndFrames) {
  Pty pty;
  auto b = platform::make_tty_backend(pty.slave, pty.slave, caps());
  pty.read_all();

  pty.type("a\x1b[1;5A\x1b[<0;5;3M");
  EXPECT_EQ(next_event(*b), "A 'a'");
  EXPECT_EQ(next_event(*b), "Ctrl+Up");
  EXPECT_EQ(next_event(*b), "press left 4,2");
  InputEvent ev;
  EXPECT_FALSE(b->poll(ev, 0, "test"));
  EXPECT_FALSE(b->poll(ev, 20, "test"));

  // What came with an event is handed on without reading more; a sequence cut short waits.
  pty.type("bc\x1b[");
  EXPECT_EQ(next_event(*b), "B 'b'");
  ASSERT_TRUE(b->poll_ready(ev));
  EXPECT_EQ(tty_test::describe(ev), "C 'c'");
  pty.type("Ad");
  EXPECT_FALSE(b->poll_ready(ev)) << "nothing read but what came with the event";
  EXPECT_EQ(next_event(*b), "Up");
  EXPECT_EQ(next_event(*b), "D 'd'");

  pty.type("\x1b");  // alone: a key once the delay has passed
  EXPECT_EQ(next_event(*b), "Esc");
  pty.type("\x1b[200~pasted\r\x1b[201~");
  EXPECT_EQ(next_event(*b), "paste pasted\n");

  winsize ws{};
  ws.ws_col = 100;
  ws.ws_row = 30;
  ioctl(pty.master, TIOCSWINSZ, &ws);
  raise(SIGWINCH);
  EXPECT_EQ(next_event(*b), "resize 100x30");
  EXPECT_EQ(b->width(), 100);

  raise(SIGTERM);  // noted, not fatal: the program ends in its own time
  EXPECT_EQ(next_event(*b), "hangup");
  EXPECT_FALSE(b->poll(ev, 0, "test")) << "told once, not again and again";

  platform::Screen s;
  s.resize(100, 30);
  s.at(3, 1).ch = U'K';
  platform::Cursor c;
  c.visible = true;
  c.x = 4, c.y = 1;
  b->present(s, c);
  b->set_title("kel \x1b" "c");
  b->beep();
  tty_test::Emulator emu(100, 30);
  emu.feed(pty.read_all());
  EXPECT_EQ(emu.cell(3, 1).text, "K");
  int x, y;
  emu.cursor(x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(emu.title, "kel \xe2\x90\x9b" "c");
  EXPECT_EQ(emu.bells, 1);
}

// A signal that comes while typed input is still held goes before it, so that a program busy
// with a burst hears it between two events.
TEST(TtyBackend, ASignalToEndGoesBeforeTheKeysStillHeld) {
  Pty pty;
  auto b = platform::make_tty_backend(pty.slave, pty.slave, caps());
  pty.read_all();
  pty.type(std::string(2000, 'a'));
  EXPECT_EQ(next_event(*b), "A 'a'");
  raise(SIGTERM);
  EXPECT_TRUE(b->ending_requested());
  EXPECT_FALSE(b->ending_requested()) << "once for each signal";
  EXPECT_EQ(next_event(*b), "A 'a'") << "the keys are still there to be dropped or read";
  raise(SIGINT);
  EXPECT_EQ(next_event(*b), "hangup") << "poll() itself tells it before the next key";
  EXPECT_TRUE(b->input_waiting());
}

// A terminal that reports a size no screen can have is taken at the largest one.
TEST(TtyBackend, AHugeSizeIsTakenAtTheLargestScreen) {
  Pty pty;
  winsize ws{};
  ws.ws_col = ws.ws_row = 65535;
  ioctl(pty.master, TIOCSWINSZ, &ws);
  auto b = platform::make_tty_backend(pty.slave, pty.slave, caps());
  EXPECT_EQ(b->width(), platform::kMaxScreenSide);
  EXPECT_EQ(b->height(), platform::kMaxScreenSide);
  ws.ws_col = 65535;
  ws.ws_row = 40;
  ioctl(pty.master, TIOCSWINSZ, &ws);
  raise(SIGWINCH);
  EXPECT_EQ(next_event(*b), "resize 1000x40");
}

TEST(TtyBackend, NoBackendWithoutATerminal) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  const int saved = dup(STDIN_FILENO);
  dup2(p[0], STDIN_FILENO);
  EXPECT_EQ(platform::make_tty_backend(), nullptr);
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(p[0]);
  close(p[1]);
}

// A child takes the terminal and leaves by the given way; the terminal must come back with its
// modes, and what the child wrote to stderr meanwhile must come out after the screen is left.
TEST(TtyBackend, EveryWayOutGivesTheTerminalBack) {
  enum class Way { Abort, Segv, Exit, Term };
  for (Way way : {Way::Abort, Way::Segv, Way::Exit, Way::Term}) {
    Pty pty;
    termios before{};
    tcgetattr(pty.slave, &before);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      dup2(pty.slave, STDERR_FILENO);
      auto b = platform::make_tty_backend(pty.slave, pty.slave, caps());
      fputs("held message\n", stderr);
      fflush(stderr);
      switch (way) {
        case Way::Abort: abort();
        case Way::Segv: raise(SIGSEGV); break;
        case Way::Exit: g_kept = b.release(); exit(3);  // never destroyed: the exit hook restores
        case Way::Term: {
          raise(SIGTERM);
          InputEvent ev;
          if (!b->poll(ev, 2000, "test") || ev.kind != InputEvent::Kind::Hangup) _exit(9);
          b.reset();
          _exit(4);
        }
      }
      _exit(8);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const int way_no = static_cast<int>(way);
    switch (way) {
      case Way::Abort: EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << way_no; break;
      case Way::Segv: EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 8) << way_no; break;
      case Way::Exit: EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << way_no; break;
      case Way::Term: EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << way_no; break;
    }
    termios after{};
    tcgetattr(pty.slave, &after);
    EXPECT_TRUE(same_modes(before, after)) << way_no;
    const std::string out = pty.read_all();
    const size_t leave = out.find(Terminal::leave_sequence(caps()));
    ASSERT_NE(leave, std::string::npos) << way_no << ": " << tty_test::printable_bytes(out);
    EXPECT_NE(out.find("held message", leave), std::string::npos) << way_no;
  }
}

// A message box nobody could see goes to stderr, which the terminal holds until the screen is
// left; its bytes cannot drive the terminal.
TEST(TtyBackend, AnUnshownMessageComesOutAfterTheScreen) {
  Pty pty;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(pty.slave, STDERR_FILENO);
    auto b = platform::make_tty_backend(pty.slave, pty.slave, caps());
    b->message_not_shown({"Varnel Editor", "Unable to save /tmp/\x1b[2Jx\nsecond line", 0, 1});
    b->message_not_shown({"Varnel Editor", "Save changes?", 3 /* yes, no, cancel */, 7 /* no */});
    b.reset();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string out = pty.read_all();
  const size_t leave = out.find(Terminal::leave_sequence(caps()));
  ASSERT_NE(leave, std::string::npos) << tty_test::printable_bytes(out);
  const size_t said = out.find("Varnel Editor: Unable to save /tmp/", leave);
  ASSERT_NE(said, std::string::npos) << tty_test::printable_bytes(out);
  EXPECT_EQ(out.find('\x1b', said), std::string::npos) << tty_test::printable_bytes(out);
  EXPECT_NE(out.find("  second line", said), std::string::npos) << tty_test::printable_bytes(out);
  EXPECT_NE(out.find("Varnel Editor: Save changes? (answered No)", said), std::string::npos)
      << tty_test::printable_bytes(out);
}

}  // namespace
