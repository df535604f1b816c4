// The check that the emulator shows a frame: every cell, its character, colours and attributes.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/tty/color.h"
#include "platform/backend/tty/glyph.h"
#include "platform/window.h"
#include "tests/platform/tty_emulator.h"

namespace tty_test {

// What the emulator shows at each cell must be what the frame holds.
inline void expect_shows(const Emulator& emu, const platform::Screen& s, platform::tty::ColorMode mode,
                         const std::string& when) {
  using platform::Cell;
  using platform::tty::ColorMode;
  using platform::tty::terminal_color;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const Cell& want = s.at(x, y);
      const tty_test::ShownCell got = emu.cell(x, y);
      const std::string where = when + " at " + std::to_string(x) + "," + std::to_string(y);
      if (want.width == 0) {
        EXPECT_EQ(got.width, 0) << where;
        continue;
      }
      std::string text;
      platform::tty::append_utf8(text, want.ch);
      for (char32_t m : want.marks)
        if (m) platform::tty::append_utf8(text, m);
      if (text == " ") {
        // A blank shows only its background (and underline or reverse, if it has them).
        EXPECT_TRUE(got.text.empty() || got.text == " ") << where << ": " << got.text;
      } else {
        ASSERT_EQ(got.text, text) << where;
        EXPECT_EQ(got.fg, terminal_color(want.fg, mode)) << where;
        EXPECT_EQ(got.fg_indexed, mode != ColorMode::Direct) << where;
        EXPECT_EQ(got.bold, (want.attrs & ATTR_BOLD) != 0) << where;
      }
      EXPECT_EQ(got.width, want.width) << where;
      EXPECT_EQ(got.bg, terminal_color(want.bg, mode)) << where;
      EXPECT_EQ(got.underline, (want.attrs & ATTR_UNDERLINE) != 0) << where;
      EXPECT_EQ(got.reverse, (want.attrs & ATTR_REVERSE) != 0) << where;
    }
}

}  // namespace tty_test
