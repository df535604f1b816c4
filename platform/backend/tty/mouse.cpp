/*
 * Turns mouse reports into MouseEvents: both report forms are brought to one button code with
 * 1-based coordinates, which decode then splits into modifiers, button and action. A false return
 * may leave `out` partly filled, so it counts only after true.
 */
#include "platform/backend/tty/mouse.h"

namespace platform::tty {

namespace {

// The button code's bits: 0-1 button (3: none), 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 wheel.
bool decode(int code, int x, int y, bool release, MouseEvent& out) {
  out = MouseEvent{};
  out.x = x < 1 ? 0 : x - 1;
  out.y = y < 1 ? 0 : y - 1;
  if (code & 4) out.mods |= MOD_SHIFT;
  if (code & 8) out.mods |= MOD_ALT;
  if (code & 16) out.mods |= MOD_CTRL;
  const int button = code & 3;
  // Must come before the button lookup: code 128 has low bits 0 and would pass for the left
  // button.
  if (code & 128) return false;  // buttons 8 to 11
  if (code & 64) {
    // 64 is wheel up and 65 down; 66 and 67 are the sideways ones.
    if (release || button > 1) return false;  // horizontal wheels
    out.action = button == 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
    return true;
  }
  constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right,
                                      MouseButton::None};
  out.button = kButtons[button];
  if (code & 32)
    out.action = MouseAction::Move;
  else
    out.action = release ? MouseAction::Release : MouseAction::Press;
  return true;
}

}  // namespace

bool sgr_mouse(const Sequence& seq, MouseEvent& out) {
  if (seq.count < 3) return false;
  return decode(seq.param(0, 0), seq.param(1, 1), seq.param(2, 1), seq.final == 'm', out);
}

bool x10_mouse(unsigned char b, unsigned char x, unsigned char y, MouseEvent& out) {
  // Keeps the subtractions below from going under code 0 or column and row 1.
  if (b < 32 || x < 33 || y < 33) return false;
  const int code = b - 32;
  // X10 says "released" with button 3 and does not say which.
  if ((code & 3) == 3 && !(code & 96)) {
    // Clearing the low bits makes decode name the left button, so None replaces it afterwards.
    // Byte 39 is code 7, decoded as 4: a release with Shift.
    if (!decode(code & ~3, x - 32, y - 32, true, out)) return false;
    out.button = MouseButton::None;
    return true;
  }
  return decode(code, x - 32, y - 32, false, out);
}

}  // namespace platform::tty
