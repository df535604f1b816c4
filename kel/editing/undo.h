// The undo store of each buffer: records written by the editing and movement code, grouped by
// the command stamp, taken back group by group by the Undo command.
#pragma once
#include <cstdint>

#include "kel/kel.h"

// What a record says was done, at the record's cursor position, and so what Undo carries out.
enum UNDOKIND : uint16_t {
  UNDO_CLEAR = 0,        // not a record: SAVEUNDOINFO clears the store instead
  UNDO_POSITION = 1,     // a cursor position to return to
  UNDO_INSCHAR = 2,      // one character is about to be inserted: deleted again
  UNDO_DELCHAR = 3,      // the record's character is about to be deleted: inserted again
  UNDO_INSERTED = 4,     // count characters were inserted at the cursor: deleted again
  UNDO_DELBLOCK = 5,     // the marked block, the record's text, is about to be deleted
  UNDO_AUTOINDENT = 6,   // a line break and count blanks of indentation are about to be inserted
  UNDO_JOIN = 7,         // the line break at the cursor is about to be deleted: put back
  UNDO_NOTHING = 8,      // written by nobody; undone by the common steps alone
  UNDO_SPLIT = 9,        // split line is about to insert a line break: joined again
  UNDO_OVERTYPE = 10,    // the record's character is about to be replaced: stored back
  UNDO_REPLACED = 11,    // count characters replaced the record's text: that text comes back
  UNDO_NEWLINE = 12,     // Enter, typing or word wrap is about to insert a line break: joined again
};

// Flags of a record.
constexpr uint8_t UF_MODIFIED = 0x01;  // the buffer was modified
constexpr uint8_t UF_MARKED = 0x02;    // a block was marked in the view
constexpr uint8_t UF_MACRO = 0x04;     // a keyboard macro was playing
constexpr uint8_t UF_ANCHOR = 0x08;    // the view had an anchor line
constexpr uint8_t UF_PENDING = 0x10;   // written before a change that has not been made yet

// One record, carved from its buffer's heap; the buffer's chain runs from undoheadp (oldest)
// to undotailp (newest).
struct UNDORECORD {
  UNDOKIND kind;
  uint16_t stamp;      // the buffer's cmdstamp when written
  uint32_t line;       // number of the cursor line
  uint32_t offset;     // the cursor offset
  uint32_t markline;   // number of the anchor line
  uint32_t marko;
  uint8_t flags;       // UF_*
  uint8_t nch;         // bytes of ch; 0 when the cursor was at the end of its line
  char ch[4];          // the whole character at the cursor
  char* text;          // owned (UNDO_DELBLOCK, UNDO_REPLACED), or null
  unsigned long count;
  UNDORECORD* newer;
  UNDORECORD* older;
};

// Writes an undo record of the given kind for the current view (UNDO_CLEAR clears the current
// buffer's store). The store owns text from then on, kept or not: it must come from
// UNDOTEXT_OF_BLOCK or UNDOTEXT (CURBP's heap). Positions are stored as line numbers.
//
// A record written just before a change (UNDO_INSCHAR, UNDO_DELCHAR, UNDO_DELBLOCK,
// UNDO_AUTOINDENT, UNDO_JOIN, UNDO_SPLIT, UNDO_OVERTYPE, UNDO_NEWLINE) stands only once the
// change is made: the next LCHANGE of the same command confirms it, and a refusal of a line
// primitive, the next record or the Undo command discards it while it is unconfirmed. So a refused change never
// leaves a record that undo would carry out.
//
// No memory for a record clears the store (with a status message): the records left could
// no longer be carried out on the text.
void SAVEUNDOINFO(UNDOKIND kind, char* text, unsigned long count);
void UNDO_CONFIRM();  // by LCHANGE: the announced change was made
void UNDO_REFUSED();  // by the line primitives: a change was refused

void UNDO();           // the command "undo": takes back the newest group
int CAN_UNDO();        // the current buffer holds a record to undo
void RESETUNDO(BUFFER* bp);  // discards every record of bp
// Changes undolevels (0 to 300; other values are ignored), trimming the stores of every view's
// buffer when it falls.
void SET_UNDO_LEVELS(int n);

// Texts for the records of UNDO_DELBLOCK and UNDO_REPLACED, in CURBP's heap; null when no memory is left (not
// reported). They keep every byte, NUL bytes and line feeds inside lines included, and their
// line breaks as such.
char* UNDOTEXT_OF_BLOCK(const LINE* sp, uint32_t so, const LINE* ep, uint32_t eo);
char* UNDOTEXT(const char* s, uint32_t n);  // n bytes of one line
// Inserts such a text at the cursor, which stays at its start. Gives 0 when a primitive
// refused part of it (the text is then put back as it was where it can be), else 1.
int INSERT_UNDOTEXT(const char* text);
void FREE_UNDOTEXT(BUFFER* bp, char* text);
