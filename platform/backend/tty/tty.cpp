#include "platform/backend/tty/tty.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/backend/tty/attached.h"
#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/input.h"
#include "platform/backend/tty/osc.h"
#include "platform/backend/tty/output.h"
#include "platform/backend/tty/terminal.h"
#include "platform/consts.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point g_start = Clock::now();  // the program's start, near enough

uint32_t ms_since_start() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - g_start).count());
}

// A paste that stops arriving this long before its end mark is taken as it stands.
constexpr uint32_t kPasteStall = 5000;

class TtyBackend final : public Backend {
 public:
  TtyBackend(int in_fd, int out_fd, const tty::Caps& caps)
      : in_fd_(in_fd), out_fd_(out_fd), caps_(caps), terminal_(in_fd, out_fd, caps),
        writer_(caps.colors, caps.margins) {
    if (!terminal_.size(width_, height_)) width_ = 80, height_ = 24;
  }
  ~TtyBackend() override {
    write_out("\x1b]2;\x1b\\");  // the title stack, where there is none, keeps our title
    terminal_.restore();
  }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void present(const Screen& screen, const Cursor& cursor) override;
  bool poll(InputEvent& ev, int timeout_ms, std::string_view waiter) override;
  // A sequence cut short stays for poll() to finish.
  bool poll_ready(InputEvent& ev) override { return decoder_.next(ev, false); }
  uint32_t now_ms() override { return ms_since_start(); }
  void beep() override { write_out("\a"); }
  void set_title(std::string_view title) override { write_out(tty::title_sequence(title)); }
  void offer_clipboard(std::string_view text) override {
    if (caps_.clipboard) write_out(tty::clipboard_sequence(text));
  }
  void invalidate() override { writer_.invalidate(); }
  bool has_desktop() const override { return true; }
  int run_attached(const std::vector<std::string>& argv, const std::string& dir) override {
    terminal_.lend();
    const int status = tty::run_in_foreground(in_fd_, out_fd_, argv, dir);
    terminal_.take_back();
    writer_.invalidate();
    resized_ = true;  // the terminal may have changed size meanwhile
    return status;
  }
  bool input_waiting() override;
  bool ending_requested() override;
  // To standard error, which the terminal holds back until it is the shell's again.
  void message_not_shown(const MessageBoxRecord& box) override;

 private:
  void write_out(std::string_view bytes);
  void read_signals();
  void read_input();

  int in_fd_, out_fd_;
  tty::Caps caps_;
  tty::Terminal terminal_;
  tty::OutputWriter writer_;
  tty::Decoder decoder_;
  int width_ = 80, height_ = 24;
  bool resized_ = false;
  bool ending_ = false;  // hang-up or terminate came: the program should end
  bool gone_ = false;    // the terminal answers no more
  bool gone_told_ = false;
  uint32_t last_byte_ms_ = 0;
  Screen fitted_;
};

// "Caption: text", a line of the text to a line, each made harmless to the terminal; a
// question with the answer it was given.
void TtyBackend::message_not_shown(const MessageBoxRecord& box) {
  static const char* const kAnswers[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  std::string out = tty::printable_text(box.caption, 200) + ":";
  for (size_t at = 0; at <= box.text.size();) {
    size_t nl = box.text.find('\n', at);
    if (nl == std::string::npos) nl = box.text.size();
    out += (at ? "\n  " : " ") + tty::printable_text(std::string_view(box.text).substr(at, nl - at), 4000);
    at = nl + 1;
  }
  if ((box.type & MB_TYPEMASK) != MB_OK && box.answer > 0 && box.answer < 8)
    out += std::string(" (answered ") + kAnswers[box.answer] + ")";
  out += "\n";
  for (std::string_view rest = out; !rest.empty();) {
    const ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

void TtyBackend::write_out(std::string_view bytes) {
  while (!bytes.empty() && !gone_) {
    const ssize_t n = ::write(out_fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{out_fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      gone_ = true;
    }
  }
}

void TtyBackend::present(const Screen& screen, const Cursor& cursor) {
  const Screen* show = &screen;
  if (screen.width != width_ || screen.height != height_) {
    // The window system has not caught up with a resize yet: show what fits.
    fitted_.resize(width_, height_);
    for (int y = 0; y < std::min(height_, screen.height); ++y)
      for (int x = 0; x < std::min(width_, screen.width); ++x) fitted_.at(x, y) = screen.at(x, y);
    show = &fitted_;
  }
  write_out(writer_.frame(*show, cursor));
}

void TtyBackend::read_signals() {
  char notes[64];
  for (ssize_t n; (n = ::read(terminal_.signal_fd(), notes, sizeof notes)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      switch (static_cast<tty::SignalNote>(notes[i])) {
        case tty::SignalNote::Hangup: ending_ = true; break;
        case tty::SignalNote::Continued: writer_.invalidate(); [[fallthrough]];
        case tty::SignalNote::Resize: resized_ = true; break;
      }
    }
  }
}

bool TtyBackend::input_waiting() {
  if (decoder_.waiting()) return true;
  if (gone_) return false;
  pollfd p{in_fd_, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

bool TtyBackend::ending_requested() {
  if (tty::Terminal::signal_came()) read_signals();
  if (!ending_) return false;
  ending_ = false;
  return true;
}

void TtyBackend::read_input() {
  char buf[65536];
  const ssize_t n = ::read(in_fd_, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<size_t>(n)));
    last_byte_ms_ = now_ms();
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    gone_ = true;
  }
}

bool TtyBackend::poll(InputEvent& ev, int timeout_ms, std::string_view) {
  const uint32_t start = now_ms();
  for (;;) {
    if (tty::Terminal::signal_came()) read_signals();
    if (resized_) {
      resized_ = false;
      int w, h;
      if (terminal_.size(w, h) && (w != width_ || h != height_)) {
        width_ = w, height_ = h;
        writer_.invalidate();
      }
      ev = InputEvent{};
      ev.kind = InputEvent::Kind::Resize;
      ev.width = width_;
      ev.height = height_;
      return true;
    }
    if (ending_) {
      // A signal goes before the input still held; the terminal's end comes after it. Told
      // once for each signal, once for the terminal going: the program ends in its own time.
      ending_ = false;
      ev = InputEvent{};
      ev.kind = InputEvent::Kind::Hangup;
      return true;
    }
    const uint32_t now = now_ms();
    const uint32_t delay = decoder_.in_paste() || decoder_.in_string() ? kPasteStall : static_cast<uint32_t>(caps_.esc_delay_ms);
    const bool idle = decoder_.waiting() && now - last_byte_ms_ >= delay;
    if (decoder_.next(ev, idle)) return true;
    if (gone_ && !gone_told_) {
      gone_told_ = true;
      ev = InputEvent{};
      ev.kind = InputEvent::Kind::Hangup;
      return true;
    }
    const uint32_t spent = now - start;
    const bool expired = timeout_ms >= 0 && spent >= static_cast<uint32_t>(timeout_ms);
    int wait = expired ? 0 : timeout_ms < 0 ? -1 : timeout_ms - static_cast<int>(spent);
    if (decoder_.waiting() && !expired) {
      const uint32_t due = last_byte_ms_ + delay;
      const int left = due > now ? static_cast<int>(due - now) : 0;
      wait = wait < 0 ? left : std::min(wait, left);
    }
    // More is read only once the decoder has nothing left to give: what is read ahead stays
    // within one read, and the rest waits in the kernel.
    pollfd fds[2] = {{gone_ ? -1 : in_fd_, POLLIN, 0}, {terminal_.signal_fd(), POLLIN, 0}};
    const int r = ::poll(fds, 2, wait);
    if (r < 0 && errno != EINTR) gone_ = true;
    if (r == 0 && expired) return false;
    if (r <= 0) continue;
    if (fds[1].revents & POLLIN) read_signals();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_input();
  }
}

}  // namespace

std::unique_ptr<Backend> make_tty_backend(int in_fd, int out_fd, const tty::Caps& caps) {
  return std::make_unique<TtyBackend>(in_fd, out_fd, caps);
}

std::unique_ptr<Backend> make_tty_backend() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
  const char* term = std::getenv("TERM");
  // Only xterm itself is known to keep left and right margins (others may take their setting
  // for saving the cursor); a multiplexer inside it is not xterm.
  const bool xterm = std::getenv("XTERM_VERSION") && !std::getenv("TMUX") && !std::getenv("STY") &&
                     term && std::string_view(term).starts_with("xterm");
  const char* opts = std::getenv("KEL_TTY");
  const std::string with = std::string(xterm ? "margins," : "") + (opts ? opts : "");
  return make_tty_backend(STDIN_FILENO, STDOUT_FILENO,
                          tty::Caps::from_environment(std::getenv("COLORTERM"), term, with.c_str()));
}

}  // namespace platform
