// The input decoder: bytes from the terminal in, input events out. Pure: no I/O, no clock. What
// a read leaves unfinished stays buffered for the next; the caller says when the Esc delay has
// passed with nothing more (`idle`), and a lone Esc is then a key of its own.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"

namespace platform::tty {

struct Sequence;

class Decoder {
 public:
  // A paste is kept up to this size; the rest of it is read and dropped.
  static constexpr size_t kPasteLimit = size_t{64} << 20;
  // A terminal string (OSC, DCS, APC, PM, SOS) is dropped; past this many bytes without its
  // end it is taken as ended, and what follows is input again.
  static constexpr size_t kStringLimit = size_t{64} << 10;

  explicit Decoder(size_t paste_limit = kPasteLimit) : paste_limit_(paste_limit) {}

  void feed(std::string_view bytes);

  // The next event from what was fed. With `idle`, what is held waiting for more is taken as
  // it stands: ESC alone is Esc, ESC [ alone is Alt+[, an unfinished paste ends. False when
  // nothing (more) can be decoded yet.
  bool next(InputEvent& ev, bool idle = false);

  // Bytes are held that need more to be decoded (or a paste or terminal string is under way).
  bool waiting() const { return paste_ || string_ || pos_ < buf_.size(); }
  bool in_paste() const { return paste_; }
  // Inside a terminal string, whose end (like a paste's) may be slow to come.
  bool in_string() const { return string_; }
  // What the decoder holds: bytes not decoded yet, and the paste taken in so far.
  size_t held() const { return buf_.size() - pos_ + paste_text_.size(); }

 private:
  enum class Step { Event, NeedMore, Skip };
  struct Result {
    Step step;
    size_t used = 0;
  };

  Result item(std::string_view in, bool idle, InputEvent& ev);
  Result escape(std::string_view in, bool idle, InputEvent& ev);
  Result scan(std::string_view in, bool idle, Sequence& seq, size_t& used);
  Result csi(std::string_view in, bool idle, InputEvent& ev);
  Result ss3(std::string_view in, bool idle, InputEvent& ev);
  Result text(std::string_view in, bool idle, InputEvent& ev);
  bool paste_body(bool idle, InputEvent& ev);
  bool string_body(bool idle);
  void end_paste(InputEvent& ev);

  size_t paste_limit_;
  std::string buf_;
  size_t pos_ = 0;  // bytes of buf_ already decoded
  bool skipping_ = false;  // dropping the rest of an overlong sequence
  bool paste_ = false;
  bool string_ = false;  // inside a terminal string, which is dropped
  size_t string_len_ = 0;
  bool paste_cut_ = false;
  std::string paste_text_;
};

}  // namespace platform::tty
