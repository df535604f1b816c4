// Device contexts and drawing: brushes, fonts, colours, TextOut and FillRect into a window's
// cells. One device unit is one cell.
#include <algorithm>
#include <optional>

#include "platform/print/print_impl.h"
#include "platform/wnd.h"

namespace platform {

namespace {

enum class ObjKind { Brush, Font, Pen };

struct GdiObject {
  ObjKind kind = ObjKind::Brush;
  COLORREF color = 0;
  bool null_brush = false;
  bool stock = false;
};

struct DC {
  HWND hwnd = 0;
  RECT clip;  // in surface coordinates
  POINT org;  // surface coordinates of the DC's (0, 0)
  COLORREF fg = 0, bg = 0xFFFFFF;
  unsigned attrs = 0;
  HFONT font = 0;
  HBRUSH brush = 0;
};

constexpr HGDIOBJ kFirstObject = 0x100;  // below it, brush values name system colours + 1

// An object's handle is its index here plus kFirstObject. An empty slot belongs to a deleted
// object and is free for reuse.
std::vector<std::optional<GdiObject>>& objects() {
  static std::vector<std::optional<GdiObject>> v;
  return v;
}

// Slot 0 is there from the start and stays empty, so that handle 0 can mean no DC.
std::vector<std::optional<DC>>& dcs() {
  static std::vector<std::optional<DC>> v(1);
  return v;
}

// The first empty slot is taken before the table grows: the third slot gives 0x102. A deleted
// object's number can therefore come back as the handle of a different object.
HGDIOBJ add_object(const GdiObject& o) {
  auto& v = objects();
  for (size_t i = 0; i < v.size(); ++i)
    if (!v[i]) {
      v[i] = o;
      return static_cast<HGDIOBJ>(kFirstObject + i);
    }
  v.push_back(o);
  return static_cast<HGDIOBJ>(kFirstObject + v.size() - 1);
}

// The pointer leads into the table, so it must not be kept across add_object, which may move the
// entries.
GdiObject* object(HGDIOBJ h) {
  if (h < kFirstObject) return nullptr;
  size_t i = h - kFirstObject;
  auto& v = objects();
  return i < v.size() && v[i] ? &*v[i] : nullptr;
}

HGDIOBJ stock(int which) {
  static HGDIOBJ table[SYSTEM_FIXED_FONT + 1] = {};
  if (which < 0 || which > SYSTEM_FIXED_FONT) return 0;
  // Each stock object is made at its first request and keeps its handle from then on. Real handles
  // begin at 0x100, so 0 in the table can stand for one not made yet.
  if (!table[which]) {
    GdiObject o;
    o.stock = true;
    switch (which) {
      case WHITE_BRUSH: o.color = RGB(255, 255, 255); break;
      case LTGRAY_BRUSH: o.color = RGB(192, 192, 192); break;
      case GRAY_BRUSH: o.color = RGB(128, 128, 128); break;
      case DKGRAY_BRUSH: o.color = RGB(64, 64, 64); break;
      case BLACK_BRUSH: o.color = RGB(0, 0, 0); break;
      case NULL_BRUSH: o.null_brush = true; break;
      case WHITE_PEN: o.kind = ObjKind::Pen; o.color = RGB(255, 255, 255); break;
      case BLACK_PEN: case NULL_PEN: o.kind = ObjKind::Pen; break;
      default: o.kind = ObjKind::Font; break;
    }
    table[which] = add_object(o);
  }
  return table[which];
}

DC* dc(HDC h) {
  auto& v = dcs();
  return h < v.size() && v[h] ? &*v[h] : nullptr;
}

// Drawing goes to the surface of the whole window, so org moves (0, 0) to the first client cell
// and clip keeps output off the frame. A handle with no window gives 0.
HDC make_dc(HWND hwnd) {
  Wnd* w = wnd(hwnd);
  if (!w) return 0;
  DC d;
  d.hwnd = hwnd;
  d.clip = client_rect_in_window(*w);
  d.org = {d.clip.left, d.clip.top};
  d.fg = GetSysColor(COLOR_WINDOWTEXT);
  d.bg = GetSysColor(COLOR_WINDOW);
  d.font = stock(SYSTEM_FONT);
  auto& v = dcs();
  for (size_t i = 1; i < v.size(); ++i)
    if (!v[i]) {
      v[i] = d;
      return static_cast<HDC>(i);
    }
  v.push_back(d);
  return static_cast<HDC>(v.size() - 1);
}

// The window is looked up at each drawing call, since it may be destroyed while its DC is still
// open; the result is null then.
Screen* surface_of(DC& d) {
  Wnd* w = wnd(d.hwnd);
  return w ? &w->surface : nullptr;
}

}  // namespace

// A COLORREF has red in its lowest byte and the result has it in the highest: pure red, 0x0000FF,
// becomes 0xFF0000.
uint32_t to_rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

COLORREF brush_color(HBRUSH b, bool* ok) {
  if (ok) *ok = true;
  // Small values are system colours plus one, so brush 6 is GetSysColor(5). A null brush, a font,
  // a pen or an unknown handle sets ok to false, which callers need because the 0 returned is also
  // black.
  if (b >= 1 && b <= COLOR_COUNT) return GetSysColor(b - 1);
  if (GdiObject* o = object(b); o && o->kind == ObjKind::Brush && !o->null_brush) return o->color;
  if (ok) *ok = false;
  return 0;
}

// The painting DC of BeginPaint clips to the update rectangle.
HDC make_paint_dc(HWND hwnd, const RECT& update) {
  HDC h = make_dc(hwnd);
  if (DC* d = dc(h)) {
    // The update rectangle is in client coordinates and the clip in surface ones. With org at (1,
    // 2), an update of (0, 0, 10, 5) becomes (1, 2, 11, 7), which is then cut to the client area.
    RECT u{update.left + d->org.x, update.top + d->org.y, update.right + d->org.x,
           update.bottom + d->org.y};
    d->clip = {std::max(d->clip.left, u.left), std::max(d->clip.top, u.top),
               std::min(d->clip.right, u.right), std::min(d->clip.bottom, u.bottom)};
  }
  return h;
}

}  // namespace platform

using namespace platform;

HGDIOBJ GetStockObject(int which) { return stock(which); }

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
  // Printer DCs and print fonts are asked about first, because they are kept outside the tables
  // here.
  if (print::is_printer_dc(h)) return print::printer_select(h, obj);
  DC* d = dc(h);
  GdiObject* o = object(obj);
  if (!d || !o) return 0;
  HGDIOBJ old = 0;
  if (o->kind == ObjKind::Font) {
    old = d->font;
    d->font = obj;
  } else if (o->kind == ObjKind::Brush) {
    old = d->brush;
    d->brush = obj;
  } else {
    // A DC holds no pen, so selecting one changes nothing. The stock black pen is returned to give
    // the caller a valid handle to select back.
    old = stock(BLACK_PEN);
  }
  return old;
}

BOOL DeleteObject(HGDIOBJ h) {
  if (print::is_print_font(h)) return print::delete_print_font(h);
  GdiObject* o = object(h);
  // Stock objects are shared through the table in stock(), so they are not deleted.
  if (!o || o->stock) return FALSE;
  objects()[h - kFirstObject].reset();
  return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF c) {
  GdiObject o;
  o.color = c;
  return add_object(o);
}

namespace {
// Sets one field of a DC and gives its old value (0 for a handle that is not a DC).
template <typename T>
T swap_field(HDC h, T DC::*field, T value) {
  DC* d = dc(h);
  if (!d) return T{};
  T old = d->*field;
  d->*field = value;
  return old;
}
}  // namespace

COLORREF SetTextColor(HDC h, COLORREF c) { return swap_field(h, &DC::fg, c); }
COLORREF SetBkColor(HDC h, COLORREF c) { return swap_field(h, &DC::bg, c); }
unsigned SetTextAttributes(HDC h, unsigned attrs) { return swap_field(h, &DC::attrs, attrs); }

BOOL TextOut(HDC h, int x, int y, const char* text, int len) {
  if (!text) return FALSE;
  // A negative len means that the text ends at its null character; otherwise len counts bytes.
  std::string_view t(text, len < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(len));
  if (print::is_printer_dc(h)) return print::printer_text_out(h, x, y, t);
  DC* d = dc(h);
  if (!d) return FALSE;
  Screen* s = surface_of(*d);
  if (!s) return FALSE;
  int sx = x + d->org.x, sy = y + d->org.y;
  draw_text(*s, sx, sy, t, to_rgb(d->fg), to_rgb(d->bg), static_cast<uint8_t>(d->attrs), d->clip);
  return TRUE;
}

int FillRect(HDC h, const RECT* r, HBRUSH brush) {
  DC* d = dc(h);
  if (!d || !r) return 0;
  Screen* s = surface_of(*d);
  bool ok = false;
  // The colour comes from the brush argument, not from the one selected into the DC. A brush
  // without a colour fills nothing and gives 0.
  COLORREF c = brush_color(brush, &ok);
  if (!s || !ok) return 0;
  RECT sr{r->left + d->org.x, r->top + d->org.y, r->right + d->org.x, r->bottom + d->org.y};
  fill_cells(*s, sr, to_rgb(d->fg), to_rgb(c), d->clip);
  return 1;
}

BOOL GetTextMetrics(HDC h, TEXTMETRIC* tm) {
  if (print::is_printer_dc(h)) return print::printer_text_metrics(h, tm);
  if (!tm) return FALSE;
  *tm = TEXTMETRIC{};
  return TRUE;
}

DWORD GetTextExtent(HDC h, const char* text, int len) {
  if (!text) return 0;
  std::string_view t(text, len < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(len));
  if (print::is_printer_dc(h)) return print::printer_text_extent(h, t);
  // The width is in the low word and the height, one row, in the high word: 3 cells give
  // 0x00010003. The handle matters only for a printer, as window text measures the same in any DC.
  return static_cast<DWORD>(MAKELONG(static_cast<unsigned>(text_width(t)), 1));
}

int SetMapMode(HDC, int) { return MM_TEXT; }

BOOL DrawIcon(HDC h, int x, int y, HICON icon) {
  // Icons are drawn as one character in a cell: enough for the question mark of a dialog.
  const char* glyph = icon == IDI_QUESTION ? "?" : icon == IDI_EXCLAMATION ? "!" : icon == IDI_HAND ? "■" : "i";
  // Going through TextOut, the glyph takes the DC's text colours and clip, and a printer DC works
  // as well.
  return TextOut(h, x, y, glyph, -1);
}

HDC GetDC(HWND hwnd) { return make_dc(hwnd); }

// Releasing is what shows the drawing made through GetDC, by the flush. A handle that is 0, out of
// range or already released gives 0 and shows nothing.
int ReleaseDC(HWND, HDC h) {
  auto& v = dcs();
  if (h == 0 || h >= v.size() || !v[h]) return 0;
  v[h].reset();
  if (has_backend()) flush();
  return 1;
}

// Releasing without showing, for EndPaint, which flushes once itself.
namespace platform {
// A handle of 0 or one out of range is ignored, so the DC of a window that could not be found may
// be passed here.
void free_dc(HDC h) {
  auto& v = dcs();
  if (h > 0 && h < v.size()) v[h].reset();
}
}  // namespace platform
