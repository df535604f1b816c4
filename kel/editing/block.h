// Blocks: the anchor, the normalised block, its size and text, the removal of lines and
// blocks, the insertion of texts, and the block and clipboard commands.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "kel/kel.h"

struct POSITION {
  LINE* lp = nullptr;
  uint32_t o = 0;
};
// The current view's block from SETBLOCK (the end exclusive); valid until the text changes.
extern POSITION STARTBLOCK, ENDBLOCK;

// The largest block text, with its NUL, that copy, cut, delete and paste take ("Block too
// big" beyond): what a global memory block holds.
extern unsigned long NMAXBLOCK;

// Anchor and block.
void MOVE_ANCHOR();   // Window::MOVEANCHOR of CURWP
void UNMARK();        // drops the current view's block
void UNMARK_BLOCK();  // "unmark_block": drops the block, the cursor back at the anchor
void SETBLOCK();      // STARTBLOCK and ENDBLOCK from CURWP (line numbers made current first)
// The block text without its NUL: its characters with CR LF at every line break.
unsigned long BLOCKSIZEX();
void COPYBLOCK(char* dst);  // the block text and a NUL; dst holds BLOCKSIZEX() + 1 bytes
// Puts the block text (n bytes with its NUL) on the clipboard: 1 once it is there, 0 when
// refused (too big, no memory, or the clipboard could not be opened; each reported).
int CLIP_COPY(unsigned long n);
void TOO_BIG();   // beep, "Block too big"
void NO_BLOCK();  // beep, "No block marked"

// Inserts s at the cursor, which stays at the start of the inserted text. CR LF, a lone CR and
// a lone LF each break the line. Gives what was inserted, a byte or a line break each. When a
// primitive refuses part of it, the text is put back as it was and the result is 0 (or, when
// even that is refused, what is left inserted).
unsigned long INSERT_STRING(const char* s);
unsigned long INSERT_STRING(const char* s, size_t n);  // n bytes, NUL bytes among them
// The same for a text given as nbreaks + 1 pieces, the parts between its line breaks, which
// next() gives one after the other.
unsigned long INSERT_LINES(size_t nbreaks, const std::function<std::string_view()>& next);

// Unlinks a line of CURBP and frees it. Positions on it move to the start of the next line,
// or to the end of the previous one when it is the last; the only line is never freed.
void LFREE(LINE* lp);
// Removes STARTBLOCK .. ENDBLOCK; 1 when done, 0 when refused (read-only, a joined line too
// long, no memory; each reported) with the text unchanged.
int DELETEMARKEDBLOCK();
// DELETE_BLOCK's work: 1 when the marked block was deleted (and recorded for undo).
int REMOVE_BLOCK();
// Removes leading blanks, up to one tab width or through the first tab, from the first n
// bytes of lp; gives the bytes removed.
unsigned UNINDENT_LINE(LINE* lp, unsigned n);

// The commands.
void COPY();
void COPY_BLOCK();
void COPY_LINE();
void CUT();
void CUT_BLOCK();
void CUT_LINE();
void PASTE();
void DELETE_BLOCK();
void INDENT_BLOCK();
void UNINDENT_BLOCK();
void UPPERCASE();
void LOWERCASE();
void CHANGE_CASE();

// A paste from the terminal (WM_PASTETEXT): n bytes of UTF-8 text at the cursor, as one
// insertion with one undo record, without automatic indentation, overwriting or wrapping; a
// marked block is replaced (or left) as PASTE does. The cursor ends behind the text.
void PASTE_TEXT(const char* s, size_t n);
