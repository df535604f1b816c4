// The frame window's messages: its size and place, closing and the end of the session, the
// commands of the menus and keys, the menus' greying, the hand-off from a second copy.
#include "kel/screen/frame.h"
#include "kel/tools/help.h"

#include <algorithm>

#include "kel/options/status.h"
#include "kel/core/handoff.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/files/autosave.h"
#include "kel/files/file.h"
#include "kel/files/session.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/search/replace.h"

int16_t CXFRAME = 0, CYFRAME = 0;
uint16_t EXITING = 0;
uint16_t FMINIMIZED = 0;

namespace {

// The frame is opened from an icon (the window system's number; its headers do not name it).
constexpr UINT MSG_QUERYOPEN = 0x0013;

// The frame's normal place and size, kept while it is neither an icon nor maximised.
void REMEMBER_PLACE(HWND frame) {
  if (IsIconic(frame) || IsZoomed(frame)) return;
  RECT r;
  GetWindowRect(frame, &r);
  CONFIG.framex = static_cast<uint16_t>(r.left);
  CONFIG.framey = static_cast<uint16_t>(r.top);
  CONFIG.framecx = static_cast<uint16_t>(r.right - r.left);
  CONFIG.framecy = static_cast<uint16_t>(r.bottom - r.top);
}

// The first opening of a frame that started as an icon: the documents are cascaded, the
// current one activated (and maximised as the setting says), the cursor lines centred.
void DEFERRED_ARRANGEMENT(HWND frame) {
  HWND current = CURWP ? CURWP->hwnd : 0;
  SendMessage(HWNDCLIENT, WM_SETREDRAW, FALSE, 0);
  PostMessage(HWNDCLIENT, WM_MDICASCADE, 0, 0);
  bool several = Window::nCount > 1;
  if (!several && CONFIG.maximized && current) PostMessage(HWNDCLIENT, WM_MDIMAXIMIZE, current, 0);
  PostMessage(HWNDCLIENT, WM_SETREDRAW, TRUE, 0);
  PostMessage(frame, WM_CENTERALL, 0, 0);
  if (current) PostMessage(HWNDCLIENT, WM_MDIACTIVATE, current, 0);
  if (several && CONFIG.maximized && current) PostMessage(HWNDCLIENT, WM_MDIMAXIMIZE, current, 0);
  if (current && (!several || CONFIG.maximized)) PostMessage(current, WM_TOCENTER, 0, 0);
}

void CENTER_ALL() {
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (!w->hwnd || !IsWindow(w->hwnd)) continue;
    w->TOCENTER();
    SendMessage(w->hwnd, WM_NCPAINT, 0, 0);
    InvalidateRect(w->hwnd, nullptr, FALSE);
    UpdateWindow(w->hwnd);
  }
  InvalidateRect(HWNDCLIENT, nullptr, TRUE);
}

// A double click on the system-menu box of a maximised document, at the left of the bar.
bool ON_DOCUMENT_BOX(HWND frame, WPARAM hit, LPARAM pos) {
  if (hit != HTMENU || !HWNDACTIVE || !IsWindow(HWNDACTIVE) || !IsZoomed(HWNDACTIVE)) return false;
  POINT p{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  ScreenToClient(frame, &p);
  return p.x >= 0 && p.x < GetSystemMetrics(SM_CXSIZE);
}

LRESULT COMMAND(HWND frame, WPARAM wParam, LPARAM lParam) {
  if (FMINIMIZED || IsIconic(frame)) return 0;
  auto id = static_cast<UINT>(LOWORD(wParam));
  if (Window::nCount <= 0) {
    NOFILE_COMMAND(frame, id);
    return 0;
  }
  // The dispatch runs in the active document window, which records it for a macro; what it
  // does not carry out (the Window menu's documents) goes on to the default handling.
  if (DISPATCHED(id)) {
    if (HWNDACTIVE && IsWindow(HWNDACTIVE)) DOCUMENTWNDPROC(HWNDACTIVE, WM_COMMAND, wParam, lParam);
    return 0;
  }
  return DefFrameProc(frame, HWNDCLIENT, WM_COMMAND, wParam, lParam);
}

}  // namespace

void PLACE_CLIENT() {
  int text_rows = HWNDSTATUS ? CYFRAME - CYSTATUS : CYFRAME;
  if (HWNDCLIENT) MoveWindow(HWNDCLIENT, 0, 0, CXFRAME, std::max(text_rows, 0), TRUE);
  if (HWNDSTATUS) {
    MoveWindow(HWNDSTATUS, 0, CYFRAME - CYSTATUS, CXFRAME, CYSTATUS, TRUE);
    InvalidateRect(HWNDSTATUS, nullptr, FALSE);
  }
}

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      SetCaretBlinkTime(WOLDCARETBLINKTIME);
      if (WTIMERID) KillTimer(hwnd, WTIMERID);
      WTIMERID = 0;
      SAVE_SESSION();
      HELP_QUIT_ALL();
      TIDY();
      PostQuitMessage(0);
      return 0;
    case WM_MOVE:
      REMEMBER_PLACE(hwnd);
      return 0;
    case WM_SIZE:
      FMINIMIZED = wParam == SIZE_MINIMIZED;
      REMEMBER_PLACE(hwnd);
      if (!FMINIMIZED) CONFIG.framezoomed = wParam == SIZE_MAXIMIZED;
      CXFRAME = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
      CYFRAME = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
      if (NSTATUSCHARWIDTH > 0) NSTATUSCOLS = static_cast<int16_t>(CXFRAME / NSTATUSCHARWIDTH);
      PLACE_CLIENT();
      return 0;
    case WM_CLOSE:
      if (QUERYCLOSEALLBUFFERS()) {
        EXITING = 1;
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_QUERYENDSESSION:
      // The terminal has gone: nobody can answer a question, so none is asked, and every
      // modified buffer is autosaved, to be offered at the next start.
      AUTOSAVE_ENDING();
      SAVE_SESSION();
      return TRUE;
    case WM_ENDSESSION:
      if (wParam && IsWindow(hwnd)) {
        EXITING = 1;
        DestroyWindow(hwnd);
      }
      return 0;
    case MSG_QUERYOPEN:
      if (CONFIG.framezoomed) PostMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      if (FSTARTEDASICON) {
        FSTARTEDASICON = 0;
        DEFERRED_ARRANGEMENT(hwnd);
      }
      return 1;
    case WM_SYSCOLORCHANGE:
      GETCOLORS();
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (ON_DOCUMENT_BOX(hwnd, wParam, lParam)) {
        SendMessage(HWNDACTIVE, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (FMINIMIZED || Window::nCount <= 0) return 0;
      END_REPLACING();
      WINDOW_LIST();
      break;
    case WM_COMMAND:
      return COMMAND(hwnd, wParam, lParam);
    case WM_TIMER:
      if (CURWP && CURWP->hwnd && IsWindow(CURWP->hwnd) && GetFocus() == CURWP->hwnd)
        SendMessage(CURWP->hwnd, WM_TIMER, wParam, lParam);
      return 0;
    case WM_INITMENU:
      INITIALIZEMENU(static_cast<HMENU>(wParam));
      return 0;
    case WM_USER:
      if (wParam == WPARAM_HANDOFF && lParam) {
        GATHERED_REPORTS one_box;
        BOOT_HANDED(*reinterpret_cast<HANDOFF*>(lParam));
      }
      return 0;
    case WM_CENTERALL:
      CENTER_ALL();
      return 0;
  }
  return DefFrameProc(hwnd, HWNDCLIENT, message, wParam, lParam);
}
