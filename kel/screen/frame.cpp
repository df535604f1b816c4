// Stand-in for the frame window, to be replaced by its own module with the whole command
// table and menu handling: sizes, closing, the hand-off, and the commands of opening files.
#include "kel/screen/frame.h"

#include "kel/core/handoff.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/files/filesave.h"
#include "kel/files/fileopen.h"
#include "kel/files/opendlg.h"
#include "kel/files/session.h"
#include "kel/resources/resources.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/misc.h"

int16_t CXFRAME = 0, CYFRAME = 0;
uint16_t EXITING = 0;

void PLACE_CLIENT() {
  int text_rows = HWNDSTATUS ? CYFRAME - CYSTATUS : CYFRAME;
  if (HWNDCLIENT) MoveWindow(HWNDCLIENT, 0, 0, CXFRAME, std::max(text_rows, 0), TRUE);
  if (HWNDSTATUS) {
    MoveWindow(HWNDSTATUS, 0, CYFRAME - CYSTATUS, CXFRAME, CYSTATUS, TRUE);
    InvalidateRect(HWNDSTATUS, nullptr, FALSE);
  }
}

int QUERYCLOSEBUFFER(BUFFER* buffer) {
  if (!buffer || !(buffer->flags & BF_MODIFIED)) return 1;
  Window* view = nullptr;
  if (buffer->fname.empty()) {
    view = FINDWINDOW(buffer);
    if (!view) return 0;
    if (GetFocus() != view->hwnd) SetFocus(view->hwnd);
  }
  std::string text = BUFFER_NAME(buffer) + " has been changed.  Save before closing?";
  switch (MessageBox(GetFocus(), text.c_str(), SZAPPNAME, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return buffer->fname.empty() ? SAVEAS(view->hwnd) != 0 : SAVEBUFFER(buffer) != 0;
    case IDNO: return 1;
    default: return 0;
  }
}

int QUERYCLOSEALLBUFFERS() {
  for (BUFFER* b = BHEADP; b; b = b->bnextp)
    if (!QUERYCLOSEBUFFER(b)) return 0;
  return 1;
}

namespace {

void CLOSE_ACTIVE() {
  if (HWNDACTIVE && IsWindow(HWNDACTIVE) && QUERYCLOSECHILD(HWNDACTIVE))
    SendMessage(HWNDCLIENT, WM_MDIDESTROY, HWNDACTIVE, 0);
}

void OPEN_RECENT(UINT id) {
  std::string name = CONFIG.recentfiles[id - 250];
  EDITFILE(name);
}

// The commands that work without a document window.
void NOFILE_COMMAND(HWND frame, UINT id) {
  switch (id) {
    case 100: NEW_FILE(); break;
    case 101: OPEN_FILE(); break;
    case 108:
      EXITING = 1;
      DestroyWindow(frame);
      break;
    case 109: DIALOGBOXINSTANCE(IDD_ABOUT, ABOUTDLG, GetFocus(), 0); break;
    case 250: case 251: case 252: case 253: OPEN_RECENT(id); break;
  }
}

}  // namespace

COMMANDRESULT DOCUMENT_COMMAND(HWND window, UINT id) {
  // Keys do nothing until they are bound to commands.
  if (id >= 2000 && id <= 2999) return CMD_DONE;
  switch (id) {
    case 100: NEW_FILE(); return CMD_DONE;
    case 101: OPEN_FILE(); return CMD_DONE;
    case 102: SAVE_FILE(); return CMD_DONE;
    case 103: SAVEAS(window); return CMD_DONE;
    case 108: PostMessage(HWNDFRAME, WM_CLOSE, 0, 0); return CMD_DONE;
    case 109: DIALOGBOXINSTANCE(IDD_ABOUT, ABOUTDLG, GetFocus(), 0); return CMD_DONE;
    case 137: case SC_CLOSE: CLOSE_ACTIVE(); return CMD_DONE_NOUPDATE;
    case 166: INSERTFILE(); return CMD_DONE;
    case 182: NEW_WINDOW(); return CMD_DONE;
    case 250: case 251: case 252: case 253: OPEN_RECENT(id); return CMD_DONE;
  }
  return CMD_UNKNOWN;
}

LRESULT FRAMEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) CONFIG.framezoomed = wParam == SIZE_MAXIMIZED;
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
    case WM_DESTROY:
      SetCaretBlinkTime(WOLDCARETBLINKTIME);
      if (WTIMERID) KillTimer(hwnd, WTIMERID);
      WTIMERID = 0;
      SAVE_SESSION();
      TIDY();
      PostQuitMessage(0);
      return 0;
    case WM_COMMAND: {
      if (IsIconic(hwnd)) return 0;
      auto id = static_cast<UINT>(LOWORD(wParam));
      if (Window::nCount <= 0) {
        NOFILE_COMMAND(hwnd, id);
        return 0;
      }
      // Documents chosen from the Window menu, and system commands of a maximised document
      // that the dispatch does not carry out, go on to the default handling.
      bool known = id < 300 || (id >= 2000 && id <= 2999) || id == SC_CLOSE;
      if (known && HWNDACTIVE && IsWindow(HWNDACTIVE)) {
        DOCUMENTWNDPROC(HWNDACTIVE, WM_COMMAND, wParam, lParam);
        return 0;
      }
      break;
    }
    case WM_TIMER:
      if (CURWP && CURWP->hwnd && IsWindow(CURWP->hwnd) && GetFocus() == CURWP->hwnd)
        SendMessage(CURWP->hwnd, WM_TIMER, wParam, lParam);
      return 0;
    case WM_USER:
      if (wParam == WPARAM_HANDOFF && lParam) {
        BOOT(reinterpret_cast<const HANDOFF*>(lParam)->names);
        UPDATE_DISPLAY();
      }
      return 0;
  }
  return DefFrameProc(hwnd, HWNDCLIENT, message, wParam, lParam);
}
