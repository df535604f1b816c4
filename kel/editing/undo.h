// The undo store of each buffer: records written by the editing and movement code, grouped by
// the command stamp, taken back group by group by the Undo command.
#pragma once
#include <cstdint>

#include "kel/kel.h"

// Flags of a record.
constexpr uint8_t UF_MODIFIED = 0x01;  // the buffer was modified
constexpr uint8_t UF_MARKED = 0x02;    // a block was marked in the view
constexpr uint8_t UF_MACRO = 0x04;     // a keyboard macro was playing
constexpr uint8_t UF_ANCHOR = 0x08;    // the view had an anchor line
constexpr uint8_t UF_PENDING = 0x10;   // written before a change that has not been made yet

// One record, carved from its buffer's heap; the buffer's chain runs from undoheadp (oldest)
// to undotailp (newest).
struct UNDORECORD {
  uint16_t kind;
  uint16_t stamp;      // the buffer's cmdstamp when written
  uint32_t line;       // number of the cursor line
  uint32_t offset;     // the cursor offset
  uint32_t markline;   // number of the anchor line
  uint32_t marko;
  uint8_t flags;       // UF_*
  uint8_t nch;         // bytes of ch; 0 when the cursor was at the end of its line
  char ch[4];          // the whole character at the cursor
  char* text;          // owned (kinds 5 and 11), or null
  unsigned long count;
  UNDORECORD* newer;
  UNDORECORD* older;
};

// Writes an undo record of the given kind for the current view (kind 0 clears the current
// buffer's store). The store owns text from then on, kept or not: it must come from
// UNDOTEXT_OF_BLOCK or UNDOTEXT (CURBP's heap). Positions are stored as line numbers.
//
// A record written just before a change (kinds 2, 3, 5, 6, 7, 9, 10, 12) stands only once the
// change is made: the next LCHANGE of the same command confirms it, and a refusal of a line
// primitive, the next record or the Undo command discards it while it is unconfirmed. So a refused change never
// leaves a record that undo would carry out.
//
// No memory for a record clears the store (with a status message): the records left could
// no longer be carried out on the text.
void SAVEUNDOINFO(int kind, char* text, unsigned long count);
void UNDO_CONFIRM();  // by LCHANGE: the announced change was made
void UNDO_REFUSED();  // by the line primitives: a change was refused

void UNDO();           // the command "undo": takes back the newest group
int CAN_UNDO();        // the current buffer holds a record to undo
void RESETUNDO(BUFFER* bp);  // discards every record of bp
// Changes undolevels (0 to 300; other values are ignored), trimming the stores of every view's
// buffer when it falls.
void SET_UNDO_LEVELS(int n);

// Texts for the records of kinds 5 and 11, in CURBP's heap; null when no memory is left (not
// reported). They keep every byte, NUL bytes and line feeds inside lines included, and their
// line breaks as such.
char* UNDOTEXT_OF_BLOCK(const LINE* sp, uint32_t so, const LINE* ep, uint32_t eo);
char* UNDOTEXT(const char* s, uint32_t n);  // n bytes of one line
// Inserts such a text at the cursor, which stays at its start. Gives 0 when a primitive
// refused part of it (the text is then put back as it was where it can be), else 1.
int INSERT_UNDOTEXT(const char* text);
void FREE_UNDOTEXT(BUFFER* bp, char* text);
