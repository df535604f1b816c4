// The document window's messages: characters, commands, the mouse and the scroll bar are
// carried out on the current view, each followed by one display update.
#include "kel/files/autosave.h"
#include "kel/screen/document.h"

#include "kel/commands/bind.h"
#include "kel/commands/pending.h"
#include "kel/options/status.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/typing.h"
#include "kel/core/utf8.h"
#include "kel/core/window.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/files/file_save.h"
#include "kel/files/file_open.h"
#include "kel/screen/display.h"
#include "kel/screen/frame.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"
#include "kel/search/replace.h"

HWND HWNDACTIVE = 0;
uint16_t BLBUTTONPRESSED = 0;
uint16_t NCOMMAND = 0;  // stamped into the current buffer after each input

namespace {

int NSCROLLSTEP = 1;     // lines per scroll-arrow message: 1, 2, then 3 while held
HWND HWNDMOUSEACT = 0;   // the window most recently told of the mouse, or the one deactivated

// The first document window switches the frame to the editing menus and brings the status
// line; the last one takes both away again.
void FIRST_DOCUMENT() {
  SendMessage(HWNDCLIENT, WM_MDISETMENU, 0, MAKELONG(HEDITMENU, HEDITMENUWINDOW));
  DrawMenuBar(HWNDFRAME);
  HWNDSTATUS = CreateWindow(SZSTATUSCLASS, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 0, CYFRAME - CYSTATUS,
                            CXFRAME, CYSTATUS, HWNDFRAME, static_cast<HMENU>(2), HINST, nullptr);
  ShowWindow(HWNDSTATUS, SW_SHOW);
  PLACE_CLIENT();
}

void LAST_DOCUMENT() {
  SendMessage(HWNDCLIENT, WM_MDISETMENU, 0, MAKELONG(HNOFILEMENU, HNOFILEMENUWINDOW));
  DrawMenuBar(HWNDFRAME);
  if (HWNDSTATUS) DestroyWindow(HWNDSTATUS);
  HWNDSTATUS = 0;
  PLACE_CLIENT();  // the client takes the status line's row back
  SETCURRENTWINDOW(nullptr);
  CURBP = nullptr;
}

void DESTROYED(HWND hwnd, Window* view) {
  // A compared window that goes ends the compare.
  if (FCOMPARING && (hwnd == HWNDFILE1 || hwnd == HWNDFILE2) && HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
  BUFFER* b = view->bp;
  int n = b ? b->nwindows : 0;
  if (n == 1) DELETE_AUTOSAVE(b);
  SetWindowLongPtr(hwnd, 0, 0);
  delete view;  // the buffer goes with its last view
  if (n > 1) SET_TITLES(b);
  if (--Window::nCount <= 0 && !EXITING) LAST_DOCUMENT();
}

void GOT_FOCUS(HWND hwnd, Window* view) {
  // Only the current view shows its block.
  if (CURWP && CURWP != view && CURWP->marked && CURWP->hwnd) InvalidateRect(CURWP->hwnd, nullptr, FALSE);
  SETCURRENTWINDOW(view);
  if (view->dotp && view->doto > view->dotp->used) view->doto = view->dotp->used;
  GETCARET(hwnd);
  view->flags |= WFHARD;
  UPDATE_DISPLAY();
  if (!view->marked) ShowCaret(hwnd);
}

// The line a thumb position stands for, the inverse of the scroll bar's scaling; past the
// last line, the last line.
LINE* THUMB_LINE(Window* view, int pos) {
  uint32_t nlines = view->bp->nlines;
  unsigned long target = static_cast<unsigned>(pos);
  if (nlines > 32767) {
    int lo = 0, hi = 0;
    GetScrollRange(view->hwnd, SB_VERT, &lo, &hi);
    if (hi > 0) target = static_cast<unsigned long>(pos) * (nlines / static_cast<unsigned>(hi));
  }
  return NUMBERED_LINE(view->bp, target, view->linep);
}

LRESULT SCROLLBAR(HWND hwnd, Window* view, WPARAM code, LPARAM lParam) {
  if (view != CURWP) BRING_FORWARD(hwnd);
  if (view != CURWP || !view->linep) return 0;
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
      if (code == SB_LINEUP)
        SCROLL_DOWN(NSCROLLSTEP);
      else
        SCROLL_UP(NSCROLLSTEP);
      NSCROLLSTEP = std::min(NSCROLLSTEP + 1, 3);
      FSCROLLING = 1;
      break;
    case SB_PAGEUP: SCROLL_DOWN(view->nrows); break;
    case SB_PAGEDOWN: SCROLL_UP(view->nrows); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      if (LINE* lp = THUMB_LINE(view, LOWORD(static_cast<uintptr_t>(lParam))); lp != view->linep) {
        view->linep = lp;
        view->flags |= WFHARD | WFSCROLL;
      }
      break;
    case SB_ENDSCROLL:
      NSCROLLSTEP = 1;
      FSCROLLING = 0;
      return 0;
  }
  FNEEDTOREFRAME = 1;
  return END_OF_INPUT();
}

int CHAR_AT_CURSOR(const Window* w) { return w->doto < w->dotp->used ? w->dotp->text[w->doto] : 13; }

}  // namespace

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

namespace {

// Moves the current view's top line n lines on (back for a negative n) and the text with it;
// paints the rows uncovered.
void SCROLL_BY(int n) {
  Window* w = CURWP;
  if (!w || !w->linep) return;
  int i = 0;
  for (; i < n && w->linep->nextp; ++i) w->linep = w->linep->nextp;
  for (; i > n && w->linep->prevp; --i) w->linep = w->linep->prevp;
  if (i == 0) return;
  ScrollWindow(w->hwnd, 0, -i * NCHARHEIGHT, nullptr, nullptr);
  UPDATEVSCROLLBAR();
  w->PAINT();
}

}  // namespace

void SCROLL_UP(int n) { SCROLL_BY(n); }
void SCROLL_DOWN(int n) { SCROLL_BY(-n); }

int ASK_SAVE(const BUFFER* buffer) {
  std::string text = BUFFER_NAME(buffer) + " has been changed.  Save before closing?";
  return MessageBox(GetFocus(), text.c_str(), SZAPPNAME, MB_YESNOCANCEL | MB_ICONQUESTION);
}

int QUERYCLOSECHILD(HWND hwnd) {
  Window* view = VIEW_OF(hwnd);
  BUFFER* b = view ? view->bp : nullptr;
  if (!b || !(b->flags & BF_MODIFIED) || b->nwindows > 1) return 1;
  if (b->fname.empty() && GetFocus() != hwnd) BRING_FORWARD(hwnd);
  switch (ASK_SAVE(b)) {
    case IDYES: return (b->fname.empty() ? SAVEAS(hwnd) : SAVEFILE(hwnd)) != 0;
    case IDNO: return 1;
    default: return 0;
  }
}

void SAVE_FILE() {
  if (!CURWP || !CURWP->hwnd || !IsWindow(CURWP->hwnd)) return;
  if (CURBP->fname.empty())
    SAVEAS(CURWP->hwnd);
  else
    SAVEFILE(CURWP->hwnd);
}

LRESULT DOCUMENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  THISFLAG = 0;
  if (RECORDING && (message < WM_MOUSEFIRST || message > WM_MOUSELAST)) RECORD(message, wParam, lParam, 0);
  Window* view = VIEW_OF(hwnd);
  if (!view && message != WM_CREATE) return DefMDIChildProc(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_CREATE: {
      if (++Window::nCount == 1) FIRST_DOCUMENT();
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      auto* mcs = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
      view = mcs && mcs->lParam ? reinterpret_cast<Window*>(mcs->lParam) : CURWP;
      SetWindowLongPtr(hwnd, 0, reinterpret_cast<intptr_t>(view));
      if (view) view->hwnd = hwnd;
      return 0;
    }
    case WM_DESTROY:
      DESTROYED(hwnd, view);
      return 0;
    case WM_SIZE:
      view->nrows = static_cast<uint16_t>(HIWORD(static_cast<uintptr_t>(lParam)) / NCHARHEIGHT);
      view->ncols = static_cast<uint16_t>(LOWORD(static_cast<uintptr_t>(lParam)) / NCHARWIDTH);
      // After a smaller window the cursor may lie below it: the next update or move brings it
      // back into view.
      view->flags |= WFREFRAME;
      FNEEDTOREFRAME = 1;
      break;
    case WM_SETFOCUS:
      END_REPLACING();
      GOT_FOCUS(hwnd, view);
      break;
    case WM_KILLFOCUS:
      HideCaret(hwnd);
      DestroyCaret();
      BLBUTTONPRESSED = 0;
      return 0;
    case WM_PAINT:
      if (hwnd != HWNDACTIVE && HWNDACTIVE && IsZoomed(HWNDACTIVE))
        ValidateRect(hwnd, nullptr);
      else
        view->PAINT();
      return 0;
    case WM_CLOSE:
      if (QUERYCLOSECHILD(hwnd)) break;
      return END_OF_INPUT();
    case WM_ERASEBKGND:
      return 1;
    case WM_SETCURSOR:
      HWNDMOUSEACT = hwnd;
      break;
    case WM_MOUSEACTIVATE:
      // A click that activates another document only activates it; one into the active
      // document always counts.
      if (hwnd != HWNDMOUSEACT && hwnd != HWNDACTIVE && LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT)
        return MA_ACTIVATEANDEAT;
      return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (pos && pos->hwndInsertAfter > HWND_BOTTOM && !IsWindow(pos->hwndInsertAfter)) pos->hwndInsertAfter = HWND_TOP;
      break;
    }
    case WM_NCACTIVATE:
      SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~static_cast<LONG>(WS_MINIMIZEBOX));
      break;
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDOWN:
      END_REPLACING();
      WINDOW_LIST();
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (FSCROLLING) {
        FSCROLLING = 0;
        NSCROLL = 1;
        if (HWNDSTATUS) InvalidateRect(HWNDSTATUS, nullptr, FALSE);
      }
      if (message == WM_SYSKEYUP) break;
      return 0;
    case WM_CHAR:
      REFRAME();
      DOCHAR(static_cast<char32_t>(wParam));
      return END_OF_INPUT();
    case WM_PASTETEXT:
      REFRAME();
      // One insertion with one undo record, without indentation, overwriting or wrapping.
      PASTE_TEXT(reinterpret_cast<const char*>(lParam), wParam);
      return END_OF_INPUT();
    case WM_COMMAND:
      switch (DOCUMENT_COMMAND(hwnd, static_cast<UINT>(LOWORD(wParam)))) {
        case CMD_UNKNOWN: break;
        case CMD_DONE_NOUPDATE: return 0;
        case CMD_DONE: return END_OF_INPUT();
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MAXIMIZE) CONFIG.maximized = 1;
      if ((wParam & 0xFFF0) == SC_RESTORE) CONFIG.maximized = 0;
      break;
    case WM_TIMER:
      AUTOSAVE_CHECKS();
      return 0;
    case WM_VSCROLL:
      return SCROLLBAR(hwnd, view, wParam, lParam);
    case WM_MOUSEMOVE:
      if (!(wParam & MK_LBUTTON) || !BLBUTTONPRESSED || !CURWP) return 0;
      if (!CURWP->marked) CURWP->DROPANCHOR();
      MOUSE_MOVE(lParam);
      return END_OF_INPUT();
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      LEFTBUTTONDOWN(wParam, lParam);
      BLBUTTONPRESSED = 1;
      return END_OF_INPUT();
    case WM_LBUTTONUP:
      ReleaseCapture();
      return END_OF_INPUT();
    case WM_LBUTTONDBLCLK: {
      if (!CURWP) return 0;
      SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
      int c = CHAR_AT_CURSOR(CURWP);
      if (c == ' ' || c == '\t')
        SELECT_WHITESPACE();
      else
        SELECT_WORD();
      return END_OF_INPUT();
    }
    case WM_MDIACTIVATE:
      if (wParam) {
        HWNDACTIVE = hwnd;
        HWND lost = HIWORD(static_cast<uintptr_t>(lParam));
        HWNDMOUSEACT = lost ? lost : hwnd;
      } else {
        HWNDMOUSEACT = 0;
        // A paint still due (a window just tiled) is done first; validated away, it would
        // leave the window blank until something else repainted it.
        UpdateWindow(hwnd);
        ValidateRect(hwnd, nullptr);
        if (HWNDACTIVE == hwnd) HWNDACTIVE = 0;
      }
      return 0;
    case WM_TOCENTER:
      view->TOCENTER();
      return END_OF_INPUT();
  }
  return DefMDIChildProc(hwnd, message, wParam, lParam);
}
