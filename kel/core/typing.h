// Typing, tabs, automatic indentation and word wrap, at CURWP's cursor in CURBP.
#pragma once
#include <cstdint>
#include <string>

#include "kel/kel.h"

// Typing inserts (1) or overwrites (0); toggled by the window commands, shown by the status line.
extern uint16_t INSERTMODE;
// The indentation copied by SETINDENT: the blanks and tabs that begin the cursor line.
extern std::string SZINDENT;

// Types the character c (a code point), inserted as its UTF-8 bytes. In overwrite mode it
// replaces the whole character at the cursor; with word wrap on, reaching the margin moves the
// word being typed to a new line.
void DOCHAR(char32_t c);
int ENTER();       // "enter"
int TAB_RIGHT();   // "tab_right"
int SPLIT_LINE();  // "split_line": breaks the line, the cursor stays before the break

int SETINDENT();  // copies the cursor line's indentation into SZINDENT; gives its length
// Breaks the line at the cursor and indents the new line like the old one; 0 when refused.
int AUTOINDENT();
// Removes the blanks and tabs that begin at the cursor.
void DELETE_SPACE_RIGHT();

// The right margin of the buffer: a positive column below the line length limit, else 0 (no
// wrapping).
uint32_t RIGHTMARGIN(const BUFFER* bp);
// Moves the cursor back to the nearest place on its line where the line may be broken: the
// start of a word that follows a blank or tab and has other text before it on the line.
// Gives 0 and leaves the cursor where it was when there is none.
int FIND_BREAK();
// Breaks the cursor line before the word that crosses the margin, joining the following lines
// of the paragraph first while it is short. The cursor ends on the line after the break (or on
// the empty line that ends the paragraph, or at the end of the buffer's last line). Gives 0
// when a change was refused.
int WRAP_LINE();
int WRAP_PARA();        // "wrap_para": refills the paragraph at the cursor to the margin
int TOGGLE_WORDWRAP();  // "toggle_wordwrap"

// The word wrap that follows typing: breaks the cursor line before the last word that starts
// left of the margin, keeping the cursor behind the same character. Gives 1 when it broke.
int WRAP_TYPED();
