// The headless backend: a screen of a chosen size, input from a script, a virtual clock.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

// What a wait on a script with nothing left throws: a test that forgot an answer fails with the
// name of the window that waited.
using ScriptExhausted = InputEnded;

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(int w = 80, int h = 25);

  int width() const override { return width_; }
  int height() const override { return height_; }
  void present(const Screen& screen, const Cursor& cursor) override;
  bool poll(InputEvent& ev, int timeout_ms, std::string_view waiter) override;
  uint32_t now_ms() override { return clock_; }
  void beep() override { ++beeps; }
  void set_title(std::string_view t) override { title = std::string(t); }
  void offer_clipboard(std::string_view t) override { offered_clipboard = std::string(t); }
  int key_release_delay_ms() const override { return 0; }
  bool script_pending() const override { return !script_.empty(); }
  // Takes the next of answers(), and records every box in message_boxes.
  std::optional<int> answer_message_box(std::string_view caption, std::string_view text,
                                        unsigned type) override;
  void message_box_answered(const MessageBoxRecord& box) override { message_boxes.push_back(box); }
  void message_not_shown(const MessageBoxRecord& box) override { not_shown.push_back(box); }
  bool input_waiting() override { return !script_.empty() && !script_.front().is_wait && !script_.front().is_mark; }

  // The script. Keys are named as the editor's key table names them ("Ctrl+Shift+Left",
  // "Gray +", "F10", "Alt+X", "Enter"); a plain character names itself ("a", "*").
  void key(const std::string& name);
  void keys(const std::vector<std::string>& names);
  void type(const std::string& utf8);  // each character as a key press
  void paste(const std::string& utf8);
  void mouse(MouseAction a, MouseButton b, int x, int y, uint8_t mods = 0);
  void click(int x, int y, uint8_t mods = 0);  // press and release of the left button
  void drag(int x0, int y0, int x1, int y1);  // press, moves cell by cell, release
  void wait(uint32_t ms);                      // the clock moves on by ms when reached
  void spend(uint32_t ms) { clock_ += ms; }    // time the program takes, now
  void resize(int w, int h);
  void hangup();
  // A signal to end, out of the script's order: it comes before the input still queued.
  void signal_ending() { ending_signal_ = true; }
  bool ending_requested() override {
    const bool e = ending_signal_;
    ending_signal_ = false;
    return e;
  }
  // When the script reaches this point, on_screen is called (kel --headless prints the screen).
  void screen_mark();
  std::function<void()> on_screen;
  // Answers for the next message boxes, in order (IDOK, IDYES, …).
  void answer(int id) { answers.push_back(id); }
  bool script_empty() const { return script_.empty(); }
  size_t pending() const { return script_.size(); }

  // Reading back. A wide character is written once, as a terminal shows it; trailing blanks
  // stay, so every row has the screen's width in cells.
  std::string row_text(int y) const;
  std::string screen_text() const;  // rows joined by '\n'
  const Cell& cell(int x, int y) const { return shown_.at(x, y); }
  const Cursor& cursor() const { return cursor_; }
  int presents = 0;

  // Observations of the program.
  int beeps = 0;
  std::string title;
  std::string offered_clipboard;
  std::deque<int> answers;
  std::vector<MessageBoxRecord> message_boxes;
  std::vector<MessageBoxRecord> not_shown;  // boxes nobody could see

 private:
  struct Step {
    InputEvent ev;
    uint32_t wait = 0;  // a wait step when ev is unused
    bool is_wait = false;
    bool is_mark = false;
  };
  std::deque<Step> script_;
  int width_, height_;
  uint32_t clock_ = 0;
  Screen shown_;
  Cursor cursor_;
  bool ending_signal_ = false;
};

// Parses a key name into a key event; false for a name that is not a key.
bool parse_key_name(const std::string& name, KeyEvent& out);

// Installs a fresh headless backend and returns it (the window system keeps ownership).
HeadlessBackend& use_headless(int w = 80, int h = 25);

}  // namespace platform
