// The MDI client: document windows inside one frame, their activation, maximising, arranging
// and the list of them in the frame's Window menu.
#pragma once
#include "platform/types.h"

// The lpCreateParams of the "MDICLIENT" window.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu = 0;  // the submenu that lists the document windows (0: none yet)
  UINT idFirstChild = 0;  // the command id of the first document window
};

// WM_MDICREATE's lParam. The child's CREATESTRUCT carries a pointer to it as lpCreateParams;
// lParam is the program's own value.
struct MDICREATESTRUCT {
  const char* szClass = nullptr;
  const char* szTitle = nullptr;
  HINSTANCE hOwner = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // CW_USEDEFAULT: the next cascade place
  DWORD style = 0;                   // WS_MAXIMIZE, WS_VSCROLL, WS_HSCROLL …
  LPARAM lParam = 0;
};

// WM_MDITILE's wParam.
constexpr WPARAM MDITILE_VERTICAL = 0, MDITILE_HORIZONTAL = 1;

// Messages to the client (the numbers are in consts.h):
//   WM_MDICREATE   lParam MDICREATESTRUCT*; returns the new child, created visible and active.
//   WM_MDIDESTROY  wParam the child.
//   WM_MDIACTIVATE wParam the child to activate. The children hear WM_MDIACTIVATE with
//                  wParam TRUE for the one activated, FALSE for the one deactivated, and
//                  lParam MAKELONG(activated, deactivated).
//   WM_MDIGETACTIVE  returns MAKELONG(active child, 1 when it is maximised).
//   WM_MDINEXT     wParam the child (0: the active one), lParam 0 the next, 1 the previous.
//   WM_MDIMAXIMIZE, WM_MDIRESTORE  wParam the child.
//   WM_MDICASCADE, WM_MDITILE (wParam MDITILE_*)  restore a maximised child first.
//   WM_MDISETMENU  lParam MAKELONG(frame menu, window menu), 0 keeps the one in use; the frame
//                  gets the new menu and the list moves to the new window menu. Returns the
//                  old frame menu. With wParam TRUE only the list is brought up to date.
//
// While a child is maximised its system menu is item 0 of the frame's menu bar and its restore
// box the last item (so the bar has two items more), and the frame's caption reads
// "frame text - [child title]". Choices from those boxes go to the child as WM_SYSCOMMAND
// (menu.h). A WM_COMMAND with an SC_* id that reaches DefFrameProc goes to the active child as
// WM_SYSCOMMAND: a program that carries such a command out itself does not pass it on.
// Ids from idFirstChild on are the Window menu's entries: DefFrameProc activates the child.
//
// DefMDIChildProc: WM_CLOSE destroys the child through the client; WM_CHILDACTIVATE,
// WM_MOUSEACTIVATE and WM_SETFOCUS activate it; SC_NEXTWINDOW, SC_PREVWINDOW, SC_MAXIMIZE,
// SC_RESTORE go to the client and SC_MINIMIZE does nothing. A child should go by
// WM_MDIDESTROY: then the next child is active before the going one hears WM_DESTROY.

LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wp, LPARAM lp);
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wp, LPARAM lp);
// Ctrl+F4 (close), Ctrl+F6 and Ctrl+Shift+F6 (next, previous) for the active child; TRUE when
// the key was taken.
BOOL TranslateMDISysAccel(HWND client, MSG* msg);
