// Colours for terminals without 24-bit colour, and what the environment says a terminal can do.
#include <gtest/gtest.h>

#include "platform/backend/tty/caps.h"
#include "platform/backend/tty/color.h"

namespace {

using platform::tty::Caps;
using platform::tty::ColorMode;

// Runs tables of inputs through two colour lookups, which turn an 0xRRGGBB value into a palette
// index, and through a parser that turns three strings into a set of terminal abilities. The
// strings are passed as arguments, so the tests never change the process environment. A wrong row
// fails with its input in the message, and the rows after it still run.
TEST(TtyColor, NearestOfThe256) {
  // Cube entries are 16 + 36r + 6g + b with levels 0, 95, 135, 175, 215 and 255: 0x5F87AF has
  // levels 1, 2, 3, so 16 + 36 + 12 + 3 = 67. Greys start at 232 with value 8 and rise by 10, so
  // 0x808080 is 232 + 12 = 244.
  const std::pair<uint32_t, int> cases[] = {
      {0x000000, 16},  {0xFFFFFF, 231}, {0xFF0000, 196}, {0x00FF00, 46},  {0x0000FF, 21},
      {0x5F87AF, 67},  // on the cube exactly
      {0x808080, 244}, {0xC0C0C0, 250}, {0x080808, 232}, {0xEEEEEE, 255},  // greys
      {0x000080, 18},  {0x008080, 30},  {0x800000, 88},
  };
  for (const auto& [rgb, index] : cases)
    EXPECT_EQ(platform::tty::nearest_256(rgb), index) << std::hex << rgb;
}

TEST(TtyColor, NearestOfThe16) {
  const std::pair<uint32_t, int> cases[] = {
      {0x000000, 0}, {0x000080, 4}, {0xC0C0C0, 7},  {0x808080, 8},  {0xFF0000, 9},
      {0x008080, 6}, {0xFFFFFF, 15}, {0x101010, 0}, {0xF0F0F0, 15}, {0xFFFF40, 11},
  };
  for (const auto& [rgb, index] : cases)
    EXPECT_EQ(platform::tty::nearest_16(rgb), index) << std::hex << rgb;
}

TEST(TtyCaps, FromTheEnvironment) {
  // A null pointer stands for an unset variable. The third string overrides what the first two
  // imply, and an unknown word or a malformed number in it changes nothing: "esc-delay=x" leaves
  // 30.
  struct Case {
    const char *colorterm, *term, *kel_tty;
    ColorMode colors;
    bool kitty, clipboard, mouse;
    int esc_delay;
  } cases[] = {
      {"truecolor", "xterm-256color", nullptr, ColorMode::Direct, true, true, true, 30},
      {"24bit", "xterm", nullptr, ColorMode::Direct, true, true, true, 30},
      {nullptr, "xterm-256color", nullptr, ColorMode::Palette256, true, true, true, 30},
      {nullptr, "tmux-256color", nullptr, ColorMode::Palette256, true, true, true, 30},
      {nullptr, "xterm", nullptr, ColorMode::Basic16, true, true, true, 30},
      {nullptr, "linux", nullptr, ColorMode::Basic16, true, false, true, 30},
      {nullptr, nullptr, nullptr, ColorMode::Basic16, true, true, true, 30},
      {"truecolor", "xterm", "colors=256,no-kitty", ColorMode::Palette256, false, true, true, 30},
      {nullptr, "xterm", "no-mouse,esc-delay=80,no-clipboard,bogus", ColorMode::Basic16, true,
       false, false, 80},
      {nullptr, "xterm", "colors=24bit,esc-delay=x", ColorMode::Direct, true, true, true, 30},
  };
  for (const Case& c : cases) {
    const Caps caps = Caps::from_environment(c.colorterm, c.term, c.kel_tty);
    const std::string what = std::string(c.term ? c.term : "-") + " " + (c.kel_tty ? c.kel_tty : "");
    EXPECT_EQ(caps.colors, c.colors) << what;
    EXPECT_EQ(caps.kitty_keys, c.kitty) << what;
    EXPECT_EQ(caps.clipboard, c.clipboard) << what;
    EXPECT_EQ(caps.mouse, c.mouse) << what;
    EXPECT_EQ(caps.esc_delay_ms, c.esc_delay) << what;
  }
}

}  // namespace
