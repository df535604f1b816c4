// The document window's messages, routed to their handlers: characters, commands, the mouse
// and the scroll bar are carried out on the current view, each followed by one display update.
#include "kel/screen/document.h"

#include "kel/options/status.h"
#include "kel/core/typing.h"
#include "kel/editing/block.h"
#include "kel/editing/macro.h"
#include "kel/files/autosave.h"
#include "kel/screen/display.h"
#include "kel/screen/frame.h"
#include "kel/screen/move.h"
#include "kel/search/replace.h"

uint16_t NCOMMAND = 0;  // stamped into the current buffer after each input

Window* VIEW_OF(HWND hwnd) { return reinterpret_cast<Window*>(GetWindowLongPtr(hwnd, 0)); }

LRESULT END_OF_INPUT() {
  // While a macro plays, its commands are one group and the screen waits for its end.
  if (CURBP && !PLAYING) CURBP->cmdstamp = NCOMMAND++;
  LASTFLAG = THISFLAG;
  if (PLAYING)
    UPDPOS();
  else
    UPDATE_DISPLAY();
  AUTOSAVE_CHECKS();
  return 0;
}

LRESULT DOCUMENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  THISFLAG = 0;
  if (RECORDING && (message < WM_MOUSEFIRST || message > WM_MOUSELAST)) RECORD(message, wParam, lParam, 0);
  Window* view = VIEW_OF(hwnd);
  if (!view && message != WM_CREATE) return DefMDIChildProc(hwnd, message, wParam, lParam);
  switch (message) {
    // Life, focus and activation (document_life.cpp, document_activate.cpp).
    case WM_CREATE: DOCUMENT_CREATE(hwnd, lParam); return 0;
    case WM_DESTROY: DOCUMENT_DESTROY(hwnd, view); return 0;
    case WM_SIZE: DOCUMENT_SIZE(view, lParam); break;
    case WM_SYSCOMMAND: DOCUMENT_SYSCOMMAND(wParam); break;
    case WM_SETFOCUS:
      END_REPLACING();  // replace.cpp
      DOCUMENT_FOCUS(hwnd, view);
      break;
    case WM_KILLFOCUS: DOCUMENT_BLUR(hwnd); return 0;
    case WM_MDIACTIVATE: DOCUMENT_ACTIVATE(hwnd, wParam, lParam); return 0;
    case WM_SETCURSOR: DOCUMENT_SETCURSOR(hwnd); break;
    case WM_MOUSEACTIVATE: return DOCUMENT_MOUSEACTIVATE(hwnd, lParam);
    case WM_NCACTIVATE: DOCUMENT_NCACTIVATE(hwnd); break;
    case WM_WINDOWPOSCHANGING: DOCUMENT_POSCHANGING(lParam); break;
    case WM_PAINT: DOCUMENT_PAINT(hwnd, view); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_CLOSE:
      if (QUERYCLOSECHILD(hwnd)) break;  // frame_close.cpp
      return END_OF_INPUT();
    // Input.
    case WM_CHAR:
      REFRAME();
      DOCHAR(static_cast<char32_t>(wParam));  // typing.cpp
      return END_OF_INPUT();
    case WM_PASTETEXT:
      REFRAME();
      // One insertion with one undo record, without indentation, overwriting or wrapping.
      PASTE_TEXT(reinterpret_cast<const char*>(lParam), wParam);  // block_clip.cpp
      return END_OF_INPUT();
    case WM_COMMAND:
      switch (DOCUMENT_COMMAND(hwnd, static_cast<UINT>(LOWORD(wParam)))) {  // frame_dispatch.cpp
        case CMD_UNKNOWN: break;
        case CMD_DONE_NOUPDATE: return 0;
        case CMD_DONE: return END_OF_INPUT();
      }
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      DOCUMENT_KEYUP();  // document_scroll.cpp
      if (message == WM_SYSKEYUP) break;
      return 0;
    case WM_VSCROLL: return DOCUMENT_VSCROLL(hwnd, view, wParam, lParam);
    case WM_TIMER: AUTOSAVE_CHECKS(); return 0;
    case WM_TOCENTER: view->TOCENTER(); return END_OF_INPUT();
    // The mouse (move_mouse.cpp); the right button opens the window list.
    case WM_LBUTTONDOWN: MOUSE_PRESS(hwnd, wParam, lParam); return END_OF_INPUT();
    case WM_MOUSEMOVE: return MOUSE_DRAG(wParam, lParam) ? END_OF_INPUT() : 0;
    case WM_LBUTTONUP: ReleaseCapture(); return END_OF_INPUT();
    case WM_LBUTTONDBLCLK: return MOUSE_DOUBLECLICK() ? END_OF_INPUT() : 0;
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDOWN:
      END_REPLACING();
      WINDOW_LIST();
      return 0;
  }
  return DefMDIChildProc(hwnd, message, wParam, lParam);
}
