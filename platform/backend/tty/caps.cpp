/*
 * Decides which terminal features to use from three strings that the caller supplies. The
 * initialisers in Caps come first, then COLORTERM and TERM choose the colour mode, and the option
 * list is applied last, from left to right. An explicit option therefore overrides the detected
 * value, and "margins,no-margins" ends with margins off.
 */
#include "platform/backend/tty/caps.h"

#include <string_view>

namespace platform::tty {

Caps Caps::from_environment(const char* colorterm, const char* term, const char* kel_tty) {
  Caps caps;
  const std::string_view ct = colorterm ? colorterm : "";
  const std::string_view tm = term ? term : "";
  if (ct == "truecolor" || ct == "24bit")
    caps.colors = ColorMode::Direct;
  else if (tm.find("256color") != std::string_view::npos)
    caps.colors = ColorMode::Palette256;
  else
    caps.colors = ColorMode::Basic16;
  // The Linux console keeps no clipboard and prints what it does not understand.
  if (tm == "linux") caps.clipboard = false;

  std::string_view opts = kel_tty ? kel_tty : "";
  while (!opts.empty()) {
    const size_t comma = opts.find(',');
    // Without a comma the whole remainder is the last option. Empty and unknown items match no
    // branch and are passed over.
    const std::string_view o = opts.substr(0, comma);
    opts = comma == std::string_view::npos ? std::string_view{} : opts.substr(comma + 1);
    if (o == "no-kitty") caps.kitty_keys = false;
    else if (o == "no-modify-other-keys") caps.modify_other_keys = false;
    else if (o == "no-mouse") caps.mouse = false;
    else if (o == "no-paste") caps.bracketed_paste = false;
    else if (o == "no-keypad") caps.keypad = false;
    else if (o == "no-clipboard") caps.clipboard = false;
    else if (o == "margins") caps.margins = true;
    else if (o == "no-margins") caps.margins = false;
    else if (o == "colors=16") caps.colors = ColorMode::Basic16;
    else if (o == "colors=256") caps.colors = ColorMode::Palette256;
    else if (o == "colors=24bit") caps.colors = ColorMode::Direct;
    else if (o.starts_with("esc-delay=")) {
      // Characters other than digits are skipped, so "25ms" gives 25. No digit is added once the
      // value reaches 10000, which keeps it at 99999 or less; zero or no digits leaves the default
      // delay.
      int ms = 0;
      for (char c : o.substr(10))
        if (c >= '0' && c <= '9' && ms < 10000) ms = ms * 10 + (c - '0');
      if (ms > 0) caps.esc_delay_ms = ms;
    }
  }
  return caps;
}

}  // namespace platform::tty
