// Keys as the window system sees them: which virtual key and shift state types a character
// (a US layout, which the editor's key table assumes), and the editor's key names.
#pragma once
#include <string>

#include "platform/backend/backend.h"

namespace platform {

// The key that types c: letters give 'A'..'Z' (Shift for capitals), digits '0'..'9', the
// punctuation its VK_OEM_* key with Shift where the US layout needs it. Characters outside the
// layout get vk 0 and only the character. `ch` of the result is c.
KeyEvent key_for_char(char32_t c);

// The name of a key in the editor's key table ("Ctrl+Shift+Left", "Gray *", "Alt+<", "F10",
// "BkSp", "Enter"); empty for a key without one.
std::string key_name(const KeyEvent& k);

}  // namespace platform
