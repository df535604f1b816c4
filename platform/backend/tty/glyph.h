// What may reach the terminal as text: every character the writer sends goes through here, so
// that no control byte of a file, a name or a title can drive the user's terminal.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::tty {

// The character to show for c: C0 controls and DEL as their control pictures (U+2400…U+241F,
// U+2421), C1 controls, surrogates and values past U+10FFFF as U+FFFD; anything else itself.
char32_t printable(char32_t c);

// A mark that joins the character before it instead of taking a cell of its own.
bool is_combining(char32_t c);

// Columns the terminal gives c: 0, 1 or 2.
int columns(char32_t c);

void append_utf8(std::string& out, char32_t c);

// Decodes the UTF-8 character at the start of s into c and returns its length in bytes. An
// invalid byte gives U+FFFD and length 1; a sequence cut short by the end of s gives 0.
size_t decode_utf8(std::string_view s, char32_t& c);

// Text fit for a terminal title or a diagnostic: controls shown as their pictures; invalid
// bytes, C1 controls and characters without width that are no marks (bidirectional controls,
// zero-width ones) as U+FFFD, as the screen's cells show them; at most max_chars characters.
std::string printable_text(std::string_view utf8, size_t max_chars);

}  // namespace platform::tty
