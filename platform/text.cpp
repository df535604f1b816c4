// Text into cells: UTF-8 decoding, widths, combining marks and the stand-ins for characters
// that must never reach a terminal as they are.
#include <utf8proc.h>

#include <algorithm>

#include "platform/wnd.h"

namespace platform {

namespace {

struct Glyph {
  char32_t ch;
  int width;  // 0: joins the cell before
};

Glyph glyph_of(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return {c, 1};
  if (c < 0x20) return {static_cast<char32_t>(0x2400 + c), 1};  // control pictures
  if (c == 0x7F) return {U'\u2421', 1};
  if (c >= 0x80 && c < 0xA0) return {U'\uFFFD', 1};
  int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
  if (w == 0) {
    // Marks join the cell before; other characters without width (format characters such as
    // U+200B) take a cell of their own with a visible stand-in, as the editor counts them.
    auto cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    if (cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_ME || cat == UTF8PROC_CATEGORY_MC)
      return {c, 0};
    return {U'\uFFFD', 1};
  }
  return {c, w >= 2 ? 2 : 1};
}

// Decodes one character; an invalid byte is one character of its own.
size_t decode(std::string_view t, size_t i, char32_t& out) {
  if (static_cast<unsigned char>(t[i]) < 0x80) {
    out = static_cast<unsigned char>(t[i]);
    return 1;
  }
  utf8proc_int32_t cp = 0;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(t.data() + i),
                            static_cast<utf8proc_ssize_t>(t.size() - i), &cp);
  if (n <= 0) {
    out = 0xFFFD;
    return 1;
  }
  out = static_cast<char32_t>(cp);
  return static_cast<size_t>(n);
}

bool in(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

int text_width(std::string_view t) {
  int w = 0;
  for (size_t i = 0; i < t.size();) {
    char32_t c;
    i += decode(t, i, c);
    w += glyph_of(c).width;
  }
  return w;
}

namespace {

struct Char {
  size_t at;
  int width;
};

std::vector<Char> chars_of(std::string_view t) {
  std::vector<Char> chars;
  for (size_t i = 0; i < t.size();) {
    char32_t c;
    size_t n = decode(t, i, c);
    chars.push_back({i, glyph_of(c).width});
    i += n;
  }
  return chars;
}

}  // namespace

std::string tail_fitting(std::string_view t, int cells) {
  if (text_width(t) <= cells) return std::string(t);
  if (cells <= 0) return {};
  std::vector<Char> chars = chars_of(t);
  // From the end, as many characters as fit beside the ellipsis; marks go with their base.
  size_t from = chars.size();
  for (int used = 0; from > 0 && used + chars[from - 1].width <= cells - 1;) used += chars[--from].width;
  while (from < chars.size() && chars[from].width == 0) ++from;
  return "…" + std::string(from < chars.size() ? t.substr(chars[from].at) : std::string_view{});
}

std::string head_fitting(std::string_view t, int cells) {
  if (text_width(t) <= cells) return std::string(t);
  if (cells <= 0) return {};
  std::vector<Char> chars = chars_of(t);
  // From the start, as many characters as fit beside the ellipsis, the marks of the last with it.
  size_t to = 0;
  for (int used = 0; to < chars.size() && used + chars[to].width <= cells - 1;) used += chars[to++].width;
  return std::string(t.substr(0, to < chars.size() ? chars[to].at : t.size())) + "…";
}

namespace {

// The other half of a wide character that is overwritten shows as a blank.
void blank_half(Screen& s, int x, int y) {
  Cell c = s.peek(x, y);
  c.ch = U' ';
  c.width = 1;
  s.set(x, y, c);
}

}  // namespace

int draw_text(Screen& s, int x, int y, std::string_view t, uint32_t fg, uint32_t bg,
              uint8_t attrs, const RECT& clip) {
  int x0 = x;
  int last_x = -1;  // the cell a combining mark joins
  const bool row_in = y >= 0 && y < s.height && y >= clip.top && y < clip.bottom;
  const int lo = std::max<int>(clip.left, 0), hi = std::min<int>(clip.right, s.width);
  Cell* row = row_in ? &s.cells[static_cast<size_t>(y) * static_cast<size_t>(s.width)] : nullptr;
  Cell plain;
  plain.fg = fg;
  plain.bg = bg;
  plain.attrs = attrs;
  bool changed = false;
  for (size_t i = 0; i < t.size();) {
    // Printable ASCII over a narrow cell, most of any text: one cell, nothing to decode or mend.
    const auto b = static_cast<unsigned char>(t[i]);
    if (b >= 0x20 && b < 0x7F) {
      const bool shown = row_in && x >= lo && x < hi;
      if (!shown || row[x].width == 1) {
        ++i;
        if (shown) {
          plain.ch = b;
          if (!(row[x] == plain)) row[x] = plain, changed = true;
        }
        last_x = x++;
        continue;
      }
    }
    char32_t c;
    i += decode(t, i, c);
    Glyph g = glyph_of(c);
    if (g.width == 0) {
      if (last_x >= 0 && in(clip, last_x, y) && last_x < s.width && y >= 0 && y < s.height) {
        Cell& cell = s.at(last_x, y);
        if (!cell.marks[0]) cell.marks[0] = g.ch;
        else if (!cell.marks[1]) cell.marks[1] = g.ch;
      }
      continue;
    }
    for (int k = 0; k < g.width; ++k) {
      int cx = x + k;
      if (!in(clip, cx, y) || cx < 0 || cx >= s.width || y < 0 || y >= s.height) continue;
      const Cell& old = s.peek(cx, y);
      // A cell that held half of a wide character leaves its other half blank.
      if (old.width == 2 && cx + 1 < s.width && !(g.width == 2 && k == 0)) blank_half(s, cx + 1, y);
      if (old.width == 0 && cx > 0 && !(g.width == 2 && k == 1)) blank_half(s, cx - 1, y);
      Cell cell;
      cell.fg = fg;
      cell.bg = bg;
      cell.attrs = attrs;
      if (g.width == 2) {
        // Both halves must fit in the clip, or the character shows as a blank.
        bool whole = in(clip, x, y) && in(clip, x + 1, y) && x + 1 < s.width;
        if (!whole) {
          cell.ch = U' ';
          cell.width = 1;
        } else if (k == 0) {
          cell.ch = g.ch;
          cell.width = 2;
        } else {
          cell.ch = 0;
          cell.width = 0;
        }
      } else {
        cell.ch = g.ch;
        cell.width = 1;
      }
      // Cells written as they were leave their row unmarked: nothing to compose again.
      s.set(cx, y, cell);
    }
    last_x = x;
    x += g.width;
  }
  if (changed) s.mark(y);
  return x - x0;
}

void fill_cells(Screen& s, const RECT& r, uint32_t fg, uint32_t bg, const RECT& clip) {
  int l = std::max({r.left, clip.left, 0}), t = std::max({r.top, clip.top, 0});
  int rr = std::min({r.right, clip.right, s.width}), b = std::min({r.bottom, clip.bottom, s.height});
  for (int y = t; y < b; ++y)
    for (int x = l; x < rr; ++x) {
      const Cell& c = s.peek(x, y);
      if (c.width == 2 && x + 1 >= rr && x + 1 < s.width) s.set(x + 1, y, Cell{U' ', {0, 0}, 1, 0, c.fg, c.bg});
      if (c.width == 0 && x == l && x > 0) blank_half(s, x - 1, y);
      Cell n;
      n.fg = fg;
      n.bg = bg;
      s.set(x, y, n);
    }
}

}  // namespace platform
