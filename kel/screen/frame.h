// The frame window. Stand-in until the frame's module is written: its size, closing and
// destruction, the hand-off from a second copy, and the few commands that opening files and
// windows needs.
#pragma once
#include "kel/kel.h"

extern int16_t CXFRAME, CYFRAME;  // the frame's client size
extern uint16_t EXITING;          // the frame is being destroyed: documents switch no menus

// WM_USER with this wParam carries a command line handed over by a second copy (lParam: the
// HANDOFF record).
constexpr WPARAM WPARAM_HANDOFF = 1948;

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the MDI client over the frame's client area above the status line (the whole area
// when there is none), and the status line below it.
void PLACE_CLIENT();

// The questions before buffers are closed: 1 when the buffer (every buffer) may go.
int QUERYCLOSEBUFFER(BUFFER* buffer);
int QUERYCLOSEALLBUFFERS();

// The command dispatch of a document window, for menu and key identifiers.
enum COMMANDRESULT { CMD_UNKNOWN = 0, CMD_DONE = 1, CMD_DONE_NOUPDATE = 2 };
COMMANDRESULT DOCUMENT_COMMAND(HWND window, UINT id);
