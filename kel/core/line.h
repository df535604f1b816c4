// The line editing primitives and the deletion commands. Every change of a buffer's text goes
// through them; they work at CURWP's cursor in CURBP and keep every view of the buffer valid.
#pragma once
#include <cstdint>

#include "kel/kel.h"

// The longest line a change may make; longer ones are refused ("Line too long"). The bound
// keeps a grown line's rounded size within 32 bits.
extern uint32_t NMAXLINE;

// Marks CURBP modified and gives the update flags f (with WFHARD when the buffer has several
// views) to every view of CURBP.
void LCHANGE(int f);

// The primitives give 1 on success and 0 when nothing was done: a read-only buffer (beep), no
// memory ("Insufficient memory."), or a line that would be too long.
int INSERTTEXT(const char* s, uint32_t n);  // at the cursor; the cursor ends after the text
int INSERTCHAR(char c);
int INSERTCR();     // breaks the line; the cursor ends at the start of the new line
int DELETE_CHAR();  // the character (a whole UTF-8 sequence) at the cursor; 0 at a line's end
// The combining marks at the cursor, each recorded for undo: they belong to the character just
// deleted or overwritten and would otherwise join the one in front.
int DELETE_MARKS();
int DELETECR();     // joins the next line to the cursor line; 0 on the last line
// Deletes n units forward from the cursor, a byte or a line end each (the counts that callers
// record are byte counts). Gives 0 when the buffer ends first, after deleting what there was.
int LDELETE(unsigned long n);
// Deletes from the cursor to (ep, eo), which lies at or after it.
int LDELETETO(LINE* ep, uint32_t eo);

// The deletion commands: "backspace", "delete", "delete_word_left", "delete_word_right",
// "delete_to_eol", "delete_line".
void BACKSPACE();
void DEL();
void DELETE_WORD_LEFT();
void DELETE_WORD_RIGHT();
void DELETE_TO_EOL();
void DELETE_LINE();
