// The keys of the legacy xterm, VT and rxvt encodings: control bytes, CSI … ~ and CSI/SS3
// letter finals, each with its Shift/Alt/Ctrl forms.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::tty {

// The modifiers of an xterm-style parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
// `kitty`: bit 8 is Super there and 32 Meta; Meta counts as Alt either way.
uint8_t mods_from_param(int p, bool kitty = false);

// A key by a control byte (0x00…0x1F but ESC, and DEL).
bool control_key(unsigned char b, KeyEvent& out);
// CSI code ~ (also rxvt's ^ @ $ finals, which carry Ctrl, Ctrl+Shift and Shift).
bool tilde_key(int code, KeyEvent& out);
// CSI <letter>, with any modifiers in the second parameter.
bool csi_letter_key(char final, KeyEvent& out);
// SS3 <letter>: cursor and function keys, and the keypad in application mode.
bool ss3_key(char final, KeyEvent& out);

// Every legacy sequence this table knows with the key it gives, for checking the table
// against itself: no sequence may be a prefix of another that means something else.
std::vector<std::pair<std::string, KeyEvent>> legacy_sequences();

}  // namespace platform::tty
