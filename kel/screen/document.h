// The document window: one view in one MDI child, where input becomes editing.
#pragma once
#include "kel/kel.h"

extern HWND HWNDACTIVE;            // the active document window, or 0
extern uint16_t BLBUTTONPRESSED;   // a left press in a view started a drag

// The message of the frame that centres the cursor line after a deferred arrangement.
constexpr UINT WM_TOCENTER = 1424;

LRESULT DOCUMENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
extern uint16_t NCOMMAND;  // the number of the input being handled, stamped into the buffer
Window* VIEW_OF(HWND hwnd);  // the view a document window shows, or null

// Scroll the current view by n lines without moving the cursor; the uncovered rows are
// painted at once.
void SCROLL_UP(int n);
void SCROLL_DOWN(int n);

// Asks before the last view of a modified buffer closes: 1 when the window may close.
int QUERYCLOSECHILD(HWND hwnd);
// "name has been changed.  Save before closing?" with Yes, No and Cancel; the button chosen.
int ASK_SAVE(const BUFFER* buffer);
// The Save command: the buffer under its name, or through Save As when it has none.
void SAVE_FILE();

// The end of every handled input: the command stamp, the display update, the autosave checks.
LRESULT END_OF_INPUT();

// Installs CLIENTWNDPROC on the MDI client.
void SUBCLASS_CLIENT();
LRESULT CLIENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
