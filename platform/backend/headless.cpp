// The headless backend: scripted input, a virtual clock, the screen kept for reading back.
#include "platform/backend/headless.h"

#include <utf8proc.h>

#include "platform/backend/keys.h"
#include "platform/win.h"

namespace platform {

void reset_window_system();

// Sides are clamped to 1..1000, and the blank screen made here lets rows be read back before the
// first present.
HeadlessBackend::HeadlessBackend(int w, int h) : width_(clamp_screen_side(w)), height_(clamp_screen_side(h)) {
  shown_.resize(width_, height_);
}

// Keeps a full copy, so row_text and screen_text read the last frame shown, whatever is composed
// since.
void HeadlessBackend::present(const Screen& screen, const Cursor& cursor) {
  shown_ = screen;
  cursor_ = cursor;
  ++presents;
}

// Once the answers run out the box is shown, and the script's input has to answer it. Recording is
// left to message_box_answered.
std::optional<int> HeadlessBackend::answer_message_box(std::string_view, std::string_view, unsigned) {
  if (answers.empty()) return std::nullopt;
  int a = answers.front();
  answers.pop_front();
  return a;
}

// Works through the script from its front: input is handed out, a wait moves the clock, a mark
// calls on_screen. A timeout of 0 takes only input that is already at the front and leaves waits
// and marks in place.
bool HeadlessBackend::poll(InputEvent& ev, int timeout_ms, std::string_view waiter) {
  bool waited = false;
  for (;;) {
    if (script_.empty()) {
      // Time that passed is something to look at: timers may be due now.
      if (timeout_ms == 0 || waited) return false;
      // Time passes only as the script says: waiting on an empty script would never end.
      throw InputEnded("the script has ended while " + std::string(waiter));
    }
    Step& front = script_.front();
    if (front.is_mark) {
      // The screen is printed once the input before the mark is done with: when the program
      // waits for more, not while it is still taking in what has come.
      if (timeout_ms == 0) return false;
      script_.pop_front();
      if (on_screen) on_screen();
      continue;
    }
    if (!front.is_wait) {
      // The event is moved out before pop_front destroys the step that front refers to.
      ev = std::move(front.ev);
      script_.pop_front();
      // The size changes when the event is delivered, not when it is queued, so width() and
      // height() agree with the input handled so far.
      if (ev.kind == InputEvent::Kind::Resize) {
        width_ = ev.width;
        height_ = ev.height;
      }
      return true;
    }
    if (timeout_ms == 0) return false;
    // A wait longer than the timeout is used up in parts: 300 ms polled with 100 moves the clock
    // by 100 and leaves 200, then 100, and the third poll removes the step.
    if (timeout_ms > 0 && front.wait > static_cast<uint32_t>(timeout_ms)) {
      clock_ += static_cast<uint32_t>(timeout_ms);
      front.wait -= static_cast<uint32_t>(timeout_ms);
      return false;
    }
    clock_ += front.wait;
    waited = true;
    if (timeout_ms > 0) {
      // The wait is at most timeout_ms here, so this cannot go below 0. A wait of 40 under a
      // timeout of 100 leaves 60 for the steps behind it, and a key there is returned by the same
      // call.
      timeout_ms -= static_cast<int>(front.wait);
      script_.pop_front();
      if (timeout_ms == 0) return false;
    } else {
      script_.pop_front();
    }
  }
}

void HeadlessBackend::key(const std::string& name) {
  KeyEvent k;
  // A wrong name fails while the script is being built, not later inside poll.
  if (!parse_key_name(name, k)) throw std::invalid_argument("not a key name: " + name);
  Step s;
  s.ev.kind = InputEvent::Kind::Key;
  s.ev.key = k;
  script_.push_back(std::move(s));
}

void HeadlessBackend::keys(const std::vector<std::string>& names) {
  for (const auto& n : names) key(n);
}

void HeadlessBackend::type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    utf8proc_int32_t cp = 0;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data() + i),
                              static_cast<utf8proc_ssize_t>(utf8.size() - i), &cp);
    // A byte that is not valid UTF-8 is typed as U+FFFD and skipped alone, so the loop always
    // moves on.
    if (n <= 0) {
      cp = 0xFFFD;
      n = 1;
    }
    i += static_cast<size_t>(n);
    Step s;
    s.ev.kind = InputEvent::Kind::Key;
    // Each of the two characters counts, so "\r\n" types Enter twice.
    if (cp == '\n' || cp == '\r') {
      parse_key_name("Enter", s.ev.key);
    } else if (cp == '\t') {
      parse_key_name("Tab", s.ev.key);
    } else {
      s.ev.key = key_for_char(static_cast<char32_t>(cp));
    }
    script_.push_back(std::move(s));
  }
}

void HeadlessBackend::paste(const std::string& utf8) {
  Step s;
  s.ev.kind = InputEvent::Kind::Paste;
  s.ev.text = utf8;
  script_.push_back(std::move(s));
}

void HeadlessBackend::mouse(MouseAction a, MouseButton b, int x, int y, uint8_t mods) {
  Step s;
  s.ev.kind = InputEvent::Kind::Mouse;
  s.ev.mouse = MouseEvent{a, b, x, y, mods};
  script_.push_back(std::move(s));
}

void HeadlessBackend::click(int x, int y, uint8_t mods) {
  mouse(MouseAction::Press, MouseButton::Left, x, y, mods);
  mouse(MouseAction::Release, MouseButton::Left, x, y, mods);
}

void HeadlessBackend::drag(int x0, int y0, int x1, int y1) {
  mouse(MouseAction::Press, MouseButton::Left, x0, y0);
  int x = x0, y = y0;
  // Both axes step together until each arrives: from (0,0) to (3,1) the moves are (1,1), (2,1),
  // (3,1). Equal ends give a press and a release with no move.
  while (x != x1 || y != y1) {
    x += (x1 > x) - (x1 < x);
    y += (y1 > y) - (y1 < y);
    mouse(MouseAction::Move, MouseButton::Left, x, y);
  }
  mouse(MouseAction::Release, MouseButton::Left, x1, y1);
}

void HeadlessBackend::wait(uint32_t ms) {
  Step s;
  s.is_wait = true;
  s.wait = ms;
  script_.push_back(std::move(s));
}

void HeadlessBackend::screen_mark() {
  Step s;
  s.is_mark = true;
  script_.push_back(std::move(s));
}

void HeadlessBackend::resize(int w, int h) {
  Step s;
  s.ev.kind = InputEvent::Kind::Resize;
  // Clamped here because poll copies the event's size into width_ and height_ unchecked.
  s.ev.width = clamp_screen_side(w);
  s.ev.height = clamp_screen_side(h);
  script_.push_back(std::move(s));
}

void HeadlessBackend::hangup() {
  Step s;
  s.ev.kind = InputEvent::Kind::Hangup;
  script_.push_back(std::move(s));
}

// A row outside the screen gives an empty text. The right half of a wide character is skipped, so
// a wide character and two blanks fill four cells but come out as three characters.
std::string HeadlessBackend::row_text(int y) const {
  std::string out;
  if (y < 0 || y >= shown_.height) return out;
  for (int x = 0; x < shown_.width; ++x) {
    const Cell& c = shown_.at(x, y);
    if (c.width == 0) continue;
    auto put = [&](char32_t cp) {
      utf8proc_uint8_t buf[4];
      auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
      out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    };
    put(c.ch ? c.ch : U' ');
    for (char32_t m : c.marks)
      if (m) put(m);
  }
  return out;
}

std::string HeadlessBackend::screen_text() const {
  std::string out;
  for (int y = 0; y < shown_.height; ++y) {
    // The break goes between rows only, so the text does not end with one.
    if (y) out += '\n';
    out += row_text(y);
  }
  return out;
}

HeadlessBackend& use_headless(int w, int h) {
  // The window system is reset before set_backend destroys the backend installed until now.
  reset_window_system();
  auto b = std::make_unique<HeadlessBackend>(w, h);
  // Taken before the move, which passes on ownership but leaves the object where it is; the
  // reference holds until another backend is installed.
  HeadlessBackend& ref = *b;
  set_backend(std::move(b));
  return ref;
}

}  // namespace platform
