// Keys reported by their code: the kitty keyboard protocol's CSI code;mods u and xterm's
// modifyOtherKeys CSI 27;mods;code ~. Both name a key by the character it types unshifted
// (or, from xterm, shifted) and so let Ctrl+1, Ctrl+M apart from Enter and the like through.
#pragma once
#include <cstdint>

#include "platform/backend/backend.h"

namespace platform::tty {

// The key of code `code` with modifiers `mods` (MOD_* bits). Text keys take their virtual key
// from the US layout, and the character they type unless Ctrl is held; the keypad's own codes
// (57399…57427) give the keypad's keys. False for a code that is no key of ours.
bool key_for_code(uint32_t code, uint8_t mods, KeyEvent& out);

// The character the US layout types for a text key's character with Shift held ('a' → 'A',
// '1' → '!', ',' → '<'); c itself when Shift changes nothing.
char32_t shifted(char32_t c);

}  // namespace platform::tty
