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

uint32_t OutputWriter::color_of(uint32_t rgb) const {
  if (colors_ == ColorMode::Direct) return rgb & 0xFFFFFF;
  // The nearest palette entry takes a search: the few colours of a screen are remembered.
  ColorMemo& m = color_memo_[(rgb ^ (rgb >> 9) ^ (rgb >> 17)) & (color_memo_.size() - 1)];
  if (!m.known || m.rgb != rgb) m = {rgb, terminal_color(rgb, colors_), true};
  return m.value;
}

OutputWriter::Pen OutputWriter::pen_of(const Cell& c) const {
  return Pen{color_of(c.fg), color_of(c.bg), static_cast<uint8_t>(c.attrs & kAttrs)};
}

void OutputWriter::normalize_row(const Screen& screen, int y) {
  const int w = screen.width;
  Cell* want_ = &this->want_.at(0, y);
  for (int x = 0; x < w; ++x) {
    Cell c = screen.at(x, y);
    c.attrs &= kAttrs;
    c.fg &= 0xFFFFFF;
    c.bg &= 0xFFFFFF;
    // The ASCII fast path: most cells of an editor's screen.
    if (c.ch >= 0x20 && c.ch < 0x7F && c.width == 1 && c.marks[0] == 0) {
      want_[x] = c;
      continue;
    }
    const char32_t base = printable(c.ch);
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
  // Cells of one run mostly have the colours of the one before.
  if (pen_known_ && c.fg == pen_fg_in_ && c.bg == pen_bg_in_ && (c.attrs & kAttrs) == pen_.attrs) return;
  const Pen p = pen_of(c);
  pen_fg_in_ = c.fg, pen_bg_in_ = c.bg;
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

namespace {

// Two independent chains, so that the multiplications of a cell overlap.
uint64_t hash_cells(const Cell* c, int n) {
  uint64_t a = 1469598103934665603ull, b = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < n; ++i) {
    const uint64_t marks = (uint64_t{c[i].marks[0]} << 44) ^ (uint64_t{c[i].marks[1]} << 20);
    a = (a ^ (c[i].ch | uint64_t{c[i].width} << 32 | uint64_t{c[i].attrs} << 40) ^ marks) * 1099511628211ull;
    b = (b ^ (c[i].fg | uint64_t{c[i].bg} << 32)) * 0xFF51AFD7ED558CCDull;
  }
  return a ^ (b >> 29) ^ (b << 35);
}

bool blank_cells(const Cell* c, int n) {
  for (int i = 0; i < n; ++i)
    if (!(c[i] == c[0]) || c[i].ch != U' ') return false;
  return true;
}

}  // namespace

// The content of a window moved up or down: the terminal scrolls it, and the rows it brings in
// are drawn as any other change. Tried for the topmost windows first.
void OutputWriter::scroll_areas(const Screen& screen) {
  std::vector<ScrollArea> still;  // areas whose changed rows came from nowhere in them
  for (auto it = screen.areas.rbegin(); it != screen.areas.rend(); ++it) {
    ScrollArea a = *it;
    a.left = std::max(a.left, 0), a.top = std::max(a.top, 0);
    a.right = std::min(a.right, shown_.width), a.bottom = std::min(a.bottom, shown_.height);
    if (a.bottom - a.top < 3 || a.right <= a.left) continue;
    // A window around one whose content did not move (a new screenful in a view) has not
    // moved as a whole either.
    bool around = false;
    for (const ScrollArea& in : still)
      around |= a.left <= in.left && a.right >= in.right && a.top <= in.top && a.bottom >= in.bottom;
    if (around) continue;
    bool looked = false;
    // One move a frame: the window that scrolled lies in the others, which then moved with it.
    if (scroll_area(a, looked)) return;
    if (looked) still.push_back(a);
  }
}

// The hash of a row of the terminal's cells between two columns, kept until the row changes:
// most frames change a row or two, and the rows they might have come from are hashed once.
uint64_t OutputWriter::Span::of(std::array<Span, 4>& spans, size_t& next, const Screen& s, int y, int left,
                                int right) {
  Span* span = nullptr;
  for (Span& sp : spans)
    if (sp.left == left && sp.right == right) span = &sp;
  if (!span) {
    span = &spans[next++ % spans.size()];
    span->left = left, span->right = right;
    span->hash.resize(static_cast<size_t>(s.height));
    span->known.assign(static_cast<size_t>(s.height), 0);
  }
  const size_t i = static_cast<size_t>(y);
  if (!span->known[i]) span->hash[i] = hash_cells(&s.at(left, y), right - left), span->known[i] = 1;
  return span->hash[i];
}

uint64_t OutputWriter::shown_hash(int y, int left, int right) {
  return Span::of(spans_, next_span_, shown_, y, left, right);
}

// The frame's rows are hashed once for all the areas that hold them.
uint64_t OutputWriter::want_hash(int y, int left, int right) {
  return Span::of(want_spans_, next_want_span_, want_, y, left, right);
}

// Row y now shows the frame's row: its hash, where the frame's is known, is the terminal's.
void OutputWriter::learn_shown(int y) {
  for (Span& sp : spans_) {
    if (sp.left < 0) continue;
    sp.known[static_cast<size_t>(y)] = 0;
    for (const Span& wp : want_spans_)
      if (wp.left == sp.left && wp.right == sp.right && wp.known[static_cast<size_t>(y)])
        sp.hash[static_cast<size_t>(y)] = wp.hash[static_cast<size_t>(y)], sp.known[static_cast<size_t>(y)] = 1;
  }
}

void OutputWriter::forget_shown(int y0, int y1) {
  for (Span& sp : spans_)
    if (sp.left >= 0) std::fill(sp.known.begin() + y0, sp.known.begin() + y1, 0);
}

bool OutputWriter::scroll_area(const ScrollArea& a, bool& looked) {
  const int n = a.bottom - a.top, w = a.right - a.left;
  // Most frames change a row or two (a typed character): nothing can have moved.
  int changed = 0;
  for (int i = 0; i < n && changed < 2; ++i) changed += todo_[static_cast<size_t>(a.top + i)];
  if (changed < 2) return false;
  std::vector<uint64_t>& hw = hash_want_;
  std::vector<uint64_t>& hh = hash_shown_;
  hw.resize(static_cast<size_t>(n));
  hh.resize(static_cast<size_t>(n));
  std::vector<char> blank(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) hh[i] = shown_hash(a.top + i, a.left, a.right);
  int voters = 0, found = 0;
  for (int i = 0; i < n; ++i) {
    // A row the frame leaves alone still shows what the terminal shows.
    if (!todo_[static_cast<size_t>(a.top + i)]) {
      hw[i] = hh[i];
      continue;
    }
    const Cell* want = &want_.at(a.left, a.top + i);
    hw[i] = want_hash(a.top + i, a.left, a.right);
    blank[i] = blank_cells(want, w);
    if (blank[i] || hw[i] == hh[i]) continue;
    ++voters;
    found += std::find(hh.begin(), hh.end(), hw[i]) != hh.end();
    // A dozen changed rows and hardly any from elsewhere in the area: a new screenful, whose
    // other rows need not be hashed. The areas around it are not looked at either.
    if (voters >= 12 && found * 4 < voters) {
      looked = true;
      return false;
    }
  }
  looked = voters >= 2;
  // Each changed row that shows a row of the terminal from elsewhere in the area votes for
  // that distance; blank rows would match anywhere and do not vote.
  std::vector<int> votes(static_cast<size_t>(2 * n), 0);
  for (int i = 0; i < n; ++i) {
    if (blank[i] || hw[i] == hh[i]) continue;
    for (int j = 0; j < n; ++j)
      if (j != i && hh[j] == hw[i]) ++votes[static_cast<size_t>(j - i + n)];
  }
  int k = 0;
  for (int d = 1; d < 2 * n; ++d)
    if (d != n && votes[static_cast<size_t>(d)] > (k ? votes[static_cast<size_t>(k + n)] : 1)) k = d - n;
  // A few rows that happen to match elsewhere (short lines, braces) are no move: a new
  // screenful is drawn without trying bands.
  if (k == 0 || votes[static_cast<size_t>(k + n)] * 4 < voters) return false;
  // The bands that move: each run of rows that the move brings into place, with the rows they
  // come from. Bands are taken in the order of the move, so that none scrolls away what a later
  // one still needs.
  std::vector<std::pair<int, int>> runs;
  for (int i = 0; i < n; ++i) {
    const bool gain = i + k >= 0 && i + k < n && hw[i] != hh[i] && hw[i] == hh[i + k];
    if (!gain) continue;
    if (!runs.empty() && runs.back().second == i - 1)
      runs.back().second = i;
    else
      runs.emplace_back(i, i);
  }
  if (k < 0) std::reverse(runs.begin(), runs.end());
  bool moved = false;
  for (const auto& [lo, hi] : runs)
    moved |= scroll_band(a, k > 0 ? lo : lo + k, k > 0 ? hi + k + 1 : hi + 1, k);
  return moved;
}

bool OutputWriter::scroll_band(const ScrollArea& a, int top, int bottom, int k) {
  const int W = shown_.width, n = a.bottom - a.top;
  top = std::max(top, 0), bottom = std::min(bottom, n);
  if (bottom - top < 2) return false;
  // Without margins the whole width moves, what lies beside the area too. The band is drawn
  // both ways, and the scroll is kept only when it comes out shorter.
  const bool full = (a.left == 0 && a.right == W) || !margins_;
  const int left = full ? 0 : a.left, right = full ? W : a.right;
  const size_t mark = out_.size();
  const int y0 = a.top + top, y1 = a.top + bottom;
  std::vector<Cell> saved(shown_.cells.begin() + static_cast<long>(y0) * W,
                          shown_.cells.begin() + static_cast<long>(y1) * W);
  const int sx = cx_, sy = cy_;
  const Pen spen = pen_;
  const bool sknown = pen_known_;
  auto restore = [&] {
    out_.resize(mark);
    std::copy(saved.begin(), saved.end(), shown_.cells.begin() + static_cast<long>(y0) * W);
    forget_shown(y0, y1);
    cx_ = sx, cy_ = sy, pen_ = spen, pen_known_ = sknown;
    pen_fg_in_ = pen_bg_in_ = kNoColor;
  };
  // Drawn without the scroll, every changed cell that is not a blank costs a byte at least.
  size_t least_plain = 0;
  for (int y = y0; y < y1; ++y) {
    const Cell* have = &shown_.at(0, y);
    const Cell* want = &want_.at(0, y);
    for (int x = 0; x < W; ++x) least_plain += !(have[x] == want[x]) && !erasable(want[x]);
  }
  apply_scroll(a, top, bottom, k, left, right);
  for (int y = y0; y < y1; ++y) draw_row(y);
  const size_t scrolled = out_.size() - mark;
  // The rows of the band are drawn now: later bands keep the terminal's cells up to date.
  auto keep = [&] { std::fill(todo_.begin() + y0, todo_.begin() + y1, 0); };
  if (scrolled < least_plain) return keep(), true;
  restore();
  for (int y = y0; y < y1; ++y) draw_row(y);
  const size_t plain = out_.size() - mark;
  restore();
  if (scrolled >= plain) return false;
  apply_scroll(a, top, bottom, k, left, right);
  for (int y = y0; y < y1; ++y) draw_row(y);
  keep();
  return true;
}

void OutputWriter::apply_scroll(const ScrollArea& a, int top, int bottom, int k, int left, int right) {
  const bool full = left == 0 && right == shown_.width;
  if (!full) out_ += "\x1b[?69h\x1b[" + std::to_string(left + 1) + ';' + std::to_string(right) + 's';
  out_ += "\x1b[" + std::to_string(a.top + top + 1) + ';' + std::to_string(a.top + bottom) + 'r';
  // Line feeds at the region's last row, reverse line feeds at its first: every terminal that
  // keeps a scroll region scrolls it so.
  const int y = k > 0 ? a.top + bottom - 1 : a.top + top;
  out_ += "\x1b[" + std::to_string(y + 1) + ';' + std::to_string(left + 1) + 'H';
  for (int i = 0; i < (k > 0 ? k : -k); ++i) out_ += k > 0 ? "\n" : "\x1bM";
  out_ += "\x1b[r";
  if (!full) out_ += "\x1b[?69l";
  cx_ = cy_ = -1;  // setting the region homes the cursor
  forget_shown(a.top + top, a.top + bottom);
  // The terminal's cells moved the same way; those scrolled in are not known.
  Cell unknown;
  unknown.width = 0xFF;
  auto row = [&](int i) { return &shown_.at(left, a.top + i); };
  const size_t cols = static_cast<size_t>(right - left);
  if (k > 0) {
    for (int i = top; i + k < bottom; ++i) std::copy(row(i + k), row(i + k) + cols, row(i));
    for (int i = std::max(top, bottom - k); i < bottom; ++i) std::fill(row(i), row(i) + cols, unknown);
  } else {
    for (int i = bottom - 1; i + k >= top; --i) std::copy(row(i + k), row(i + k) + cols, row(i));
    for (int i = top; i < std::min(bottom, top - k); ++i) std::fill(row(i), row(i) + cols, unknown);
  }
}

namespace {

int digits(int n) {
  int d = 1;
  while (n >= 10) n /= 10, ++d;
  return d;
}

void add_int(std::string& s, int n) {
  char buf[12];
  int i = sizeof buf;
  do buf[--i] = static_cast<char>('0' + n % 10), n /= 10;
  while (n > 0);
  s.append(buf + i, sizeof buf - static_cast<size_t>(i));
}

// CSI n final, the count left out when it is 1.
int csi_len(int n) { return 3 + (n == 1 ? 0 : digits(n)); }
void add_csi(std::string& s, int n, char final) {
  s += kCsi;
  if (n != 1) add_int(s, n);
  s += final;
}

// The shortest way along a row from column `from` (known) to `to`, without reprinting.
enum class Along : uint8_t { None, Column, Forward, Backspaces, Back, Return };
Along along(int from, int to, int& len) {
  len = 0;
  if (from == to) return Along::None;
  Along best = Along::Column;
  len = csi_len(to + 1);
  auto consider = [&](Along a, int l) {
    if (l < len) best = a, len = l;
  };
  if (to > from) consider(Along::Forward, csi_len(to - from));
  if (to < from) {
    if (from - to <= 4) consider(Along::Backspaces, from - to);
    else consider(Along::Back, csi_len(from - to));
  }
  consider(Along::Return, to == 0 ? 1 : 1 + csi_len(to));
  return best;
}

void add_along(std::string& s, Along a, int from, int to) {
  switch (a) {
    case Along::None: break;
    case Along::Column: add_csi(s, to + 1, 'G'); break;
    case Along::Forward: add_csi(s, to - from, 'C'); break;
    case Along::Backspaces: s.append(static_cast<size_t>(from - to), '\b'); break;
    case Along::Back: add_csi(s, from - to, 'D'); break;
    case Along::Return:
      s += '\r';
      if (to > 0) add_csi(s, to, 'C');
      break;
  }
}

}  // namespace

void OutputWriter::move_to(int x, int y) {
  if (cx_ == x && cy_ == y) return;
  enum { Absolute, Along_, Reprint, Vertical } how = Absolute;
  int len = x == 0 && y == 0 ? 3 : 3 + digits(y + 1) + (x > 0 ? 1 + digits(x + 1) : 0);
  Along a = Along::None;
  if (cx_ >= 0 && cy_ >= 0) {
    int l;
    if (cy_ == y) {
      a = along(cx_, x, l);
      if (l < len) how = Along_, len = l;
      // Reprinting a few unchanged cells can be shorter than a move, when their pen is in force.
      if (x > cx_ && x - cx_ <= 4 && pen_known_ && x - cx_ < len) {
        const Cell* have = &shown_.at(0, y);
        bool ok = true;
        for (int i = cx_; i < x && ok; ++i)
          ok = have[i].width == 1 && have[i].marks[0] == 0 && have[i].ch >= 0x20 && have[i].ch < 0x7F &&
               pen_of(have[i]) == pen_;
        if (ok) how = Reprint, len = x - cx_;
      }
    } else {
      const int dy = y - cy_;
      a = along(cx_, x, l);
      l += dy > 0 ? (dy <= 3 ? dy : csi_len(dy)) : csi_len(-dy);
      if (l < len) how = Vertical, len = l;
    }
  }
  switch (how) {
    case Absolute:
      out_ += kCsi;
      if (x != 0 || y != 0) add_int(out_, y + 1);
      if (x > 0) out_ += ';', add_int(out_, x + 1);
      out_ += 'H';
      break;
    case Along_: add_along(out_, a, cx_, x); break;
    case Reprint: {
      const Cell* have = &shown_.at(0, y);
      for (int i = cx_; i < x; ++i) out_ += static_cast<char>(have[i].ch);
      break;
    }
    case Vertical: {
      const int dy = y - cy_;
      if (dy > 0 && dy <= 3) out_.append(static_cast<size_t>(dy), '\n');
      else add_csi(out_, dy > 0 ? dy : -dy, dy > 0 ? 'B' : 'A');
      add_along(out_, a, cx_, x);
      break;
    }
  }
  cx_ = x;
  cy_ = y;
}

int OutputWriter::first_row_in_pen() const {
  if (!pen_known_) return 0;
  const int W = shown_.width;
  for (int y = 0; y < shown_.height; ++y) {
    if (!todo_[static_cast<size_t>(y)]) continue;
    const Cell* have = &shown_.at(0, y);
    const Cell* want = &want_.at(0, y);
    int x = 0;
    while (x < W && have[x] == want[x]) ++x;
    if (x < W && pen_of(want[x]) == pen_) return y;
  }
  return 0;
}

void OutputWriter::draw_row(int y) {
  draw_cells(y);
  learn_shown(y);
}

void OutputWriter::draw_cells(int y) {
  const int w = shown_.width;
  Cell* have = &shown_.at(0, y);
  const Cell* want = &want_.at(0, y);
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
    // A run of blanks inside the row is erased in place rather than printed.
    int e = x;
    while (e < tail && erasable(want[e]) && want[e].bg == want[x].bg) ++e;
    if (e - x >= 12) {  // shorter than the blanks, with the move past them
      move_to(x, y);
      set_pen(want[x]);
      out_ += csi(e - x, 'X');
      std::copy(want + x, want + e, have + x);
      x = e;
      continue;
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
    pen_fg_in_ = pen_bg_in_ = kNoColor;
    cx_ = cy_ = 0;
    shown_.resize(screen.width, screen.height);
    Cell unknown;
    unknown.width = 0xFF;
    std::fill(shown_.cells.begin(), shown_.cells.end(), unknown);
    spans_ = {};
    whole_ = false;
  }
  // Only the rows the window system marks as written since the last frame are looked at: the
  // others show what the terminal shows already.
  if (whole) want_.resize(screen.width, screen.height);
  for (Span& sp : want_spans_) sp.left = -1;
  todo_.assign(static_cast<size_t>(screen.height), 0);
  for (int y = 0; y < screen.height; ++y) {
    if (!whole && !screen.row_touched(y)) continue;
    normalize_row(screen, y);
    todo_[static_cast<size_t>(y)] = 1;
  }
  if (!whole) scroll_areas(screen);
  // The rows left are drawn from one whose first change takes the pen in force, round to it
  // again: a typed character and the status line then set the pen once, not twice.
  const int from = first_row_in_pen();
  for (int i = 0; i < screen.height; ++i) {
    const int y = (from + i) % screen.height;
    if (todo_[static_cast<size_t>(y)]) draw_row(y);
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
