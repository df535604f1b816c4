// Opening files into buffers and views, new untitled buffers, second views, and the lookups
// that bring an open file's view forward.
#pragma once
#include <string>

#include "kel/kel.h"

// The untitled buffer made at start-up is untouched and may be replaced by the first file.
extern uint16_t VIRGIN;
extern uint16_t NUNTITLED;  // the number given to the last untitled buffer

// Opens the file into a new buffer and view with the cursor at the 0-based line and offset;
// show 0 makes the window with painting off (the caller switches it on). 1 on success, 0 on
// a failure, which is reported.
int ADDFILE(const char* name, unsigned long line, uint32_t offset, int show);
// Shows the buffer b, made and filled elsewhere (nwindows 0), in a new view of its own, which
// becomes current; 0 when the window cannot be made (b goes then).
int SHOW_BUFFER(BUFFER* b);
int NEW_FILE();    // "new_file": an untitled buffer Untitled-n in a window of its own
int NEW_WINDOW();  // "new_window": a second view of the current buffer
// Brings the view of the file forward, or opens it.
void EDITFILE(const std::string& name);
// Makes the view of the file current at the start of the 0-based line, opening the file if
// needed; OPEN_ERROR_FILE leaves the window where it is. 0 for an empty name or a failure.
int XOPEN_FILE(const char* name, unsigned long line);
int OPEN_ERROR_FILE(const char* name, unsigned long line);

// Activates a document window and gives it the focus.
void BRING_FORWARD(HWND window);
// Makes the document window of view w (the current view), maximised as the other documents
// are; 0 when it cannot be made.
HWND CREATE_DOCUMENT(Window* w);
