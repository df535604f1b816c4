// The document window: one view in one MDI child, where input becomes editing. Its procedure
// (document.cpp) routes each message to a handler beside its subject.
#pragma once
#include "kel/kel.h"

extern HWND HWNDACTIVE;  // the active document window, or 0

// The message of the frame that centres the cursor line after a deferred arrangement.
constexpr UINT WM_TOCENTER = 1424;

LRESULT DOCUMENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
extern uint16_t NCOMMAND;  // the number of the input being handled, stamped into the buffer
Window* VIEW_OF(HWND hwnd);  // the view a document window shows, or null

// The end of every handled input: the command stamp, the display update, the autosave checks.
LRESULT END_OF_INPUT();

// document_life.cpp: the window takes its view from the MDI creation data (else the current
// view); the first one brings the editing menus and the status line, the last one takes them
// away, and the buffer goes with its last view. The size gives the view's rows and columns.
void DOCUMENT_CREATE(HWND hwnd, LPARAM lParam);
void DOCUMENT_DESTROY(HWND hwnd, Window* view);
void DOCUMENT_SIZE(Window* view, LPARAM lParam);
void DOCUMENT_SYSCOMMAND(WPARAM wParam);  // maximising and restoring set CONFIG.maximized

// document_activate.cpp: focus makes the view current and shows its caret; activation keeps
// HWNDACTIVE; a click that activates another document is eaten; a document under a maximised
// one validates its paints away.
void DOCUMENT_FOCUS(HWND hwnd, Window* view);
void DOCUMENT_BLUR(HWND hwnd);
void DOCUMENT_ACTIVATE(HWND hwnd, WPARAM wParam, LPARAM lParam);
void DOCUMENT_SETCURSOR(HWND hwnd);
LRESULT DOCUMENT_MOUSEACTIVATE(HWND hwnd, LPARAM lParam);
void DOCUMENT_NCACTIVATE(HWND hwnd);     // document windows have no minimise box
void DOCUMENT_POSCHANGING(LPARAM lParam);
void DOCUMENT_PAINT(HWND hwnd, Window* view);

// document_scroll.cpp: the scroll bar moves the view, never the cursor; a key that scrolled is
// released. SCROLL_UP and SCROLL_DOWN scroll the current view by n lines without moving the
// cursor; the uncovered rows are painted at once.
LRESULT DOCUMENT_VSCROLL(HWND hwnd, Window* view, WPARAM code, LPARAM lParam);
void DOCUMENT_KEYUP();
void SCROLL_UP(int n);
void SCROLL_DOWN(int n);
