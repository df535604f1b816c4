// Painting the rows of a view, with the marked block in the highlight colours.
#include <algorithm>

#include "kel/screen/display.h"

namespace {

// Cells [a, b) of SZLINEBUFFER at row y, in the colours the DC holds. Runs of one-byte cells go
// out in one piece; any other character is drawn alone at its own cell over blanks, so that a
// glyph the window system draws narrower than the layout counted leaves no stale cell.
void DRAWCELLS(HDC dc, int y, int a, int b) {
  const LINEBUFFER& lb = SZLINEBUFFER;
  int run = a;
  auto flush = [&](int upto) {
    if (upto > run)
      TextOut(dc, XORG + run * NCHARWIDTH, y, lb.text + lb.at[run], lb.at[upto] - lb.at[run]);
  };
  for (int c = a; c < b; ++c) {
    int n = lb.at[c + 1] - lb.at[c];
    if (n == 1 && static_cast<unsigned char>(lb.text[lb.at[c]]) < 0x80) continue;
    flush(c);
    run = c + 1;
    if (n == 0) continue;  // the right half of a wide character, drawn with it
    bool wide = c + 1 < lb.ncells && lb.at[c + 2] == lb.at[c + 1];
    TextOut(dc, XORG + c * NCHARWIDTH, y, "  ", wide ? 2 : 1);
    TextOut(dc, XORG + c * NCHARWIDTH, y, lb.text + lb.at[c], n);
  }
  flush(b);
}

void COLOURS(HDC dc, bool highlight) {
  SetTextColor(dc, highlight ? DWHIGHLIGHTTEXT : DWWINDOWTEXT);
  SetBkColor(dc, highlight ? DWHIGHLIGHT : DWWINDOW);
}

}  // namespace

void PAINTROW(HDC dc, const Window* view, int r, uint32_t from, uint32_t to) {
  int width = SZLINEBUFFER.ncells;
  uint32_t l = view->leftcol;
  auto cell = [&](uint32_t col) {
    return col <= l ? 0 : static_cast<int>(std::min<uint64_t>(col - l, static_cast<uint64_t>(width)));
  };
  int a = from < to ? cell(from) : 0, b = from < to ? cell(to) : 0;
  int y = r * NCHARHEIGHT;
  COLOURS(dc, false);
  DRAWCELLS(dc, y, 0, a);
  COLOURS(dc, true);
  DRAWCELLS(dc, y, a, b);
  COLOURS(dc, false);
  DRAWCELLS(dc, y, b, width);
}

// Only the current view shows its block; the block's columns are measured once per paint.
bool BLOCKCOLUMNS(Window* wp, uint32_t* sc, uint32_t* ec) {
  if (wp != CURWP || !wp->marked) return false;
  wp->SETBLOCK();
  *sc = WHATCOL(wp, wp->startp, wp->starto);
  *ec = WHATCOL(wp, wp->endp, wp->endo);
  return true;
}

void PAINTLINE(HDC dc, Window* wp, const LINE* lp, int r, bool block, uint32_t sc, uint32_t ec) {
  FORMAT_LINE(lp, wp->ncols + 1, wp->leftcol, wp->bp ? wp->bp->tabsize : 8);
  uint32_t from = 0, to = 0;
  if (block) BLOCKSPAN(wp, lp, sc, ec, &from, &to);
  PAINTROW(dc, wp, r, from, to);
}

void Window::PAINT() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  if (!enabled) {
    EndPaint(hwnd, &ps);
    return;
  }
  int t = ps.rcPaint.top, b = ps.rcPaint.bottom;
  if (XORG > 0) {
    RECT margin{0, t, XORG, b};
    HBRUSH brush = CreateSolidBrush(DWWINDOW);
    FillRect(dc, &margin, brush);
    DeleteObject(brush);
  }
  if (HDOCUMENTFONT) SelectObject(dc, HDOCUMENTFONT);
  uint32_t sc = 0, ec = 0;
  bool block = BLOCKCOLUMNS(this, &sc, &ec);
  int first = t / NCHARHEIGHT, last = (b - 1) / NCHARHEIGHT;
  const LINE* lp = linep;
  for (int i = 0; i < first && lp; ++i) lp = lp->nextp;
  for (int r = first; r <= last; ++r) {
    PAINTLINE(dc, this, lp, r, block, sc, ec);
    if (lp) lp = lp->nextp;
  }
  EndPaint(hwnd, &ps);
}
