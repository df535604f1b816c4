// The mouse: a press places the cursor (Shift extends the block), a drag extends the block and
// scrolls while the mouse is held above or below the view.
#include <algorithm>

#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"
#include "kel/screen/move.h"
#include "kel/screen/move_family.h"

using namespace move;

uint16_t BLBUTTONPRESSED = 0;

namespace {

constexpr UINT IDT_DRAGSCROLL = 0x4B31;
constexpr UINT NDRAGSCROLLTIME = 50;  // ms between steps: 2 lines a step, 40 lines a second
constexpr long NDRAGSCROLLLINES = 2;

// The drag that scrolls: its view and window, the direction and the goal column.
struct DRAGSCROLL {
  Window* view = nullptr;
  HWND hwnd = 0;
  bool up = false;
  uint32_t goal = 0;
} DRAG;

uint32_t MOUSECOL(LPARAM pos) {
  int x = GET_X_LPARAM(pos);
  return x < XORG ? 0 : static_cast<uint32_t>((x - XORG) / NCHARWIDTH);
}

int MOUSEY(LPARAM pos) { return GET_Y_LPARAM(pos); }

void STOP_DRAGSCROLL() {
  if (DRAG.hwnd && IsWindow(DRAG.hwnd)) KillTimer(DRAG.hwnd, IDT_DRAGSCROLL);
  DRAG = {};
}

// One step: the top line 2 lines on, the cursor to the edge row at the goal column.
void DRAG_STEP() {
  Window* wp = CURWP;
  LINE* top = DRAG.up ? BACKWARDS(wp->linep, NDRAGSCROLLLINES)
                      : FORWARDS(wp->linep, NDRAGSCROLLLINES);
  LINE* dot = DRAG.up ? top : FORWARDS(top, wp->nrows - 1L);
  LINE* olddot = wp->dotp;
  uint32_t oldo = wp->doto;
  bool scrolled = top != wp->linep;
  wp->linep = top;
  wp->dotp = dot;
  XFINDGOAL(DRAG.goal);
  // Held at the buffer's end nothing changes, and nothing is shown again.
  if (!scrolled && wp->dotp == olddot && wp->doto == oldo) return;
  wp->flags |= WFHARD | WFSCROLL;
  UPDATE_DISPLAY();
}

// Steps go on while the view's window holds the capture with the button down.
void DRAGTIMERPROC(HWND hwnd, UINT, UINT, DWORD) {
  bool held = IsWindow(hwnd) && GetCapture() == hwnd && (GetKeyState(VK_LBUTTON) & 0x8000) &&
              CURWP && CURWP == DRAG.view && CURWP->hwnd == hwnd;
  if (!held) {
    KillTimer(hwnd, IDT_DRAGSCROLL);
    if (DRAG.hwnd == hwnd) DRAG = {};
    return;
  }
  DRAG_STEP();
}

}  // namespace

void LEFTBUTTONDOWN(WPARAM keys, LPARAM pos) {
  STOP_DRAGSCROLL();
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  if (keys & MK_SHIFT) {
    CURWP->DROPANCHOR();
    CURWP->flags |= WFHARD;
  } else {
    UNMARK();
  }
  GOTO_MOUSE(pos);
}

void GOTO_MOUSE(LPARAM pos) {
  Window* wp = CURWP;
  uint32_t c = MOUSECOL(pos);
  int r = std::max(MOUSEY(pos), 0) / NCHARHEIGHT;
  LINE* lp = wp->linep ? wp->linep : wp->bp->firstp;
  wp->flags |= WFREFRAME;
  for (int i = 0; i < r; ++i) {
    if (!lp->nextp) {
      wp->dotp = lp;
      wp->doto = lp->used;
      return;
    }
    lp = lp->nextp;
  }
  wp->dotp = lp;
  XFINDGOAL(wp->leftcol + c);
}

void MOUSE_MOVE(LPARAM pos) {
  Window* wp = CURWP;
  if (!wp->linep) return;
  uint32_t goal = wp->leftcol + MOUSECOL(pos);
  int y = MOUSEY(pos);
  if (y < 0 || y / NCHARHEIGHT >= wp->nrows) {
    bool again = DRAG.view == wp && DRAG.hwnd == wp->hwnd && DRAG.up == (y < 0);
    DRAG.view = wp;
    DRAG.hwnd = wp->hwnd;
    DRAG.up = y < 0;
    DRAG.goal = goal;
    // A move while already scrolling only changes the column; the timer keeps the pace.
    if (again) return;
    DRAG_STEP();
    if (wp->hwnd) SetTimer(wp->hwnd, IDT_DRAGSCROLL, NDRAGSCROLLTIME, DRAGTIMERPROC);
    return;
  }
  STOP_DRAGSCROLL();
  long oldrow = CURSORROW();
  int r = y / NCHARHEIGHT;
  wp->dotp = FORWARDS(wp->linep, r);
  XFINDGOAL(goal);
  wp->flags |= WFREFRAME;
  if (wp->hwnd) {
    RECT strip;
    GetClientRect(wp->hwnd, &strip);
    long from = oldrow < 0 ? 0 : std::min<long>(oldrow, r);
    long to = oldrow < 0 ? wp->nrows : std::max<long>(oldrow, r) + 1;
    strip.top = static_cast<int>(from) * NCHARHEIGHT;
    strip.bottom = static_cast<int>(to) * NCHARHEIGHT;
    InvalidateRect(wp->hwnd, &strip, FALSE);
  }
}

void MOUSE_PRESS(HWND hwnd, WPARAM keys, LPARAM pos) {
  SetCapture(hwnd);
  LEFTBUTTONDOWN(keys, pos);
  BLBUTTONPRESSED = 1;
}

int MOUSE_DRAG(WPARAM keys, LPARAM pos) {
  if (!(keys & MK_LBUTTON) || !BLBUTTONPRESSED || !CURWP) return 0;
  if (!CURWP->marked) CURWP->DROPANCHOR();
  MOUSE_MOVE(pos);
  return 1;
}

int MOUSE_DOUBLECLICK() {
  Window* w = CURWP;
  if (!w) return 0;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  int c = w->doto < w->dotp->used ? w->dotp->text[w->doto] : 13;
  if (c == ' ' || c == '\t')
    SELECT_WHITESPACE();
  else
    SELECT_WORD();
  return 1;
}
