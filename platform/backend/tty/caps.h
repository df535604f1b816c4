// What the tty backend asks of the terminal, from the environment, with an off switch for each
// protocol: KEL_TTY="no-kitty,no-modify-other-keys,no-mouse,no-paste,no-keypad,no-clipboard,
// margins,no-margins,colors=16|256|24bit,esc-delay=MS".
#pragma once

#include "platform/backend/tty/color.h"

namespace platform::tty {

struct Caps {
  ColorMode colors = ColorMode::Palette256;
  bool kitty_keys = true;          // CSI > 1 u, popped at exit
  bool modify_other_keys = true;   // CSI > 4;2 m, reset at exit
  bool mouse = true;               // button tracking with SGR reports
  bool bracketed_paste = true;
  bool keypad = true;              // DECKPAM, so the keypad's operators come apart from text
  bool clipboard = true;           // OSC 52
  bool margins = false;            // left and right margins (DECLRMM), for scrolling a narrow band
  int esc_delay_ms = 30;           // a lone Esc is a key once no byte follows for this long

  // From COLORTERM, TERM and KEL_TTY (null pointers for unset variables).
  static Caps from_environment(const char* colorterm, const char* term, const char* kel_tty);
};

}  // namespace platform::tty
