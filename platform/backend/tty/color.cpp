/*
 * Reduces 24-bit colours to what a colour mode can show and writes the parameters that select
 * them. The value from terminal_color() is packed RGB in Direct mode and a palette index in the
 * others, so append_sgr_color() has to be given the same mode. Both palette searches share the
 * weighted distance(), but nearest_256() first rounds each channel to the cube separately.
 */
#include "platform/backend/tty/color.h"

#include <cstdlib>

namespace platform::tty {

namespace {

// The steps are uneven, so nearest_level() searches them instead of dividing.
constexpr int kCube[6] = {0, 95, 135, 175, 215, 255};

// The position in the table is the colour index that is sent to the terminal.
constexpr uint32_t kBasic[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int red(uint32_t c) { return (c >> 16) & 0xFF; }
int green(uint32_t c) { return (c >> 8) & 0xFF; }
int blue(uint32_t c) { return c & 0xFF; }

// Squared distance, weighted roughly as the eye weighs the channels.
int distance(int r1, int g1, int b1, int r2, int g2, int b2) {
  const int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// A tie keeps the lower level: 115 is 20 away from both 95 and 135 and gives index 1.
int nearest_level(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCube[i] - v) < std::abs(kCube[best] - v)) best = i;
  return best;
}

}  // namespace

int nearest_256(uint32_t rgb) {
  const int r = red(rgb), g = green(rgb), b = blue(rgb);
  const int ri = nearest_level(r), gi = nearest_level(g), bi = nearest_level(b);
  const int cube = distance(r, g, b, kCube[ri], kCube[gi], kCube[bi]);
  // The grey ramp runs 8, 18, … 238 in steps of 10.
  const int mean = (r + g + b) / 3;
  // Adding 5 rounds to the nearest step: a mean of 100 gives 97 / 10 = 9, which is level 98. A
  // mean of 255 would give 25 and is held at 23.
  int gray = mean < 8 ? 0 : (mean - 8 + 5) / 10;
  if (gray > 23) gray = 23;
  const int level = 8 + 10 * gray;
  // The cube wins a tie, so pure black gives 16.
  if (distance(r, g, b, level, level, level) < cube) return 232 + gray;
  // 0xFF0000 has the levels 5, 0, 0 and gives 16 + 180 = 196.
  return 16 + 36 * ri + 6 * gi + bi;
}

int nearest_16(uint32_t rgb) {
  int best = 0, best_d = -1;
  for (int i = 0; i < 16; ++i) {
    const uint32_t c = kBasic[i];
    const int d = distance(red(rgb), green(rgb), blue(rgb), red(c), green(c), blue(c));
    if (best_d < 0 || d < best_d) best = i, best_d = d;
  }
  return best;
}

uint32_t terminal_color(uint32_t rgb, ColorMode m) {
  // Drops the top byte, so that colours differing only there compare equal.
  rgb &= 0xFFFFFF;
  switch (m) {
    case ColorMode::Direct: return rgb;
    case ColorMode::Palette256: return static_cast<uint32_t>(nearest_256(rgb));
    case ColorMode::Basic16: return static_cast<uint32_t>(nearest_16(rgb));
  }
  return rgb;
}

void append_sgr_color(std::string& out, uint32_t value, ColorMode m, bool background) {
  switch (m) {
    case ColorMode::Direct:
      out += background ? "48;2;" : "38;2;";
      out += std::to_string(red(value)) + ';' + std::to_string(green(value)) + ';' +
             std::to_string(blue(value));
      break;
    case ColorMode::Palette256:
      out += background ? "48;5;" : "38;5;";
      out += std::to_string(value);
      break;
    case ColorMode::Basic16:
      // Index 1 gives 31, or 41 as background; index 9 gives 91, or 101.
      out += std::to_string((value < 8 ? 30 + value : 90 + value - 8) + (background ? 10 : 0));
      break;
  }
}

}  // namespace platform::tty
