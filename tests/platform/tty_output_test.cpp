// The output writer, checked through a terminal emulator: the bytes it writes, played into
// libvterm, must give the cells of the frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/tty/color.h"
#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/osc.h"
#include "platform/backend/tty/output.h"
#include "platform/window.h"
#include "tests/platform/tty_describe.h"
#include "tests/platform/tty_emulator.h"
#include "tests/platform/tty_expect.h"

namespace {

using platform::Cell;
using platform::Cursor;
using platform::CursorShape;
using platform::Screen;
using platform::tty::ColorMode;
using platform::tty::OutputWriter;
using tty_test::Emulator;
using tty_test::expect_shows;

// Writes UTF-8 text from (x, y) as the window system would: wide characters take two cells,
// combining marks join the cell before.
void put(Screen& s, int x, int y, std::string_view text, uint32_t fg = 0x000000,
         uint32_t bg = 0xFFFFFF, uint8_t attrs = 0) {
  if (y < 0 || y >= s.height) return;
  while (!text.empty() && x < s.width) {
    char32_t c;
    size_t len = platform::tty::decode_utf8(text, c);
    text.remove_prefix(len ? len : text.size());
    if (platform::tty::is_combining(c) && x > 0) {
      Cell& base = s.at(x - 1, y).width == 0 ? s.at(x - 2, y) : s.at(x - 1, y);
      (base.marks[0] ? base.marks[1] : base.marks[0]) = c;
      continue;
    }
    Cell cell;
    cell.ch = c;
    cell.fg = fg, cell.bg = bg, cell.attrs = attrs;
    if (platform::tty::columns(c) == 2 && x + 1 >= s.width) {
      cell.ch = U' ';  // no room for both halves
      s.at(x++, y) = cell;
    } else if (platform::tty::columns(c) == 2) {
      cell.width = 2;
      s.at(x, y) = cell;
      cell.ch = 0;
      cell.width = 0;
      s.at(x + 1, y) = cell;
      x += 2;
    } else {
      s.at(x++, y) = cell;
    }
  }
}

void fill(Screen& s, uint32_t bg) {
  for (Cell& c : s.cells) c = Cell{U' ', {0, 0}, 1, 0, 0x000000, bg};
}

Screen sample_screen(int w, int h) {
  Screen s;
  s.resize(w, h);
  fill(s, 0xC0C0C0);
  put(s, 0, 0, " File  Edit  Search ", 0x000000, 0xFFFFFF);
  put(s, 2, 2, "\xe2\x94\x8c\xe2\x94\x80 a.c \xe2\x94\x80\xe2\x94\x90", 0xFFFFFF, 0x000080, ATTR_BOLD);
  put(s, 3, 3, "int main(void) { return 0; }", 0x000000, 0xFFFFFF);
  put(s, 3, 4, "\xe4\xb8\xad\xe6\x96\x87 wide, cafe\xcc\x81 marked", 0x800000, 0xFFFFFF);
  put(s, 3, 5, "selected", 0xFFFFFF, 0x000000, ATTR_REVERSE);
  put(s, 3, 6, "underlined", 0x008000, 0xFFFF00, ATTR_UNDERLINE | ATTR_BOLD);
  put(s, 0, h - 1, std::string(static_cast<size_t>(w), ' '), 0x000000, 0x008080);
  put(s, 1, h - 1, "Ln 1 Col 1", 0xFFFFFF, 0x008080);
  return s;
}

class TtyOutputModes : public ::testing::TestWithParam<ColorMode> {};

TEST_P(TtyOutputModes, AFrameReplaysAsItsCells) {
  Emulator emu(40, 10);
  OutputWriter w(GetParam());
  const Screen s = sample_screen(40, 10);
  emu.feed(w.frame(s, Cursor{}));
  expect_shows(emu, s, GetParam(), "first frame");
}

// Random edits, frame after frame: each diff, played onto what the previous ones left, must
// give the new frame. Wide characters land on narrow ones and halves of other wide ones.
TEST_P(TtyOutputModes, SuccessiveDiffsKeepTheScreenRight) {
  const int W = 30, H = 8;
  Emulator emu(W, H);
  OutputWriter w(GetParam());
  Screen s = sample_screen(W, H);
  emu.feed(w.frame(s, Cursor{}));
  const char* pieces[] = {"x", "ab", "\xe4\xb8\xad", "\xe5\xad\x97\xe5\xad\x97", " ", "   ",
                          "e\xcc\x81", "\xe2\x94\x82", "zz top"};
  const uint32_t colors[] = {0x000000, 0xFFFFFF, 0x800000, 0x00FF00, 0x123456, 0xC0C0C0};
  uint32_t seed = 12345;
  auto rnd = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int frame = 0; frame < 300; ++frame) {
    for (int edits = 1 + rnd(4); edits > 0; --edits) {
      const int x = static_cast<int>(rnd(W)), y = static_cast<int>(rnd(H));
      // Writing over half of a wide character breaks it, as it would in the window system.
      if (s.at(x, y).width == 0 && x > 0) s.at(x - 1, y) = Cell{U' ', {0, 0}, 1, 0, 0, 0xC0C0C0};
      put(s, x, y, pieces[rnd(std::size(pieces))], colors[rnd(6)], colors[rnd(6)],
          static_cast<uint8_t>(rnd(8)));
      for (int i = 0; i < W; ++i)  // and a wide character's lost right half is blank
        if (s.at(i, y).width == 2 && (i + 1 >= W || s.at(i + 1, y).width != 0))
          s.at(i, y) = Cell{U' ', {0, 0}, 1, 0, 0, 0xC0C0C0};
        else if (s.at(i, y).width == 0 && (i == 0 || s.at(i - 1, y).width != 2))
          s.at(i, y) = Cell{U' ', {0, 0}, 1, 0, 0, 0xC0C0C0};
    }
    if (rnd(5) == 0) put(s, 0, static_cast<int>(rnd(H)), std::string(W, ' '), 0, colors[rnd(6)]);
    Cursor c;
    c.visible = rnd(2);
    c.x = static_cast<int>(rnd(W));
    c.y = static_cast<int>(rnd(H));
    emu.feed(w.frame(s, c));
    expect_shows(emu, s, GetParam(), "frame " + std::to_string(frame));
    if (c.visible) {
      int cx, cy;
      emu.cursor(cx, cy);
      ASSERT_EQ(cx, c.x) << "frame " << frame;
      ASSERT_EQ(cy, c.y) << "frame " << frame;
    }
    if (HasFailure()) return;
  }
}

// Blanks at the end of a row keep their attributes: erasing to the end of the line would give
// them the background alone. Each attribute, on a first frame and on a change of the row.
TEST_P(TtyOutputModes, BlanksAtTheEndOfARowKeepTheirAttributes) {
  for (uint8_t attrs : {uint8_t{ATTR_REVERSE}, uint8_t{ATTR_UNDERLINE}, uint8_t{ATTR_BOLD},
                        uint8_t{ATTR_REVERSE | ATTR_UNDERLINE | ATTR_BOLD}}) {
    const int W = 20, H = 3;
    Emulator emu(W, H);
    OutputWriter w(GetParam());
    Screen s;
    s.resize(W, H);
    fill(s, 0xC0C0C0);
    put(s, 0, 0, "text", 0x000000, 0xFFFFFF, attrs);
    put(s, 4, 0, std::string(W - 4, ' '), 0x000000, 0xFFFFFF, attrs);
    emu.feed(w.frame(s, Cursor{}));
    expect_shows(emu, s, GetParam(), "first frame, attributes " + std::to_string(attrs));
    put(s, 0, 1, "ab", 0x000000, 0x000080);
    put(s, 2, 1, std::string(W - 2, ' '), 0xFFFFFF, 0x000080, attrs);
    emu.feed(w.frame(s, Cursor{}));
    expect_shows(emu, s, GetParam(), "changed row, attributes " + std::to_string(attrs));
  }
}

INSTANTIATE_TEST_SUITE_P(Colors, TtyOutputModes,
                         ::testing::Values(ColorMode::Direct, ColorMode::Palette256,
                                           ColorMode::Basic16));

TEST(TtyOutput, OnlyWhatChangedIsSent) {
  OutputWriter w(ColorMode::Direct);
  Screen s = sample_screen(80, 25);
  Cursor c;
  c.visible = true;
  c.x = 10, c.y = 3;
  w.frame(s, c);
  EXPECT_EQ(w.frame(s, c), "") << "an unchanged frame sends nothing";
  put(s, 10, 3, "X");  // a typed character, and the caret one to the right
  c.x = 11;
  w.frame(s, c);
  put(s, 11, 3, "Y");  // the next one: the pen is in force, the cursor in place
  c.x = 12;
  EXPECT_EQ(tty_test::printable_bytes(w.frame(s, c)), "Y");
  put(s, 20, 3, "Z");  // one further on the row: a short move, then back to the caret
  EXPECT_EQ(tty_test::printable_bytes(w.frame(s, c)), "\\e[8CZ\\e[9D");
  put(s, 12, 4, "W");  // on the next row, under the caret
  EXPECT_EQ(tty_test::printable_bytes(w.frame(s, c)), "\\x0aW\\e[A\\x08");
}

// A typed character and the column on the status line, frame after frame: the row that takes
// the pen left in force is drawn first, so each frame sets the pen once.
TEST(TtyOutput, RowsInThePenInForceGoFirst) {
  Emulator emu(80, 25);
  OutputWriter w(ColorMode::Direct);
  Screen s = sample_screen(80, 25);
  Cursor c;
  c.visible = true;
  c.x = 31, c.y = 3;
  emu.feed(w.frame(s, c));
  const char* const expected[] = {
      "\\e[48;2;255;255;255mx\\e[25;9H\\e[38;2;255;255;255;48;2;0;128;128m2\\e[4;33H",
      "\\e[25;9H3\\e[4;33H\\e[38;2;0;0;0;48;2;255;255;255mx",
      "x\\e[25;9H\\e[38;2;255;255;255;48;2;0;128;128m4\\e[4;35H",
  };
  for (int i = 0; i < 3; ++i) {
    put(s, 31 + i, 3, "x");
    put(s, 8, 24, std::to_string(2 + i), 0xFFFFFF, 0x008080);
    c.x = 32 + i;
    const std::string bytes = w.frame(s, c);
    EXPECT_EQ(tty_test::printable_bytes(bytes), expected[i]) << "character " << i;
    emu.feed(bytes);
    expect_shows(emu, s, ColorMode::Direct, "character " + std::to_string(i));
  }
}

TEST(TtyOutput, InvalidateRedrawsADisturbedScreen) {
  Emulator emu(40, 10);
  OutputWriter w(ColorMode::Direct);
  const Screen s = sample_screen(40, 10);
  emu.feed(w.frame(s, Cursor{}));
  emu.feed("\x1b[0m\x1b[2Jnoise");  // something else wrote to the terminal
  w.invalidate();
  emu.feed(w.frame(s, Cursor{}));
  expect_shows(emu, s, ColorMode::Direct, "after invalidate");
}

TEST(TtyOutput, ControlCharactersShowAsStandIns) {
  Emulator emu(40, 4);
  OutputWriter w(ColorMode::Direct);
  Screen s = sample_screen(40, 4);
  emu.feed(w.frame(s, Cursor{}));
  const std::string before = emu.row(1, 40);
  // A file's text that tries to clear the screen, ring, set a title, and a C1 CSI.
  Screen hostile = s;
  const char32_t text[] = {0x1b, '[', '2', 'J', 0x07, 0x1b, ']', '2', ';', 'x', 0x9b, 0x7f, 0x00};
  for (int i = 0; i < 13; ++i) hostile.at(i, 2).ch = text[i];
  const std::string bytes = w.frame(hostile, Cursor{});
  emu.feed(bytes);
  EXPECT_EQ(emu.row(1, 40), before) << "the screen was not cleared";
  EXPECT_EQ(emu.row(2, 40).substr(0, 25),
            "\xe2\x90\x9b[2J\xe2\x90\x87\xe2\x90\x9b]2;x\xef\xbf\xbd\xe2\x90\xa1\xe2\x90\x80");
  EXPECT_EQ(emu.bells, 0);
  EXPECT_EQ(emu.title, "");
  // The writer's own sequences are the only ESCs: the same frame with plain letters there
  // takes exactly as many.
  Screen plain = s;
  OutputWriter w2(ColorMode::Direct);
  w2.frame(s, Cursor{});
  for (int i = 0; i < 13; ++i) plain.at(i, 2).ch = U'x';
  const std::string plain_bytes = w2.frame(plain, Cursor{});
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x1b'),
            std::count(plain_bytes.begin(), plain_bytes.end(), '\x1b'));
  for (unsigned char b : bytes) EXPECT_FALSE(b < 0x20 && b != 0x1b && b != '\r' && b != '\n' && b != '\b');
}

TEST(TtyOutput, MisshapenCellsKeepTheRowAligned) {
  Emulator emu(20, 2);
  OutputWriter w(ColorMode::Direct);
  Screen s;
  s.resize(20, 2);
  put(s, 0, 0, "abcdefghij");
  s.at(1, 0) = Cell{0x4E2D, {0, 0}, 2, 0, 0, 0xFFFFFF};  // wide, but no right half follows
  s.at(3, 0) = Cell{0, {0, 0}, 0, 0, 0, 0xFFFFFF};       // a right half with no left
  s.at(5, 0) = Cell{0x4E2D, {0, 0}, 1, 0, 0, 0xFFFFFF};  // a wide character in one cell
  s.at(7, 0) = Cell{0x0301, {0, 0}, 1, 0, 0, 0xFFFFFF};  // a mark on its own
  s.at(8, 0) = Cell{U'i', {0x41, 0x0300}, 1, 0, 0, 0xFFFFFF};  // a letter is no mark
  s.at(9, 0) = Cell{0x2764, {0xFE0F, 0}, 1, 0, 0, 0xFFFFFF};    // no emoji presentation asked
  emu.feed(w.frame(s, Cursor{}));
  EXPECT_EQ(emu.cell(9, 0).text, "\xe2\x9d\xa4");
  for (int x : {0, 2, 4, 6}) EXPECT_EQ(emu.cell(x, 0).text, std::string(1, "abcdefghij"[x])) << x;
  EXPECT_EQ(emu.cell(8, 0).text, "i\xcc\x80");
}

TEST(TtyOutput, CursorTakesTheCaretsShape) {
  struct Case {
    CursorShape shape;
    bool blink;
    int vterm_shape;
  } cases[] = {
      {CursorShape::Block, true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {CursorShape::Underline, false, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {CursorShape::Bar, true, VTERM_PROP_CURSORSHAPE_BAR_LEFT},
      {CursorShape::Block, false, VTERM_PROP_CURSORSHAPE_BLOCK},
  };
  Emulator emu(20, 5);
  OutputWriter w(ColorMode::Direct);
  Screen s;
  s.resize(20, 5);
  for (const Case& c : cases) {
    Cursor cur;
    cur.visible = true;
    cur.x = 7, cur.y = 2;
    cur.shape = c.shape;
    cur.blink = c.blink;
    emu.feed(w.frame(s, cur));
    EXPECT_TRUE(emu.cursor_visible);
    EXPECT_EQ(emu.cursor_shape, c.vterm_shape);
    EXPECT_EQ(emu.cursor_blink, c.blink);
    int x, y;
    emu.cursor(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 2);
    cur.visible = false;
    emu.feed(w.frame(s, cur));
    EXPECT_FALSE(emu.cursor_visible);
  }
}

TEST(TtyOutput, ANewSizeIsDrawnWhole) {
  OutputWriter w(ColorMode::Palette256);
  Emulator small(30, 6);
  small.feed(w.frame(sample_screen(30, 6), Cursor{}));
  Emulator large(50, 12);
  const Screen s = sample_screen(50, 12);
  large.feed(w.frame(s, Cursor{}));
  expect_shows(large, s, ColorMode::Palette256, "after resize");
}

TEST(TtyOutput, TitleIsMadePrintable) {
  Emulator emu(20, 3);
  emu.feed(platform::tty::title_sequence("a.c\x1b]2;pwned\x07\x1b\\ \xc2\x9c" "end\xff"));
  EXPECT_EQ(emu.title, "a.c\xe2\x90\x9b]2;pwned\xe2\x90\x87\xe2\x90\x9b\\ \xef\xbf\xbd" "end\xef\xbf\xbd");
  emu.feed("z");  // the title command ended where it should
  EXPECT_EQ(emu.cell(0, 0).text, "z");
}

// A name shown reversed or with hidden characters: bidirectional controls and zero-width
// characters get the screen's stand-in; marks and wide characters stay.
TEST(TtyOutput, TitleShowsNoHiddenOrReorderingCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"evil\u202Ec.exe", "evil\uFFFDc.exe"},   // right-to-left override
      {"a\u2066b\u2069", "a\uFFFDb\uFFFD"},  // isolates
      {"a\u200Bb\u200Dc\uFEFF", "a\uFFFDb\uFFFDc\uFFFD"},
      {"e\u0301 \u4E2D", "e\u0301 \u4E2D"},
  };
  for (const auto& [in, out] : cases) {
    Emulator emu(20, 3);
    emu.feed(platform::tty::title_sequence(in));
    EXPECT_EQ(emu.title, out) << in;
  }
}

TEST(TtyOutput, ClipboardIsBase64) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"foobar", "Zm9vYmFy"}, {std::string("\xff\x00\x80", 3), "/wCA"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::tty::base64(in), out);
  EXPECT_EQ(platform::tty::clipboard_sequence("hi"), "\x1b]52;c;aGk=\x1b\\");
  EXPECT_EQ(platform::tty::clipboard_sequence(std::string(2 << 20, 'x')), "");
}

// Scrolling by the terminal. A desk of W x H: a menu row, a status row, and views of a
// document whose top line moves; lines of the document have colours of their own.
struct Desk {
  enum Shape { WHOLE_VIEW, TILED, DIALOG_OVER } shape;
  int W = 60, H = 20;

  // The view's text area and the columns of the text.
  platform::ScrollArea view() const {
    return shape == TILED ? platform::ScrollArea{1, 2, 29, H - 2} : platform::ScrollArea{0, 1, W - 1, H - 1};
  }

  // The document with its top line `top`, and the line `inserted` (when not negative) pushed in
  // before line `at`.
  Screen draw(int top, int at = -1) const {
    static const uint32_t kColours[] = {0x000000, 0x800000, 0x008000, 0x000080};
    Screen s;
    s.resize(W, H);
    fill(s, 0xC0C0C0);
    put(s, 0, 0, " File  Edit  Search  Window", 0x000000, 0xFFFFFF);
    put(s, 0, H - 1, "Ln 1 Col 1", 0xFFFFFF, 0x008080);
    const platform::ScrollArea v = view();
    for (int r = v.top; r < v.bottom; ++r) {
      int n = top + (r - v.top);
      std::string text;
      uint32_t fg = 0;
      if (at >= 0 && n == at) {
        text = "a new line";
      } else {
        if (at >= 0 && n > at) --n;
        static const char* const kCode[] = {"int main(int argc, char** argv) {", "  for (i = 0; i < n; ++i)",
                                            "    total += count[i] * width;", "", "  return total;", "}",
                                            "// the sum of the widths"};
        text = std::to_string(n) + " " + kCode[n % 7];
        fg = kColours[n % 4];
      }
      put(s, v.left, r, std::string(static_cast<size_t>(v.right - v.left), ' '), 0, 0xFFFFFF);
      put(s, v.left, r, text, fg, 0xFFFFFF, n % 7 == 0 ? ATTR_BOLD : 0);
    }
    // The scroll bar beside the text: its thumb follows the top line.
    const int bar = v.right;
    for (int r = v.top; r < v.bottom; ++r) put(s, bar, r, r - v.top == top % (v.bottom - v.top) ? "#" : ".", 0, 0xC0C0C0);
    if (shape == TILED) {
      for (int r = 1; r < H - 1; ++r) {
        put(s, 0, r, "|", 0xFFFFFF, 0x000080);
        // The other window's rows differ in nearly every cell.
        std::string other = "|";
        for (int x = 31; x < W; ++x) other += static_cast<char>('a' + (r * 7 + x * x) % 26);
        put(s, 30, r, other, 0x000000, 0xFFFF00);
      }
    }
    if (shape == DIALOG_OVER) {
      for (int r = 6; r < 12; ++r) put(s, 15, r, std::string(30, ' '), 0x000000, 0xC0C0C0);
      put(s, 17, 7, "Replace this one?", 0x000000, 0xC0C0C0);
      put(s, 17, 10, "[ Yes ]  [ No ]", 0x000000, 0xC0C0C0, ATTR_REVERSE);
    }
    s.areas = {{0, 1, W, H - 1}, view()};
    if (shape == DIALOG_OVER) s.areas.push_back({16, 7, 44, 11});
    return s;
  }
};

struct ScrollCase {
  const char* name;
  Desk::Shape shape;
  bool margins;
};

class TtyScroll : public ::testing::TestWithParam<std::tuple<ScrollCase, ColorMode>> {};

// Moves of every kind, each frame played into the emulator: up and down by a few lines, by a
// page and by one, and a line pushed in or taken out in the middle of the view. Where the
// terminal can move the band, the frame costs less than drawing its rows again.
TEST_P(TtyScroll, MovedBandsShowTheFrame) {
  const auto& [c, mode] = GetParam();
  Desk desk{c.shape};
  Emulator emu(desk.W, desk.H);
  OutputWriter w(mode, c.margins);
  OutputWriter plain(mode, c.margins);  // the same frames without areas: no scrolling
  Cursor cur;
  cur.visible = true;
  cur.x = 5, cur.y = 4;
  auto first = desk.draw(0);
  emu.feed(w.frame(first, cur));
  first.areas.clear();
  plain.frame(first, cur);
  struct Step {
    int top, at;
    bool small;  // the whole band moves by a few lines: most of it stays on screen
  } steps[] = {{3, -1, true},   {1, -1, true},   {2, -1, true},   {12, -1, false}, {11, -1, true},
               {11, 15, false}, {11, -1, false}, {11, 25, false}, {11, -1, false}, {0, -1, false}};
  const bool can_scroll = c.shape != Desk::TILED || c.margins;
  for (const Step& st : steps) {
    Screen s = desk.draw(st.top, st.at);
    const std::string bytes = w.frame(s, cur);
    emu.feed(bytes);
    const std::string when = std::string(c.name) + ", top " + std::to_string(st.top) + ", at " + std::to_string(st.at);
    expect_shows(emu, s, mode, when);
    int cx, cy;
    emu.cursor(cx, cy);
    EXPECT_EQ(cx, cur.x) << when;
    EXPECT_EQ(cy, cur.y) << when;
    s.areas.clear();
    const size_t redrawn = plain.frame(s, cur).size();
    // Never much more than drawing the rows (the pens in force may differ between the two).
    EXPECT_LE(bytes.size(), redrawn + redrawn / 8 + 16) << when << ": " << tty_test::printable_bytes(bytes);
    if (can_scroll && st.small) {
      // A dialog over the band is drawn again where the band moved under it.
      const size_t factor = c.shape == Desk::DIALOG_OVER ? 1 : 2;
      EXPECT_LT(bytes.size() * factor, redrawn) << when << ": " << tty_test::printable_bytes(bytes);
    }
    if (!can_scroll) {
      // The other window beside the band would move too: the rows are drawn instead.
      EXPECT_EQ(bytes.find("\x1b[r"), std::string::npos) << when;
    }
    if (HasFailure()) return;
  }
}

const ScrollCase kScrollCases[] = {
    {"whole view", Desk::WHOLE_VIEW, false},
    {"whole view with margins", Desk::WHOLE_VIEW, true},
    {"tiled window", Desk::TILED, false},
    {"tiled window with margins", Desk::TILED, true},
    {"dialog over the view", Desk::DIALOG_OVER, false},
    {"dialog over the view with margins", Desk::DIALOG_OVER, true},
};

INSTANTIATE_TEST_SUITE_P(Bands, TtyScroll,
                         ::testing::Combine(::testing::ValuesIn(kScrollCases),
                                            ::testing::Values(ColorMode::Direct, ColorMode::Palette256,
                                                              ColorMode::Basic16)),
                         [](const auto& info) {
                           std::string n = std::string(std::get<0>(info.param).name) + "_" +
                                           std::to_string(static_cast<int>(std::get<1>(info.param)));
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
