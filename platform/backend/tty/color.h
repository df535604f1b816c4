// Colours as the terminal can show them: 24-bit, the 256-colour palette or the 16 basic ones.
#pragma once
#include <cstdint>
#include <string>

namespace platform::tty {

enum class ColorMode : uint8_t { Direct, Palette256, Basic16 };

// The palette entry nearest to 0x00RRGGBB among the 6x6x6 cube and the grey ramp (16…255).
int nearest_256(uint32_t rgb);
// The nearest of the 16 basic colours (0…15, in the usual VGA shades).
int nearest_16(uint32_t rgb);

// What the terminal is told for rgb in mode m: rgb itself, or its palette index. Two colours
// that give the same value look the same, so the writer compares these.
uint32_t terminal_color(uint32_t rgb, ColorMode m);

// Appends the SGR parameters (without CSI or 'm') that select the value of terminal_color().
void append_sgr_color(std::string& out, uint32_t value, ColorMode m, bool background);

}  // namespace platform::tty
