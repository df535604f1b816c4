// Owning the terminal: raw mode, the alternate screen and the input modes on the way in, and
// the terminal given back as it was on every way out: the destructor, exit(), a fatal signal
// (restore, then the signal's own action), a stop from outside (restore, stop, take it again).
// Hang-up, terminate and interrupt do not end the program here: they are noted on a pipe,
// with resizes, for the backend to deliver.
#pragma once
#include <string>

#include "platform/backend/tty/caps.h"

namespace platform::tty {

// What the signal pipe carries, one byte per signal.
enum class SignalNote : char { Resize = 'W', Hangup = 'H', Continued = 'C' };

class Terminal {
 public:
  // Takes over the terminal on in_fd / out_fd. One Terminal at a time; a new one replaces the
  // previous one's signal handling.
  Terminal(int in_fd, int out_fd, const Caps& caps);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Readable when a signal came; read SignalNote bytes from it.
  int signal_fd() const { return pipe_[0]; }
  // A signal came since the last call: the pipe has notes to read. Costs no system call, so
  // it can be asked between any two events.
  static bool signal_came();
  // The terminal's size in cells, at most kMaxScreenSide each way; false when it does not say.
  bool size(int& width, int& height) const;
  // Gives the terminal back now (the destructor does it too; twice is harmless).
  void restore();
  // Lends the terminal to another program, as it was before us, and takes it again.
  void lend();
  void take_back();

  // The bytes that set the terminal up, and those that undo them, in that order.
  static std::string enter_sequence(const Caps& caps);
  static std::string leave_sequence(const Caps& caps);

 private:
  int in_fd_, out_fd_;
  int pipe_[2] = {-1, -1};
};

}  // namespace platform::tty
