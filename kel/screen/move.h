// Cursor movement and selection: the commands, the primitives other modules build on, the
// mouse, and the Goto Line dialog. Every command works on CURWP and CURBP and leaves the
// drawing to UPDATE_DISPLAY.
#pragma once
#include <cstdint>

#include "kel/kel.h"

// Flags of the command running now and of the one before it; bit 0: a vertical move that
// used the goal column. The document window clears THISFLAG on every message and copies it to
// LASTFLAG after each input.
extern uint16_t THISFLAG, LASTFLAG;
constexpr uint16_t CF_VERTICAL = 0x01;
extern uint32_t NOLDGOAL;  // the goal column of vertical moves, an absolute column
// Lines scrolled when a vertical move runs into the top or bottom row: 1, and 2 while the key
// is held (the document window sets it back to 1 when the key is released).
extern int NSCROLL;

// Primitives. The character steps take a character with the combining marks that join it.
int PREV_CHAR();  // 0 at the start of the buffer, else 1
int NEXT_CHAR();  // 0 at the end of the buffer, else 1
int INWORD();     // the character at the cursor is a word character
// The cursor to line number n (from 0), keeping doto; 1 when the line exists, 0 when the
// buffer is shorter (the cursor is then on the last line).
int GOTOLINE(unsigned long n);
void GOTOBOF();
void BEGINNING_OF_BLOCK();
void BEGINNING_OF_PARAGRAPH();
void NEXT_WORD();
void PREV_WORD();

// Character and line-end moves.
void CURSOR_LEFT();
void CURSOR_RIGHT();
void SELECT_CHAR_LEFT();
void SELECT_CHAR_RIGHT();
void BEGINNING_OF_LINE();
void END_OF_LINE();
void SELECT_TO_BOL();
void SELECT_TO_EOL();

// Vertical moves, pages and the window rows.
void CURSOR_UP();
void CURSOR_DOWN();
void SELECT_LINE_UP();
void SELECT_LINE_DOWN();
void PAGEUP();
void PAGEDOWN();
void SELECT_PAGE_UP();
void SELECT_PAGE_DOWN();
void WINDOW_UP();    // the text and the cursor one line up the screen
void WINDOW_DOWN();  // ... down
void TOP_OF_WINDOW();
void BOTTOM_OF_WINDOW();

// The buffer's ends.
void BEGINNING_OF_BUFFER();
void END_OF_BUFFER();
void SELECT_TO_TOP();
void SELECT_TO_END();
void SELECT_ALL();

// Words and lines.
void WORD_LEFT();
void WORD_RIGHT();
void SELECT_WORD_LEFT();
void SELECT_WORD_RIGHT();
void SELECT_WORD();
void SELECT_WHITESPACE();
void SELECT_LINE();

// The mouse. A position holds the client x in its low 16 bits and y, signed, in the high 16;
// keys carries MK_SHIFT while Shift is held.
void LEFTBUTTONDOWN(WPARAM keys, LPARAM pos);
void GOTO_MOUSE(LPARAM pos);
// Extends the selection to the mouse while the left button is down. Above or below the
// window it scrolls by 2 lines a step, paced by a timer, while the window holds the capture
// and no other mouse move comes.
void MOUSE_MOVE(LPARAM pos);
// The document window's left button: a press takes the capture and places the cursor; a move
// with the button held since a press in the view drags (1 when it did); a double click selects
// the word or the run of blanks at the cursor (1 when there was a view).
extern uint16_t BLBUTTONPRESSED;  // a left press in a view started a drag
void MOUSE_PRESS(HWND hwnd, WPARAM keys, LPARAM pos);
int MOUSE_DRAG(WPARAM keys, LPARAM pos);
int MOUSE_DOUBLECLICK();

// The Goto Line command and its dialog (template 18).
void GOTO_LINE();
BOOL GOTOLINEDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
