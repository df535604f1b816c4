// Static controls: text left, centred or right and wrapped over their rows; icons; filled and
// framed rectangles, a line when one row or column thin.
#include "platform/controls/controls.h"

namespace platform::ctl {

namespace {

// Shows text, an icon or a shape according to the low five bits of the window style. An icon's
// handle is kept in the window word at offset 0: creation and WM_SETTEXT load it from the window's
// text, STM_SETICON replaces it, and paint draws it. The control takes no part in mouse input,
// since its hit test passes the mouse through to what lies beneath.
constexpr int kIconSlot = 0;

DWORD kind(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & 0x1F; }

std::string text_of(HWND h) {
  Wnd* w = wnd(h);
  return w ? w->text : std::string();
}

HICON icon_named(const std::string& text) {
  // "#32515" names a resource by number; a name stands for the program's own icon.
  if (text.size() > 1 && text[0] == '#') return LoadIcon(0, std::strtoul(text.c_str() + 1, nullptr, 10));
  return LoadIcon(0, IDI_APPLICATION);
}

void paint_text(Painter& p, HWND h, DWORD style, int fg) {
  DWORD k = style & 0x1F;
  Label l = parse_label(text_of(h), !(style & SS_NOPREFIX));
  // Text wraps only with more than one row to wrap into, and not in the two styles that ask for
  // unwrapped text.
  bool wrap = k != SS_LEFTNOWORDWRAP && k != SS_SIMPLE && p.height() > 1;
  std::vector<Span> lines = wrap_text(l.text, p.width(), wrap);
  for (size_t i = 0; i < lines.size() && static_cast<int>(i) < p.height(); ++i) {
    const Span& s = lines[i];
    int w = cells(std::string_view(l.text).substr(s.begin, s.end - s.begin));
    // A line of 7 cells centred in 20 starts at column 6; one wider than the control starts at 0
    // in every alignment, so its beginning stays visible.
    int x = k == SS_CENTER ? std::max(0, (p.width() - w) / 2) : k == SS_RIGHT ? std::max(0, p.width() - w) : 0;
    p.label(x, static_cast<int>(i), l, s.begin, s.end, fg, COLOR_BTNFACE);
  }
}

void paint_shape(Painter& p, DWORD k) {
  int colour = k == SS_BLACKRECT || k == SS_BLACKFRAME ? COLOR_WINDOWFRAME
               : k == SS_GRAYRECT || k == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                        : COLOR_BTNHIGHLIGHT;
  int W = p.width(), H = p.height();
  bool frame = k == SS_BLACKFRAME || k == SS_GRAYFRAME || k == SS_WHITEFRAME;
  // Comes before the fill, so even a filled rectangle turns into a line at this size; a single
  // cell gets the horizontal one.
  if (H == 1 || W == 1) {
    // Too thin for a box: a line across (or down).
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) p.text(x, y, H == 1 ? "─" : "│", colour, COLOR_BTNFACE);
    return;
  }
  if (!frame) {
    p.fill(colour);
    return;
  }
  p.box(W, H, colour, COLOR_BTNFACE);
}

void paint(HWND h) {
  Painter p(h);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  DWORD k = style & 0x1F;
  // The background is filled here because WM_ERASEBKGND draws nothing, and it is all that
  // SS_USERITEM gets.
  p.fill(COLOR_BTNFACE);
  int fg = IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  if (k == SS_ICON) {
    HDC dc = GetDC(h);
    SetTextColor(dc, GetSysColor(fg));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    DrawIcon(dc, 0, 0, static_cast<HICON>(GetWindowWord(h, kIconSlot)));
    ReleaseDC(h, dc);
  } else if (k >= SS_BLACKRECT && k <= SS_WHITEFRAME) {
    paint_shape(p, k);
  } else if (k != SS_USERITEM) {
    paint_text(p, h, style, fg);
  }
}

}  // namespace

LRESULT static_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      if (kind(h) == SS_ICON) SetWindowWord(h, kIconSlot, icon_named(text_of(h)));
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      // DefWindowProc has to store the new text first, because the icon is looked up from it.
      if (kind(h) == SS_ICON) SetWindowWord(h, kIconSlot, icon_named(text_of(h)));
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case STM_SETICON: {
      WORD old = SetWindowWord(h, kIconSlot, static_cast<WORD>(wp));
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case STM_GETICON: return GetWindowWord(h, kIconSlot);
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST: return HTTRANSPARENT;
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace platform::ctl
