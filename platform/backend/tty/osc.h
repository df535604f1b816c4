// Operating-system commands the backend sends: the window title and the clipboard offer.
#pragma once
#include <string>
#include <string_view>

namespace platform::tty {

// Sets the terminal's title (OSC 2). The title is made printable first and kept short, so no
// byte of it can end the command early or start another.
std::string title_sequence(std::string_view title);

// Offers text to the clipboard (OSC 52, base64); empty when the text is too large to send.
std::string clipboard_sequence(std::string_view text);

std::string base64(std::string_view bytes);

}  // namespace platform::tty
