// The display update after each command, line numbers, the scroll bar, the caret, the cell
// size and the colours.
#include "kel/screen/display.h"

#include "kel/core/line_numbers.h"
#include "kel/editing/block.h"

int XORG = 0, NCHARWIDTH = 1, NCHARHEIGHT = 1, CARETHEIGHT = 1;
int NSTATUSCHARWIDTH = 1, NSTATUSCHARHEIGHT = 1, CYSTATUS = 1;
int FSCROLLING = 0;
COLORREF DWWINDOW = 0xFFFFFF, DWWINDOWTEXT = 0, DWHIGHLIGHT = 0x800000,
         DWHIGHLIGHTTEXT = 0xFFFFFF;
HFONT HDOCUMENTFONT = 0, HSTATUSFONT = 0;
UINT WOLDCARETBLINKTIME = 0;

// The numbers answer exactly whenever they are asked (line_numbers.h), so nothing is walked.
void RENUMBER() {
  if (CURWP) CURWP->flags &= static_cast<uint16_t>(~WFRENUMBER);
}

LINE* LINENUMBERTOLP(unsigned long n) {
  if (!CURBP || n >= CURBP->nlines) return nullptr;
  return NUMBERED_LINE(CURBP, n, CURWP && CURWP->bp == CURBP ? CURWP->dotp : nullptr);
}

void UPDATEVSCROLLBAR() {
  Window* wp = CURWP;
  if (!wp || !wp->bp) return;
  uint32_t max = wp->bp->nlines, pos = wp->linep ? LINENUMBER(wp->bp, wp->linep) : 0;
  if (max == 0) {
    max = 32767;
    pos = 0;
  }
  while (max > 32767) {
    max >>= 1;
    pos >>= 1;
  }
  if (wp->hwnd) {
    SetScrollRange(wp->hwnd, SB_VERT, 0, static_cast<int>(max), FALSE);
    SetScrollPos(wp->hwnd, SB_VERT, static_cast<int>(pos), TRUE);
  }
  wp->flags &= static_cast<uint16_t>(~WFSCROLL);
}

namespace {

void REPAINT_CURSOR_ROW(Window* wp) {
  // A cursor out of view has no row of its own to repaint.
  if (!CURSOR_VISIBLE) return;
  HideCaret(wp->hwnd);
  HDC dc = GetDC(wp->hwnd);
  if (HDOCUMENTFONT) SelectObject(dc, HDOCUMENTFONT);
  uint32_t sc = 0, ec = 0;
  bool block = BLOCKCOLUMNS(wp, &sc, &ec);
  PAINTLINE(dc, wp, wp->dotp, wp->row, block, sc, ec);
  ReleaseDC(wp->hwnd, dc);
  ShowCaret(wp->hwnd);
}

void INVALIDATE_OTHER_VIEWS(const Window* wp) {
  if (wp->bp->nwindows <= 1) return;
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w != wp && w->bp == wp->bp && w->hwnd) InvalidateRect(w->hwnd, nullptr, FALSE);
}

}  // namespace

void UPDATE_DISPLAY() {
  Window* wp = CURWP;
  if (!wp || !wp->hwnd || !IsWindow(wp->hwnd) || !wp->enabled || !wp->bp || !wp->dotp) return;
  if (wp->flags & WFRENUMBER) RENUMBER();
  if (wp->flags & WFREFRAME) REFRAME();
  wp->force = 0;
  UPDPOS();
  if (wp->marked && wp->markp == wp->dotp && wp->marko == wp->doto) UNMARK();
  if (!wp->marked) {
    wp->markp = wp->dotp;
    wp->marko = wp->doto;
  }
  if (wp->flags & WFHARD) {
    InvalidateRect(wp->hwnd, nullptr, FALSE);
    wp->PAINT();
  } else if (wp->flags & WFLINE) {
    REPAINT_CURSOR_ROW(wp);
  }
  if (wp->flags & (WFHARD | WFLINE)) INVALIDATE_OTHER_VIEWS(wp);
  if (wp->flags & WFSCROLL) UPDATEVSCROLLBAR();
  wp->flags = 0;
  // The caret belongs to the window with the focus; a view without it leaves it alone.
  if (GetFocus() == wp->hwnd) {
    int x = CURSOR_VISIBLE ? XORG + static_cast<int>(wp->col) * NCHARWIDTH
                           : (wp->ncols + 2) * NCHARWIDTH;
    SetCaretPos(x, wp->row * NCHARHEIGHT + NCHARHEIGHT - CARETHEIGHT);
  }
  if (!FSCROLLING && HWNDSTATUS) InvalidateRect(HWNDSTATUS, nullptr, FALSE);
}

void GETCARET(HWND hwnd) {
  // In cells the terminal draws the shape; the caret keeps its whole cell, so that an
  // underline or a bar sits in the cursor's own row.
  CreateCaret(hwnd, 0, NCHARWIDTH, NCHARHEIGHT);
  CARETHEIGHT = NCHARHEIGHT;
  SETCARETSHAPE();
}

void SETCARETSHAPE() {
  int shape = CONFIG.caretshape == 1 ? CARET_UNDERLINE : CONFIG.caretshape == 2 ? CARET_BAR
                                                                                : CARET_BLOCK;
  SetCaretShape(shape, CONFIG.caretblink ? TRUE : FALSE);
  UINT blink = WOLDCARETBLINKTIME ? WOLDCARETBLINKTIME : 530;
  SetCaretBlinkTime(CONFIG.caretblink ? blink : 65535);
}

void GETFONTMETRICS() {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  TEXTMETRIC tm{};
  if (HDOCUMENTFONT) SelectObject(dc, HDOCUMENTFONT);
  if (GetTextMetrics(dc, &tm)) {
    NCHARWIDTH = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    NCHARHEIGHT = tm.tmHeight > 0 ? tm.tmHeight : 1;
  }
  XORG = NCHARHEIGHT / 2;
  if (HSTATUSFONT) SelectObject(dc, HSTATUSFONT);
  if (GetTextMetrics(dc, &tm)) {
    NSTATUSCHARHEIGHT = tm.tmHeight > 0 ? tm.tmHeight : 1;
    NSTATUSCHARWIDTH = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
  }
  CYSTATUS = NSTATUSCHARHEIGHT * 18 / 15;
  ReleaseDC(desktop, dc);
}

void GETCOLORS() {
  DWWINDOW = GetSysColor(COLOR_WINDOW);
  DWWINDOWTEXT = GetSysColor(COLOR_WINDOWTEXT);
  DWHIGHLIGHT = GetSysColor(COLOR_HIGHLIGHT);
  DWHIGHLIGHTTEXT = GetSysColor(COLOR_HIGHLIGHTTEXT);
}
