// Painting the controls: one WM_PAINT at a time, colours from the system colours.
#include "platform/controls/controls.h"

namespace platform::ctl {

// BeginPaint here is paired with EndPaint in the destructor, so a Painter belongs in WM_PAINT and
// must go out of scope before the handler ends.
Painter::Painter(HWND h) : h_(h) {
  dc_ = BeginPaint(h, &ps_);
  GetClientRect(h, &client_);
}

Painter::~Painter() { EndPaint(h_, &ps_); }

// FillRect takes a system colour index plus one in place of a brush handle.
void Painter::fill(const RECT& r, int bg) { FillRect(dc_, &r, static_cast<HBRUSH>(bg + 1)); }

// Sets both colours and the attributes on each call, so an underline from one piece of text does
// not carry over to the next.
void Painter::text(int x, int y, std::string_view t, int fg, int bg, unsigned attrs) {
  SetTextColor(dc_, GetSysColor(fg));
  SetBkColor(dc_, GetSysColor(bg));
  SetTextAttributes(dc_, attrs);
  TextOut(dc_, x, y, t.data(), static_cast<int>(t.size()));
}

void Painter::box(int w, int h, int fg, int bg) {
  for (int x = 1; x < w - 1; ++x) {
    text(x, 0, "─", fg, bg);
    text(x, h - 1, "─", fg, bg);
  }
  for (int y = 1; y < h - 1; ++y) {
    text(0, y, "│", fg, bg);
    text(w - 1, y, "│", fg, bg);
  }
  text(0, 0, "┌", fg, bg);
  text(w - 1, 0, "┐", fg, bg);
  text(0, h - 1, "└", fg, bg);
  text(w - 1, h - 1, "┘", fg, bg);
}

// Draws the part [begin, end) of the label, so a wrapped label can be drawn line by line, with the
// underline on the line that holds the mnemonic.
int Painter::label(int x, int y, const Label& l, size_t begin, size_t end, int fg, int bg,
                   unsigned attrs) {
  std::string_view t(l.text);
  int x0 = x;
  size_t m = l.mnemonic;
  if (m != std::string::npos && m >= begin && m < end) {
    // The mnemonic may take several bytes; the underlined run covers the whole character.
    size_t after = next_char(t, m);
    text(x, y, t.substr(begin, m - begin), fg, bg, attrs);
    x += cells(t.substr(begin, m - begin));
    text(x, y, t.substr(m, after - m), fg, bg, attrs | ATTR_UNDERLINE);
    x += cells(t.substr(m, after - m));
    text(x, y, t.substr(after, end - after), fg, bg, attrs);
    x += cells(t.substr(after, end - after));
  } else {
    text(x, y, t.substr(begin, end - begin), fg, bg, attrs);
    x += cells(t.substr(begin, end - begin));
  }
  return x - x0;
}

}  // namespace platform::ctl
