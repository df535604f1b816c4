// Characters of UTF-8 text: a valid sequence is one character, an invalid byte is one of its
// own. Offsets are byte offsets and always lie on character starts.
#pragma once
#include <cstdint>
#include <string>

#include "kel/kel.h"

constexpr char32_t INVALIDCHAR = 0xFFFFFFFF;  // what UTF8_DECODE gives for an invalid byte

// Bytes of the character at offset o (o < n) of s; *c takes its code point, or INVALIDCHAR.
uint32_t UTF8_DECODE(const char* s, uint32_t n, uint32_t o, char32_t* c);
// The offset after the character at o (o < n).
uint32_t UTF8_NEXT(const char* s, uint32_t n, uint32_t o);
// The offset of the character before o (o > 0).
uint32_t UTF8_PREV(const char* s, uint32_t n, uint32_t o);
// Cells the character takes on the screen: 2 for wide ones, 0 for combining marks; controls
// and invalid bytes take 1 (they are drawn as a stand-in).
int UTF8_CELLS(char32_t c);

// The end of a text in at most cells cells, after "…" when it is cut: of a long path the
// file's name is what tells one file from another.
std::string UTF8_TAIL(const std::string& text, int cells);

// One character forward or back from a position, across line ends: 0 at the end (or start)
// of the buffer, 1 within the line, 2 when a line end was crossed.
int STEP_FORWARD(LINE*& lp, uint32_t& o);
int STEP_BACK(LINE*& lp, uint32_t& o);

// Characters that end a word although they are printable ASCII.
constexpr char DELIMITERS[] = "_()\"',#$@!%^&*{}[]?/|<>;.+-=~:";
// A word character: printable ASCII that is not a delimiter, or a letter, mark or digit
// beyond ASCII. The end of a line is none.
int ISWORDCHAR(const LINE* lp, uint32_t o);
