#include "platform/backend/tty/output.h"

#include <algorithm>

#include "platform/backend/tty/glyph.h"
#include "platform/window.h"

namespace platform::tty {

namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr uint8_t kAttrs = ATTR_BOLD | ATTR_UNDERLINE | ATTR_REVERSE;
// A frame larger than this goes inside synchronized-output marks, so it appears at once.
constexpr size_t kSyncThreshold = 2048;

std::string csi(int n, char final) {
  std::string s(kCsi);
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
}

// A cell that can be left to erase-to-end-of-line: a plain blank.
bool erasable(const Cell& c) {
  return c.ch == U' ' && c.width == 1 && c.marks[0] == 0 &&
         (c.attrs & (ATTR_UNDERLINE | ATTR_REVERSE)) == 0;
}

int cursor_style(const Cursor& c) {
  int base = c.shape == CursorShape::Block ? 1 : c.shape == CursorShape::Underline ? 3 : 5;
  return c.blink ? base : base + 1;
}

}  // namespace

OutputWriter::Pen OutputWriter::pen_of(const Cell& c) const {
  return Pen{terminal_color(c.fg, colors_), terminal_color(c.bg, colors_),
             static_cast<uint8_t>(c.attrs & kAttrs)};
}

void OutputWriter::normalize_row(const Screen& screen, int y) {
  const int w = screen.width;
  want_.assign(static_cast<size_t>(w), Cell{});
  for (int x = 0; x < w; ++x) {
    Cell c = screen.at(x, y);
    c.attrs &= kAttrs;
    c.fg &= 0xFFFFFF;
    c.bg &= 0xFFFFFF;
    const char32_t base = printable(c.ch);
    // The ASCII fast path: most cells of an editor's screen.
    if (base == c.ch && c.ch < 0x7F && c.width == 1 && c.marks[0] == 0) {
      want_[x] = c;
      continue;
    }
    char32_t marks[2] = {0, 0};
    int n = 0;
    // A variation selector is left out: asking for emoji presentation makes terminals draw the
    // character two cells wide where the cell has one.
    for (char32_t m : c.marks)
      if (m != 0 && is_combining(m) && (m < 0xFE00 || m > 0xFE0F)) marks[n++] = m;
    const int cols = columns(base);
    if (c.width == 2 && cols == 2 && x + 1 < w && screen.at(x + 1, y).width == 0) {
      c.ch = base;
      c.marks[0] = marks[0], c.marks[1] = marks[1];
      want_[x] = c;
      Cell trail = c;
      trail.ch = 0;
      trail.marks[0] = trail.marks[1] = 0;
      trail.width = 0;
      want_[++x] = trail;
      continue;
    }
    // A narrow cell; whatever does not fit one column gets a stand-in, so the row stays aligned.
    c.width = 1;
    if (screen.at(x, y).width == 0) {
      c.ch = U' ';  // the right half of a wide character that is not there
      marks[0] = marks[1] = 0;
    } else if (cols == 1) {
      c.ch = base;
    } else if (cols == 0 && is_combining(base)) {
      c.ch = 0x25CC;  // a lone mark, shown on a dotted circle
      marks[0] = base, marks[1] = 0;
    } else {
      c.ch = 0xFFFD;
      marks[0] = marks[1] = 0;
    }
    c.marks[0] = marks[0], c.marks[1] = marks[1];
    want_[x] = c;
  }
}

void OutputWriter::set_pen(const Cell& c) {
  const Pen p = pen_of(c);
  if (pen_known_ && p == pen_) return;
  std::string params;
  auto add = [&params](std::string_view s) {
    if (!params.empty()) params += ';';
    params += s;
  };
  const bool reset = !pen_known_ || (pen_.attrs & ~p.attrs) != 0;
  if (reset) add("0");
  const uint8_t on = reset ? p.attrs : static_cast<uint8_t>(p.attrs & ~pen_.attrs);
  if (on & ATTR_BOLD) add("1");
  if (on & ATTR_UNDERLINE) add("4");
  if (on & ATTR_REVERSE) add("7");
  if (reset || p.fg != pen_.fg) {
    std::string s;
    append_sgr_color(s, p.fg, colors_, false);
    add(s);
  }
  if (reset || p.bg != pen_.bg) {
    std::string s;
    append_sgr_color(s, p.bg, colors_, true);
    add(s);
  }
  out_ += kCsi;
  out_ += params;
  out_ += 'm';
  pen_ = p;
  pen_known_ = true;
}

void OutputWriter::put(const Cell& c) {
  set_pen(c);
  append_utf8(out_, c.ch);
  for (char32_t m : c.marks)
    if (m) append_utf8(out_, m);
  cx_ += c.width;
  if (cx_ >= shown_.width) cx_ = -1;  // in the last column terminals differ: ask again
}

// The shortest way along a row from column `from` (known) to `to`, without reprinting.
std::string OutputWriter::horizontal(int from, int to) const {
  if (from == to) return {};
  std::string best = csi(to + 1, 'G');
  auto consider = [&best](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (to > from) consider(csi(to - from, 'C'));
  if (to < from) {
    consider(from - to <= 4 ? std::string(static_cast<size_t>(from - to), '\b')
                            : csi(from - to, 'D'));
  }
  consider(to == 0 ? std::string("\r") : "\r" + csi(to, 'C'));
  return best;
}

void OutputWriter::move_to(int x, int y) {
  if (cx_ == x && cy_ == y) return;
  std::string best = std::string(kCsi) + std::to_string(y + 1);
  if (x > 0) best += ';' + std::to_string(x + 1);
  best += 'H';
  if (x == 0 && y == 0) best = "\x1b[H";
  if (cx_ >= 0 && cy_ >= 0) {
    auto consider = [&best](std::string s) {
      if (s.size() < best.size()) best = std::move(s);
    };
    if (cy_ == y) {
      consider(horizontal(cx_, x));
      // Reprinting a few unchanged cells can be shorter than a move, when their pen is in force.
      if (x > cx_ && x - cx_ <= 4 && pen_known_) {
        const Cell* have = &shown_.at(0, y);
        std::string s;
        bool ok = true;
        for (int i = cx_; i < x && ok; ++i) {
          ok = have[i].width == 1 && have[i].marks[0] == 0 && have[i].ch < 0x7F &&
               pen_of(have[i]) == pen_;
          if (ok) s += static_cast<char>(have[i].ch);
        }
        if (ok) consider(s);
      }
    } else {
      const int dy = y - cy_;
      const std::string v = dy > 0 ? (dy <= 3 ? std::string(static_cast<size_t>(dy), '\n')
                                              : csi(dy, 'B'))
                                   : csi(-dy, 'A');
      consider(v + horizontal(cx_, x));
    }
  }
  out_ += best;
  cx_ = x;
  cy_ = y;
}

void OutputWriter::draw_row(int y) {
  const int w = shown_.width;
  Cell* have = &shown_.at(0, y);
  const Cell* want = want_.data();
  // From `tail` on the row is blank in one background: erase-to-end-of-line can draw it.
  int tail = w;
  while (tail > 0 && erasable(want[tail - 1]) && want[tail - 1].bg == want[w - 1].bg) --tail;
  int x = 0;
  while (x < w) {
    const int span = want[x].width == 2 ? 2 : 1;
    if (have[x] == want[x] && (span == 1 || have[x + 1] == want[x + 1])) {
      x += span;
      continue;
    }
    if (x >= tail) {
      int changed = 0;
      for (int i = x; i < w; ++i) changed += have[i] == want[i] ? 0 : 1;
      if (changed >= 3) {
        move_to(x, y);
        set_pen(want[x]);
        out_ += "\x1b[K";
        std::copy(want + x, want + w, have + x);
        return;
      }
    }
    move_to(x, y);
    put(want[x]);
    std::copy(want + x, want + x + span, have + x);
    x += span;
  }
}

std::string OutputWriter::frame(const Screen& screen, const Cursor& cursor) {
  out_.clear();
  const bool whole = whole_ || screen.width != shown_.width || screen.height != shown_.height;
  if (whole) {
    // Start from a known state: cursor hidden, pen reset, screen cleared; every cell differs.
    out_ += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    cursor_visible_ = 0;
    pen_known_ = false;
    cx_ = cy_ = 0;
    shown_.resize(screen.width, screen.height);
    Cell unknown;
    unknown.width = 0xFF;
    std::fill(shown_.cells.begin(), shown_.cells.end(), unknown);
    whole_ = false;
  }
  for (int y = 0; y < screen.height; ++y) {
    normalize_row(screen, y);
    draw_row(y);
  }
  if (cursor.visible && screen.width > 0 && screen.height > 0) {
    move_to(std::clamp(cursor.x, 0, screen.width - 1), std::clamp(cursor.y, 0, screen.height - 1));
    const int style = cursor_style(cursor);
    if (style != cursor_style_) out_ += std::string(kCsi) + std::to_string(style) + " q";
    cursor_style_ = style;
    if (cursor_visible_ != 1) out_ += "\x1b[?25h";
    cursor_visible_ = 1;
  } else if (cursor_visible_ != 0) {
    out_ += "\x1b[?25l";
    cursor_visible_ = 0;
  }
  if (whole || out_.size() > kSyncThreshold) return "\x1b[?2026h" + out_ + "\x1b[?2026l";
  return std::move(out_);
}

}  // namespace platform::tty
