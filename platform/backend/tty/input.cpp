#include "platform/backend/tty/input.h"

#include <algorithm>

#include "platform/backend/keys.h"
#include "platform/backend/tty/code_keys.h"
#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/legacy_keys.h"
#include "platform/backend/tty/mouse.h"
#include "platform/backend/tty/sequence.h"
#include "platform/consts.h"

// What a byte at the start of the input means, tried in this order:
//   inside a paste       everything up to CSI 201~ is the pasted text
//   inside a string      dropped up to ST (ESC \) or BEL; CAN, SUB or another ESC end it too
//   ESC alone            Esc, once the delay has passed; else wait
//   ESC ] P _ ^ X        a terminal string (OSC, DCS, APC, PM, SOS); alone, that key with Alt
//   ESC [                CSI, by its final byte:
//                          < … M/m  SGR mouse          M + 3 bytes  X10 mouse
//                          27;m;c ~ modifyOtherKeys    c;m u        kitty keys
//                          200 ~    paste begins       n ~ ^ @ $    editing and function keys
//                          A…Z a…d  cursor keys, F1-F4, back tab    [ A…E  Linux console F1-F5
//                        anything else (replies, unknown keys) is dropped whole
//   ESC O                SS3: cursor keys, F1-F4, the keypad in application mode
//   ESC ESC [ / ESC ESC O  the sequence's key with Alt (rxvt)
//   ESC <key>            that key with Alt
//   control byte, DEL    Ctrl+letter, Enter, Tab, BkSp …
//   UTF-8                a typed character, with its key on the US layout

namespace platform::tty {

namespace {

constexpr std::string_view kPasteEnd = "\x1b[201~";

KeyEvent with_mods(KeyEvent k, uint8_t mods) {
  k.mods |= mods;
  if (k.mods & MOD_CTRL) k.ch = 0;
  return k;
}

void set_key(InputEvent& ev, const KeyEvent& k) {
  ev = InputEvent{};
  ev.kind = InputEvent::Kind::Key;
  ev.key = k;
}

// Terminals send a pasted line end as CR; the text we hand on has LF.
std::string normalize_line_ends(std::string s) {
  size_t out = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      s[out++] = '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      s[out++] = s[i];
    }
  }
  s.resize(out);
  return s;
}

}  // namespace

void Decoder::feed(std::string_view bytes) {
  if (pos_ > 0) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
  buf_.append(bytes);
}

bool Decoder::next(InputEvent& ev, bool idle) {
  for (;;) {
    if (paste_) {
      if (!paste_body(idle, ev)) return false;
      if (!ev.text.empty()) return true;
      continue;
    }
    if (string_ && !string_body(idle)) return false;
    while (skipping_ && pos_ < buf_.size()) {
      const auto b = static_cast<unsigned char>(buf_[pos_]);
      if (b < 0x20 || b > 0x7E) {
        skipping_ = false;
      } else {
        ++pos_;
        skipping_ = b < 0x40;  // the final byte ends it
      }
    }
    if (pos_ >= buf_.size()) return false;
    const Result r = item(std::string_view(buf_).substr(pos_), idle, ev);
    if (r.step == Step::NeedMore) return false;
    pos_ += r.used;
    if (r.step == Step::Event) return true;
  }
}

Decoder::Result Decoder::item(std::string_view in, bool idle, InputEvent& ev) {
  if (in[0] == '\x1b') return escape(in, idle, ev);
  return text(in, idle, ev);
}

Decoder::Result Decoder::escape(std::string_view in, bool idle, InputEvent& ev) {
  if (in.size() == 1) {
    if (!idle) return {Step::NeedMore};
    set_key(ev, KeyEvent{VK_ESCAPE, 0, 0});
    return {Step::Event, 1};
  }
  if (in[1] == '[') return csi(in, idle, ev);
  if (in[1] == 'O') return ss3(in, idle, ev);
  if (in[1] == ']' || in[1] == 'P' || in[1] == '_' || in[1] == '^' || in[1] == 'X') {
    // A terminal string comes with its body; the key with Alt comes alone.
    if (in.size() == 2 && !idle) return {Step::NeedMore};
    if (in.size() > 2) {
      string_ = true;
      string_len_ = 0;
      return {Step::Skip, 2};
    }
  }
  // ESC before a key: that key with Alt. Before another ESC only when a sequence follows it
  // (rxvt's Alt+arrows); ESC ESC alone is Esc pressed twice.
  const std::string_view rest = in.substr(1);
  if (rest[0] == '\x1b' && (rest.size() < 2 || (rest[1] != '[' && rest[1] != 'O'))) {
    if (rest.size() < 2 && !idle) return {Step::NeedMore};
    set_key(ev, KeyEvent{VK_ESCAPE, 0, 0});
    return {Step::Event, 1};
  }
  const Result r = item(rest, idle, ev);
  if (r.step == Step::NeedMore) return r;
  if (r.step == Step::Skip || ev.kind != InputEvent::Kind::Key) {
    set_key(ev, KeyEvent{VK_ESCAPE, 0, 0});
    return {Step::Event, 1};
  }
  ev.key.mods |= MOD_ALT;  // Alt+x keeps its character
  return {Step::Event, 1 + r.used};
}

// Reads a whole sequence into seq; a Result other than Event says what to do instead.
Decoder::Result Decoder::scan(std::string_view in, bool idle, Sequence& seq, size_t& used) {
  switch (scan_sequence(in, seq, used)) {
    case Scan::Incomplete: return idle ? Result{Step::Skip, in.size()} : Result{Step::NeedMore};
    case Scan::Invalid: return {Step::Skip, used};
    case Scan::TooLong: skipping_ = true; return {Step::Skip, used};
    case Scan::Complete: break;
  }
  return {Step::Event, used};
}

Decoder::Result Decoder::csi(std::string_view in, bool idle, InputEvent& ev) {
  if (in.size() == 2) {
    if (!idle) return {Step::NeedMore};
    set_key(ev, with_mods(key_for_char(U'['), MOD_ALT));
    return {Step::Event, 2};
  }
  if (in[2] == '[') {  // the Linux console's F1-F5
    if (in.size() < 4) return idle ? Result{Step::Skip, in.size()} : Result{Step::NeedMore};
    if (in[3] >= 'A' && in[3] <= 'E') {
      set_key(ev, KeyEvent{static_cast<unsigned>(VK_F1 + (in[3] - 'A')), 0, 0});
      return {Step::Event, 4};
    }
    return {Step::Skip, 3};
  }
  Sequence seq;
  size_t used = 0;
  if (const Result r = scan(in, idle, seq, used); r.step != Step::Event) return r;
  if (seq.intermediate) return {Step::Skip, used};
  if (seq.prefix == '<' && (seq.final == 'M' || seq.final == 'm')) {
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Mouse;
    return {sgr_mouse(seq, ev.mouse) ? Step::Event : Step::Skip, used};
  }
  if (seq.prefix) return {Step::Skip, used};  // replies to queries we did not make
  if (seq.final == 'M' && seq.count == 0) {   // X10 mouse: three raw bytes follow
    if (in.size() < used + 3) return idle ? Result{Step::Skip, in.size()} : Result{Step::NeedMore};
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Mouse;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(in[used + i]); };
    return {x10_mouse(b(0), b(1), b(2), ev.mouse) ? Step::Event : Step::Skip, used + 3};
  }
  KeyEvent k;
  bool known = false;
  switch (seq.final) {
    case '~': {
      const int code = seq.param(0, 0);
      if (code == 200) {
        paste_ = true;
        paste_cut_ = false;
        paste_text_.clear();
        return {Step::Skip, used};
      }
      if (code == 27) {
        known = key_for_code(static_cast<uint32_t>(seq.param(2, 0)),
                             mods_from_param(seq.param(1, 1)), k);
        break;
      }
      known = tilde_key(code, k);
      k = with_mods(k, mods_from_param(seq.param(1, 1)));
      break;
    }
    case '^': known = tilde_key(seq.param(0, 0), k), k = with_mods(k, MOD_CTRL); break;
    case '@': known = tilde_key(seq.param(0, 0), k), k = with_mods(k, MOD_CTRL | MOD_SHIFT); break;
    case '$': known = tilde_key(seq.param(0, 0), k), k = with_mods(k, MOD_SHIFT); break;
    case 'u': {
      const int event = seq.param(1, 1, 1);
      if (event == 3) return {Step::Skip, used};  // a release; we report presses only
      known = key_for_code(static_cast<uint32_t>(seq.param(0, 0)),
                           mods_from_param(seq.param(1, 1), true), k);
      k.repeat = event == 2;
      break;
    }
    default:
      known = csi_letter_key(seq.final, k);
      k = with_mods(k, mods_from_param(seq.param(1, 1)));
      break;
  }
  if (!known) return {Step::Skip, used};
  set_key(ev, k);
  return {Step::Event, used};
}

Decoder::Result Decoder::ss3(std::string_view in, bool idle, InputEvent& ev) {
  if (in.size() == 2) {
    if (!idle) return {Step::NeedMore};
    set_key(ev, with_mods(key_for_char(U'O'), MOD_ALT));
    return {Step::Event, 2};
  }
  Sequence seq;
  size_t used = 0;
  if (const Result r = scan(in, idle, seq, used); r.step != Step::Event) return r;
  KeyEvent k;
  if (!ss3_key(seq.final, k)) return {Step::Skip, used};
  // Some terminals put modifiers into SS3: ESC O 5 A, or ESC O 1;5 A.
  const int mods = seq.count >= 2 ? seq.param(1, 1) : seq.param(0, 1);
  set_key(ev, with_mods(k, mods_from_param(mods)));
  return {Step::Event, used};
}

Decoder::Result Decoder::text(std::string_view in, bool idle, InputEvent& ev) {
  const auto b = static_cast<unsigned char>(in[0]);
  KeyEvent k;
  if (control_key(b, k)) {
    set_key(ev, k);
    return {Step::Event, 1};
  }
  char32_t c;
  size_t len = decode_utf8(in, c);
  if (len == 0) {
    if (!idle) return {Step::NeedMore};
    len = in.size();  // cut short and nothing more came: one invalid character
  }
  set_key(ev, key_for_char(c));
  return {Step::Event, len};
}

bool Decoder::paste_body(bool idle, InputEvent& ev) {
  const std::string_view in = std::string_view(buf_).substr(pos_);
  auto keep = [this](std::string_view bytes) {
    if (paste_text_.size() + bytes.size() > paste_limit_) {
      bytes = bytes.substr(0, paste_limit_ - paste_text_.size());
      paste_cut_ = true;
    }
    paste_text_.append(bytes);
  };
  const size_t end = in.find(kPasteEnd);
  if (end != std::string_view::npos) {
    keep(in.substr(0, end));
    pos_ += end + kPasteEnd.size();
    end_paste(ev);
    return true;
  }
  // Keep back what may be the start of the end mark.
  size_t hold = 0;
  for (size_t n = std::min(in.size(), kPasteEnd.size() - 1); n > 0; --n)
    if (kPasteEnd.starts_with(in.substr(in.size() - n))) {
      hold = n;
      break;
    }
  if (idle) hold = 0;  // the terminal never ended the paste: take what came
  keep(in.substr(0, in.size() - hold));
  pos_ += in.size() - hold;
  if (!idle) return false;
  end_paste(ev);
  return true;
}

// Drops the string's bytes as they come; true once it has ended.
bool Decoder::string_body(bool idle) {
  while (pos_ < buf_.size()) {
    const char b = buf_[pos_];
    if (b == '\x1b') {
      if (pos_ + 1 == buf_.size() && !idle) return false;  // ST may be cut in two
      // ST ends it; ESC before anything else ends it too and is read again.
      if (pos_ + 1 < buf_.size() && buf_[pos_ + 1] == '\\') pos_ += 2;
      string_ = false;
      return true;
    }
    ++pos_;
    if (b == '\a' || b == '\x18' || b == '\x1a' || ++string_len_ > kStringLimit) {
      string_ = false;
      return true;
    }
  }
  if (idle) string_ = false;  // its end never came: what follows is input again
  return !string_;
}

void Decoder::end_paste(InputEvent& ev) {
  paste_ = false;
  if (paste_cut_) {
    // Cut at a character boundary.
    size_t n = paste_text_.size();
    size_t back = 0;
    while (back < 3 && n > back && (static_cast<unsigned char>(paste_text_[n - 1 - back]) & 0xC0) == 0x80)
      ++back;
    if (n > back) {
      char32_t c;
      if (decode_utf8(std::string_view(paste_text_).substr(n - 1 - back), c) == 0)
        paste_text_.resize(n - 1 - back);
    }
  }
  ev = InputEvent{};
  ev.kind = InputEvent::Kind::Paste;
  ev.text = normalize_line_ends(std::move(paste_text_));
  paste_text_.clear();
}

}  // namespace platform::tty
