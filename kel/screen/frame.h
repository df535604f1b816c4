// The frame window: its messages, the routing of every command to its operation, the greying
// of the menu items, and the questions before modified buffers are closed.
#pragma once
#include "kel/kel.h"

extern int16_t CXFRAME, CYFRAME;  // the frame's client size
extern uint16_t EXITING;          // the frame is being destroyed: documents switch no menus
extern uint16_t FMINIMIZED;       // the frame is an icon: commands and right clicks are ignored

// WM_USER with this wParam carries a command line handed over by a second copy (lParam: the
// HANDOFF record).
constexpr WPARAM WPARAM_HANDOFF = 1948;
// Posted to the frame after the deferred arrangement: every view centres its cursor line.
constexpr UINT WM_CENTERALL = 1425;

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Puts the MDI client over the frame's client area above the status line (the whole area
// when there is none), and the status line below it.
void PLACE_CLIENT();

// The questions before buffers are closed: 1 when the buffer (every buffer) may go.
int QUERYCLOSEBUFFER(BUFFER* buffer);
int QUERYCLOSEALLBUFFERS();
// Asks before the last view of a modified buffer closes: 1 when the window may close.
int QUERYCLOSECHILD(HWND hwnd);
// "name has been changed.  Save before closing?" with Yes, No and Cancel; the button chosen.
int ASK_SAVE(const BUFFER* buffer);

// Greys and enables the items of the menu bar by the state, for every menu activation.
void INITIALIZEMENU(HMENU menu);

// The command dispatch of a document window, for menu and key identifiers.
enum COMMANDRESULT { CMD_UNKNOWN = 0, CMD_DONE = 1, CMD_DONE_NOUPDATE = 2 };
COMMANDRESULT DOCUMENT_COMMAND(HWND window, UINT id);
// The dispatch while no document window exists: the commands that need none.
void NOFILE_COMMAND(HWND frame, UINT id);
// The identifier is one the document dispatch carries out (menu items, keys, system commands).
bool DISPATCHED(UINT id);
// The operation a menu item or system command of that identifier runs when it takes no window
// of its own, or null.
using COMMANDPROC = void (*)();  // as the command table has it
COMMANDPROC MENU_COMMAND(UINT id);
