// Buttons: push buttons "[ OK ]" (the default one "< OK >"), check boxes "[x] text", radio
// buttons "(•) text" and group boxes. A click is a press and a release over the button, by
// the mouse or the space bar.
#include "platform/dialog/dialog_impl.h"

namespace platform::ctl {

namespace {

// What a button must remember beyond its window style and text, which stay in the window itself.
struct Button {
  // 0 is clear, 1 checked and 2 the third state, drawn "[-]".
  UINT check = 0;
  // Drawn as held down, by mouse or space bar. During a mouse press it goes off and on as the
  // pointer leaves and returns, while tracking stays set.
  bool pushed = false;
  bool focused = false;
  bool tracking = false;  // the mouse holds it down
};

PerWindow<Button>& buttons() {
  static PerWindow<Button> b;
  return b;
}

// The low four bits are one number, not flags, so kinds are compared with == and never tested bit
// by bit.
DWORD kind_of_style(DWORD style) { return style & 0x0F; }

bool is_radio(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }
bool is_check(DWORD k) { return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE; }
bool is_push(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON || k == BS_OWNERDRAW; }

std::string text_of(HWND h) {
  Wnd* w = wnd(h);
  return w ? w->text : std::string();
}

void set_check(HWND h, Button& b, UINT check) {
  if (b.check == check) return;
  b.check = check;
  InvalidateRect(h, nullptr, FALSE);
}

// The label goes over the top border with a blank on each side; a box less than two cells wide or
// high gets no border.
void paint_group(Painter& p, const Label& l, int fg) {
  int W = p.width(), H = p.height();
  if (H >= 2 && W >= 2) p.box(W, H, COLOR_WINDOWFRAME, COLOR_BTNFACE);
  if (!l.text.empty()) {
    p.text(1, 0, " ", fg, COLOR_BTNFACE);
    int w = p.label(2, 0, l, 0, l.text.size(), fg, COLOR_BTNFACE);
    p.text(2 + w, 0, " ", fg, COLOR_BTNFACE);
  }
}

void paint(HWND h) {
  Button* b = buttons().get(h);
  if (!b) return;
  Painter p(h);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  DWORD k = kind_of_style(style);
  bool enabled = IsWindowEnabled(h);
  int fg = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  Label l = parse_label(text_of(h));
  p.fill(COLOR_BTNFACE);
  if (k == BS_GROUPBOX) {
    paint_group(p, l, fg);
    return;
  }
  // The middle row, or the upper of the two middle ones: height 3 gives row 1, height 2 gives row
  // 0.
  int y = (p.height() - 1) / 2;
  int W = p.width();
  // The focus shows as the label in the highlight colours; a button held down is reversed.
  int lfg = b->focused ? COLOR_HIGHLIGHTTEXT : fg, lbg = b->focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
  unsigned attrs = b->pushed ? ATTR_REVERSE : 0;
  if (is_push(k)) {
    bool def = k == BS_DEFPUSHBUTTON;
    int lw = cells(l.text);
    int inner = std::max(W - 2, 0);
    // Centres the label between the brackets: width 10 and a 2-cell label give inner 8 and x 4. A
    // label too wide starts at 1.
    int x = 1 + std::max(0, (inner - lw) / 2);
    p.text(0, y, def ? "<" : "[", fg, COLOR_BTNFACE, attrs | (def ? ATTR_BOLD : 0));
    p.fill({1, y, W - 1, y + 1}, COLOR_BTNFACE);
    p.label(x, y, l, 0, l.text.size(), lfg, lbg, attrs | (def ? ATTR_BOLD : 0));
    // Drawn after the label, so the closing bracket stays visible over one that is too long.
    p.text(W - 1, y, def ? ">" : "]", fg, COLOR_BTNFACE, attrs | (def ? ATTR_BOLD : 0));
    return;
  }
  std::string mark = is_radio(k) ? (b->check ? "(•)" : "( )")
                                 : (b->check == 2 ? "[-]" : b->check ? "[x]" : "[ ]");
  if (style & BS_LEFTTEXT) {
    int w = p.label(0, y, l, 0, l.text.size(), lfg, lbg, attrs);
    p.text(w + 1, y, mark, fg, COLOR_BTNFACE, attrs);
  } else {
    p.text(0, y, mark, fg, COLOR_BTNFACE, attrs);
    // Three cells of mark and one blank.
    p.label(4, y, l, 0, l.text.size(), lfg, lbg, attrs);
  }
}

void set_pushed(HWND h, Button& b, bool pushed) {
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  InvalidateRect(h, nullptr, FALSE);
}

// Needs the lower bounds too: under capture the pointer can be left of or above the window, giving
// negative coordinates.
bool inside(HWND h, LPARAM lp) {
  RECT r;
  GetClientRect(h, &r);
  int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  return x >= 0 && y >= 0 && x < r.right && y < r.bottom;
}

}  // namespace

DWORD button_kind(HWND h) {
  // No kind equals this value, as kinds run from 0 to 15, so callers can compare without checking
  // the class first.
  if (!has_class(h, "button")) return ~0u;
  return kind_of_style(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)));
}

bool is_push_button(HWND h) {
  DWORD k = button_kind(h);
  return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON;
}

// Does what a finished click does, for mouse and space bar alike. The check state changes before
// the parent is told, so its handler already reads the new one.
void button_click(HWND h) {
  Button* b = buttons().get(h);
  if (!b || !IsWindowEnabled(h)) return;
  DWORD k = button_kind(h);
  if (k == BS_AUTOCHECKBOX) set_check(h, *b, b->check ? 0 : 1);
  // Goes round 0, 1, 2 and back to 0.
  if (k == BS_AUTO3STATE) set_check(h, *b, (b->check + 1) % 3);
  if (k == BS_AUTORADIOBUTTON) {
    HWND parent = GetParent(h);
    // Only automatic radio buttons of the same group are cleared; plain ones are left to the
    // program.
    for (HWND o : group_of(parent, h))
      if (o != h && button_kind(o) == BS_AUTORADIOBUTTON) SendMessage(o, BM_SETCHECK, 0, 0);
    set_check(h, *b, 1);
  }
  // Last on purpose: the handler may destroy the button, and its state is not touched after this.
  notify(h, BN_CLICKED);
}

LRESULT button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // State exists from WM_NCCREATE to WM_NCDESTROY; messages outside that span get the default
  // handling below.
  if (msg == WM_NCCREATE) buttons().make(h);
  Button* b = buttons().get(h);
  if (!b) return DefWindowProc(h, msg, wp, lp);
  DWORD k = button_kind(h);
  switch (msg) {
    case WM_NCDESTROY:
      buttons().drop(h);
      return DefWindowProc(h, msg, wp, lp);
    // Painting fills the whole background itself, so nothing is erased beforehand.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      InvalidateRect(h, nullptr, FALSE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_GETDLGCODE:
      if (k == BS_GROUPBOX) return DLGC_STATIC;
      if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (k == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (is_radio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // Lets the mouse reach the controls that the group box surrounds.
      return k == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProc(h, msg, wp, lp);
    case WM_SETFOCUS:
      b->focused = true;
      InvalidateRect(h, nullptr, FALSE);
      note_control_focus(h);
      return 0;
    case WM_KILLFOCUS:
      b->focused = false;
      // Losing the focus abandons a press: the button comes up without a click.
      if (b->tracking && GetCapture() == h) ReleaseCapture();
      b->tracking = false;
      set_pushed(h, *b, false);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (k == BS_GROUPBOX) return 0;
      if (GetFocus() != h) SetFocus(h);
      // SetFocus sends messages whose handlers may destroy this button, so its state is looked up
      // again.
      if ((b = buttons().get(h)) == nullptr) return 0;
      b->tracking = true;
      SetCapture(h);
      set_pushed(h, *b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) set_pushed(h, *b, inside(h, lp));
      return 0;
    case WM_LBUTTONUP:
      if (!b->tracking) return 0;
      // Cleared before the capture is released, so messages sent by the release find the press
      // already over.
      b->tracking = false;
      if (GetCapture() == h) ReleaseCapture();
      set_pushed(h, *b, false);
      if (inside(h, lp)) button_click(h);
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && k != BS_GROUPBOX) set_pushed(h, *b, true);
      return 0;
    case WM_KEYUP:
      // Needs the press to have been seen here too: a space bar pressed elsewhere and released
      // here does not click.
      if (wp == VK_SPACE && b->pushed && !b->tracking) {
        set_pushed(h, *b, false);
        button_click(h);
      }
      return 0;
    case BM_GETCHECK: return b->check;
    case BM_SETCHECK:
      // Values above 2 count as checked; push buttons and group boxes ignore the message.
      if (is_radio(k) || is_check(k)) set_check(h, *b, static_cast<UINT>(wp) > 2 ? 1 : static_cast<UINT>(wp));
      return 0;
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0);
    case BM_SETSTATE: set_pushed(h, *b, wp != 0); return 0;
    case BM_SETSTYLE: {
      Wnd* w = wnd(h);
      // Swaps only the kind, for example between plain and default push button; the remaining
      // style bits stay.
      w->style = (w->style & ~0x0Fu) | (static_cast<DWORD>(wp) & 0x0F);
      if (lp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace platform::ctl
