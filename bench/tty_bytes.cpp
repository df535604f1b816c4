// Bytes the terminal writer sends for one typed character, against a full redraw of the same
// screen (the reference), for two screen sizes and two colour modes.
#include <cstdio>
#include <string>

#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/output.h"
#include "platform/window.h"

namespace {

using platform::Cell;
using platform::Screen;
using platform::tty::ColorMode;

void text(Screen& s, int x, int y, std::string_view t, uint32_t fg, uint32_t bg, uint8_t attrs = 0) {
  while (!t.empty() && x < s.width) {
    char32_t c;
    const size_t n = platform::tty::decode_utf8(t, c);
    t.remove_prefix(n ? n : t.size());
    s.at(x++, y) = Cell{c, {0, 0}, 1, attrs, fg, bg};
  }
}

// A frame like the editor's: menu bar, a document window with a border, a caption, a scroll
// bar and source text, a status line.
Screen editor_screen(int w, int h) {
  Screen s;
  s.resize(w, h);
  for (Cell& c : s.cells) c = Cell{U' ', {0, 0}, 1, 0, 0x000000, 0x808080};
  text(s, 0, 0, std::string(static_cast<size_t>(w), ' '), 0x000000, 0xC0C0C0);
  text(s, 1, 0, "File  Edit  Goto  Search  Macro  Options  Window  Help", 0x000000, 0xC0C0C0);
  const int top = 1, bottom = h - 2, right = w - 1;
  for (int x = 0; x <= right; ++x) {
    text(s, x, top, "\xe2\x95\x90", 0xFFFFFF, 0x000080);
    text(s, x, bottom, "\xe2\x94\x80", 0x000000, 0xFFFFFF);
  }
  text(s, 2, top, " main.c ", 0xFFFFFF, 0x000080, ATTR_BOLD);
  for (int y = top + 1; y < bottom; ++y) {
    text(s, 0, y, "\xe2\x94\x82", 0x000000, 0xFFFFFF);
    text(s, 1, y, std::string(static_cast<size_t>(right - 1), ' '), 0x000000, 0xFFFFFF);
    text(s, right, y, "\xe2\x96\x91", 0x000000, 0xC0C0C0);
    static const char* kLines[] = {"#include <stdio.h>", "", "int main(int argc, char** argv) {",
                                   "  for (int i = 0; i < argc; ++i)",
                                   "    printf(\"%d: %s\\n\", i, argv[i]);", "  return 0;", "}"};
    text(s, 1, y, kLines[(y - top - 1) % 7], 0x000000, 0xFFFFFF);
  }
  text(s, 0, h - 1, std::string(static_cast<size_t>(w), ' '), 0x000000, 0xC0C0C0);
  text(s, 1, h - 1, "Line 3  Col 5  Insert", 0x000000, 0xC0C0C0);
  return s;
}

struct Figures {
  size_t full, append, next, insert;
};

Figures measure(int w, int h, ColorMode mode) {
  platform::tty::OutputWriter out(mode);
  Screen s = editor_screen(w, h);
  platform::Cursor caret;
  caret.visible = true;
  caret.x = 19, caret.y = 2;  // at the end of the first line
  Figures f{};
  f.full = out.frame(s, caret).size();
  // Typing at the end of a line: one cell and the caret.
  text(s, 19, 2, "x", 0x000000, 0xFFFFFF);
  caret.x = 20;
  f.append = out.frame(s, caret).size();
  // And the next one, with the pen already in force.
  text(s, 20, 2, "y", 0x000000, 0xFFFFFF);
  caret.x = 21;
  f.next = out.frame(s, caret).size();
  // Typing inside a line: the rest of the line moves one to the right.
  text(s, 1, 4, "int xmain(int argc, char** argv) {", 0x000000, 0xFFFFFF);
  caret.x = 6, caret.y = 4;
  f.insert = out.frame(s, caret).size();
  return f;
}

}  // namespace

int main() {
  std::printf("bytes written for one typed character, against a full redraw (the reference)\n");
  std::printf("%-9s %-8s %8s %7s %6s %7s %12s %12s\n", "screen", "colours", "full", "append",
              "next", "insert", "append/full", "insert/full");
  for (auto [w, h] : {std::pair{80, 25}, std::pair{200, 60}})
    for (auto [mode, name] : {std::pair{ColorMode::Direct, "24-bit"},
                              std::pair{ColorMode::Palette256, "256"}}) {
      const Figures f = measure(w, h, mode);
      std::printf("%3dx%-5d %-8s %8zu %7zu %6zu %7zu %12.5f %12.5f\n", w, h, name, f.full,
                  f.append, f.next, f.insert, double(f.append) / double(f.full), double(f.insert) / double(f.full));
    }
}
