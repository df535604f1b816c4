// What a backend does for the window system: show a grid of cells and the cursor, deliver
// input, tell the time. The window system composes; the backend only shows and listens.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One cell of the screen. A wide character takes two cells: the first holds it with width 2,
// the second has width 0 and nothing of its own. Combining marks join the base character.
struct Cell {
  char32_t ch = U' ';
  char32_t marks[2] = {0, 0};  // combining marks drawn with ch (0 = none)
  uint8_t width = 1;           // 1, 2 (a wide character), 0 (right half of a wide one)
  uint8_t attrs = 0;           // ATTR_BOLD, ATTR_UNDERLINE, ATTR_REVERSE of window.h
  uint32_t fg = 0x000000;      // 0x00RRGGBB
  uint32_t bg = 0xFFFFFF;
  bool operator==(const Cell&) const = default;
};

// The largest screen side in cells: a terminal that reports more is taken at this size.
constexpr int kMaxScreenSide = 1000;
inline int clamp_screen_side(int v) { return v < 1 ? 1 : v > kMaxScreenSide ? kMaxScreenSide : v; }

// A rectangle of the screen (a window's client area) whose content may move up or down as a
// whole between frames; the terminal writer may then move it by scrolling instead of redrawing.
struct ScrollArea {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

struct Screen {
  int width = 0, height = 0;
  std::vector<Cell> cells;  // row-major
  std::vector<ScrollArea> areas;  // in the order the windows were drawn, the topmost last
  // The rows that may differ from what they held when the marks were last cleared: a write
  // through at() marks its row, set() only when the cell changes, resize every row. The window
  // system composes only marked rows of its windows, and hands the screen's marks to the
  // backend, which need not look at the other rows.
  std::vector<uint8_t> touched;
  // When the cells cannot be had (std::bad_alloc), the screen stays as it was.
  void resize(int w, int h) {
    std::vector<Cell> fresh(static_cast<size_t>(w) * static_cast<size_t>(h), Cell{});
    std::vector<uint8_t> marks(static_cast<size_t>(h), 1);
    cells.swap(fresh);
    touched.swap(marks);
    width = w;
    height = h;
  }
  Cell& at(int x, int y) {
    if (static_cast<size_t>(y) < touched.size()) touched[static_cast<size_t>(y)] = 1;
    return cells[static_cast<size_t>(y) * width + x];
  }
  const Cell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
  // Reading without marking, for a writer that compares before it writes.
  const Cell& peek(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
  void set(int x, int y, const Cell& c) {
    Cell& d = cells[static_cast<size_t>(y) * width + x];
    if (d == c) return;
    d = c;
    if (static_cast<size_t>(y) < touched.size()) touched[static_cast<size_t>(y)] = 1;
  }
  // For a writer that changed cells of row y through cells itself.
  void mark(int y) {
    if (static_cast<size_t>(y) < touched.size()) touched[static_cast<size_t>(y)] = 1;
  }
  // Rows without marks (a screen made by hand) count as touched.
  bool row_touched(int y) const {
    return static_cast<size_t>(y) >= touched.size() || touched[static_cast<size_t>(y)] != 0;
  }
  void untouch() { std::fill(touched.begin(), touched.end(), uint8_t{0}); }
};

enum class CursorShape : uint8_t { Block, Underline, Bar };

struct Cursor {
  bool visible = false;
  int x = 0, y = 0;
  CursorShape shape = CursorShape::Block;
  bool blink = true;
};

// Modifier bits of key and mouse events.
enum : uint8_t { MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4 };

struct KeyEvent {
  unsigned vk = 0;       // virtual key code (VK_* of consts.h; 'A'..'Z', '0'..'9' as themselves)
  uint8_t mods = 0;      // MOD_* bits
  char32_t ch = 0;       // the character the key types, 0 when none
  bool release = false;  // a key release, for backends that report them
  bool repeat = false;
};

enum class MouseAction : uint8_t { Press, Release, Move, WheelUp, WheelDown };
enum class MouseButton : uint8_t { None, Left, Middle, Right };

struct MouseEvent {
  MouseAction action = MouseAction::Move;
  MouseButton button = MouseButton::None;
  int x = 0, y = 0;  // screen cell
  uint8_t mods = 0;
};

struct InputEvent {
  enum class Kind : uint8_t { Key, Mouse, Paste, Resize, Hangup } kind = Kind::Key;
  KeyEvent key;
  MouseEvent mouse;
  std::string text;  // Paste: the pasted UTF-8 text
  int width = 0, height = 0;  // Resize
};

// Thrown by a wait for input when none can ever come (a script that has ended): the loop that
// waits fails with the name of who waited, instead of hanging.
struct InputEnded : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct MessageBoxRecord {
  std::string caption, text;
  unsigned type = 0;  // MB_* flags: buttons, icon, default button
  int answer = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Shows the composed screen and the cursor. The backend may keep what it showed last and
  // send only the difference.
  virtual void present(const Screen& screen, const Cursor& cursor) = 0;
  // Waits for the next input event up to timeout_ms (0: do not wait; -1: wait without limit).
  // Returns false when nothing came in time; throws InputEnded when nothing can come any more.
  // `waiter` names who waits, for error reports.
  virtual bool poll(InputEvent& ev, int timeout_ms, std::string_view waiter) = 0;
  // The next event of what has come already, without asking the system for more: after an
  // event, those that came with it (a terminal's read gives many at once).
  virtual bool poll_ready(InputEvent& ev) { return poll(ev, 0, ""); }
  // Milliseconds since the program started (a virtual clock in the headless backend).
  virtual uint32_t now_ms() = 0;
  virtual void beep() = 0;
  virtual void set_title(std::string_view title) = 0;
  // The backend reports key releases itself; otherwise the window system makes them up.
  virtual bool reports_key_release() const { return false; }
  // Offers text to the desktop's clipboard where the backend can (a terminal's OSC 52).
  virtual void offer_clipboard(std::string_view) {}
  // Asks for a full redraw at the next present (after the screen may have been disturbed).
  virtual void invalidate() {}
  // How long after a key press its release is made up when the backend reports none: long
  // enough for the terminal's auto-repeat to continue a held key (0: at once).
  virtual int key_release_delay_ms() const { return 100; }
  // Scripted input is still waiting (headless); a terminal never knows.
  virtual bool script_pending() const { return false; }
  // The program runs on the user's desktop, whose clipboard it may read (not so in a test).
  virtual bool has_desktop() const { return false; }
  // A message box is about to be shown: the backend may answer it itself (a script's answer);
  // std::nullopt lets it be shown.
  virtual std::optional<int> answer_message_box(std::string_view /*caption*/, std::string_view /*text*/,
                                                unsigned /*type*/) {
    return std::nullopt;
  }
  // A message box was answered: by the user, by the backend, or by default as the session ends.
  virtual void message_box_answered(const MessageBoxRecord&) {}
  // A message box that nobody could see (the session ends, the terminal is gone) and that was
  // answered by default: the backend may keep it for the user elsewhere.
  virtual void message_not_shown(const MessageBoxRecord&) {}
  // Runs a program that needs the terminal: the screen handed back meanwhile, the program in
  // the foreground as its own process group (its keyboard signals are its own), waited for,
  // the screen taken again and redrawn whole at the next present. Gives its status (exit code,
  // or 128 + the signal), -1 when it could not start, -2 when there is no terminal to lend.
  virtual int run_attached(const std::vector<std::string>& argv, const std::string& dir) {
    (void)argv, (void)dir;
    return -2;
  }
  // Input has come that poll() has not handed on yet.
  virtual bool input_waiting() { return false; }
  // A signal asks the program to end (hang-up, terminate, interrupt): true once for each. It
  // is asked between events, so that the request goes before any input still waiting.
  virtual bool ending_requested() { return false; }
};

// The backend in use. The window system starts without one; a program or a test installs one
// before creating windows.
Backend& backend();
void set_backend(std::unique_ptr<Backend> b);
bool has_backend();

}  // namespace platform
