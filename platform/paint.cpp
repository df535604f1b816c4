// Painting: update regions, WM_PAINT, scrolling a window's cells, composing all windows into
// the screen and showing it.
#include <algorithm>
#include <new>

#include "platform/wnd.h"

namespace platform {

namespace {

RECT intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT unite(const RECT& a, const RECT& b) {
  if (empty(a)) return b;
  if (empty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

RECT client_size(const Wnd& w) {
  RECT c = client_rect_in_window(w);
  return {0, 0, c.right - c.left, c.bottom - c.top};
}

// Where a visible window shows on the screen: its rectangle (or that of the picture kept while
// it does not redraw) within the client areas of its parents.
struct Placed {
  const Wnd* w = nullptr;
  HWND h = 0;
  POINT origin;  // the screen cell of the window's (or the kept picture's) (0, 0)
  RECT shown;
  bool frozen = false;
  bool same_place(const Placed& o) const {
    return h == o.h && frozen == o.frozen && origin.x == o.origin.x && origin.y == o.origin.y &&
           shown.left == o.shown.left && shown.top == o.shown.top && shown.right == o.shown.right &&
           shown.bottom == o.shown.bottom;
  }
};

// The visible windows in the order they are drawn (parents before their children, each above
// the ones before it), and their client areas, which the terminal may scroll.
void place(const Wnd& w, RECT clip, std::vector<Placed>& out, std::vector<ScrollArea>& areas) {
  if (!(w.style & WS_VISIBLE)) return;
  if (!w.redraw && w.has_frozen) {
    // The screen keeps what it showed when redrawing was switched off.
    RECT fr{w.frozen_x, w.frozen_y, w.frozen_x + w.frozen.width, w.frozen_y + w.frozen.height};
    out.push_back({&w, w.self, {w.frozen_x, w.frozen_y}, intersect(clip, fr), true});
    return;
  }
  POINT o = window_origin_on_screen(w);
  RECT r = intersect(clip, {o.x, o.y, o.x + w.width(), o.y + w.height()});
  out.push_back({&w, w.self, o, r, false});
  RECT cl = client_rect_in_window(w);
  RECT cclip = intersect(r, {o.x + cl.left, o.y + cl.top, o.x + cl.right, o.y + cl.bottom});
  if (cclip.bottom - cclip.top >= 3 && cclip.right > cclip.left)
    areas.push_back({cclip.left, cclip.top, cclip.right, cclip.bottom});
  for (HWND c : w.children)
    if (Wnd* cw = wnd(c)) place(*cw, cclip, out, areas);
}

void blank(Cell& d) {
  d.ch = U' ';
  d.width = 1;
  d.marks[0] = d.marks[1] = 0;
}

// Row y of the screen, from the desktop's colour and every window over it.
void compose_row(Screen& out, int y, const std::vector<Placed>& placed, uint32_t bg) {
  Cell* row = &out.at(0, y);
  // What a window above covers in this row whole is not copied only to be written over.
  auto covered = [&](size_t i, int left, int right) {
    for (size_t j = i; j < placed.size(); ++j) {
      const RECT& q = placed[j].shown;
      if (y >= q.top && y < q.bottom && q.left <= left && q.right >= right) return true;
    }
    return false;
  };
  if (!covered(0, 0, out.width)) std::fill(row, row + out.width, Cell{U' ', {0, 0}, 1, 0, 0, bg});
  for (size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const RECT& r = p.shown;
    if (y < r.top || y >= r.bottom || r.right <= r.left || covered(i + 1, r.left, r.right)) continue;
    const Screen& from = p.frozen ? p.w->frozen : p.w->surface;
    const Cell* src = &from.at(r.left - p.origin.x, y - p.origin.y);
    Cell* to = row + r.left;
    const int n = r.right - r.left;
    std::copy(src, src + n, to);
    if (p.frozen) continue;
    // Half a wide character at the edge of the clip shows as a blank.
    if (to[0].width == 0) blank(to[0]);
    if (to[n - 1].width == 2) blank(to[n - 1]);
  }
  // A window laid over half of a wide character of one below: the other half is a blank.
  for (int x = 0; x < out.width; ++x) {
    Cell& c = row[x];
    bool lone_head = c.width == 2 && (x + 1 >= out.width || row[x + 1].width != 0);
    bool lone_tail = c.width == 0 && (x == 0 || row[x - 1].width != 2);
    if (lone_head || lone_tail) blank(c);
  }
}

// What the last composition of the window system's screen was made of.
struct Composed {
  std::vector<Placed> placed;
  uint32_t bg = 0;
  bool valid = false;
};
Composed& composed() {
  static Composed c;
  return c;
}

bool find_paint_in(const Wnd& w, HWND& out) {
  if (!(w.style & WS_VISIBLE) || !w.redraw) return false;
  if (w.has_update && w.self != state().desktop) {
    out = w.self;
    return true;
  }
  for (HWND c : w.children)
    if (Wnd* cw = wnd(c); cw && find_paint_in(*cw, out)) return true;
  return false;
}

void paint_tree_now(HWND h) {
  Wnd* w = wnd(h);
  if (!w || !visible_on_screen(*w)) return;
  if (w->has_update && w->redraw) SendMessage(h, WM_PAINT, 0, 0);
  if ((w = wnd(h)) == nullptr) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) paint_tree_now(c);
}

void nc_paint_pending(HWND h) {
  Wnd* w = wnd(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  if (w->nc_dirty && h != state().desktop) SendMessage(h, WM_NCPAINT, 1, 0);
  if ((w = wnd(h)) == nullptr) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) nc_paint_pending(c);
}

}  // namespace

bool find_paint(HWND& out) { return find_paint_in(desktop(), out); }

void invalidate_client(Wnd& w, const RECT* r) {
  RECT all = client_size(w);
  RECT add = r ? intersect(*r, all) : all;
  if (empty(add)) return;
  w.update = w.has_update ? unite(w.update, add) : add;
  w.has_update = true;
}

void compose(Screen& out) {
  Wnd& d = desktop();
  if (out.width != d.width() || out.height != d.height()) out.resize(d.width(), d.height());
  const uint32_t bg = to_rgb(GetSysColor(COLOR_BACKGROUND));
  std::vector<Placed> placed;
  out.areas.clear();
  RECT all{0, 0, out.width, out.height};
  for (HWND h : d.children)
    if (Wnd* w = wnd(h)) place(*w, all, placed, out.areas);
  for (int y = 0; y < out.height; ++y) compose_row(out, y, placed, bg);
}

namespace {

// The window system's own screen, composed again only where something changed: the rows its
// windows wrote into since the last time, or all of it when a window moved, appeared, went or
// changed places in the z-order. The screen's marks then tell the backend which rows to look at.
void compose_changes(Screen& out) {
  Wnd& d = desktop();
  Composed& last = composed();
  const uint32_t bg = to_rgb(GetSysColor(COLOR_BACKGROUND));
  std::vector<Placed> placed;
  std::vector<ScrollArea> areas;
  RECT all{0, 0, d.width(), d.height()};
  for (HWND h : d.children)
    if (Wnd* w = wnd(h)) place(*w, all, placed, areas);
  bool whole = !last.valid || bg != last.bg || out.width != d.width() || out.height != d.height() ||
               placed.size() != last.placed.size();
  for (size_t i = 0; !whole && i < placed.size(); ++i) whole = !placed[i].same_place(last.placed[i]);
  if (whole) {
    if (out.width != d.width() || out.height != d.height()) out.resize(d.width(), d.height());
    last.valid = false;  // until the screen is whole again
    std::fill(out.touched.begin(), out.touched.end(), uint8_t{1});
  } else {
    out.untouch();
    for (const Placed& p : placed) {
      if (p.frozen) continue;
      const Screen& from = p.w->surface;
      for (int y = p.shown.top; y < p.shown.bottom; ++y)
        if (from.row_touched(y - p.origin.y)) out.touched[static_cast<size_t>(y)] = 1;
    }
  }
  out.areas = std::move(areas);
  for (int y = 0; y < out.height; ++y)
    if (out.touched[static_cast<size_t>(y)]) compose_row(out, y, placed, bg);
  for (auto& w : state().windows)
    if (w) w->surface.untouch();
  last.placed = std::move(placed);
  last.bg = bg;
  last.valid = true;
}

}  // namespace

HWND window_at(POINT p, bool enabled_only) {
  Wnd& d = desktop();
  const Wnd* cur = &d;
  HWND found = 0;
  for (;;) {
    HWND next = 0;
    for (auto it = cur->children.rbegin(); it != cur->children.rend(); ++it) {
      Wnd* c = wnd(*it);
      if (!c || !(c->style & WS_VISIBLE)) continue;
      POINT o = window_origin_on_screen(*c);
      if (p.x < o.x || p.y < o.y || p.x >= o.x + c->width() || p.y >= o.y + c->height()) continue;
      if (cur != &d) {
        // A child shows only inside its parent's client area.
        RECT cl = client_rect_in_window(*cur);
        POINT po = window_origin_on_screen(*cur);
        if (p.x < po.x + cl.left || p.y < po.y + cl.top || p.x >= po.x + cl.right || p.y >= po.y + cl.bottom)
          continue;
      }
      next = *it;
      break;
    }
    if (!next) break;
    Wnd* n = wnd(next);
    if (enabled_only && (n->style & WS_DISABLED) && n->parent) break;
    found = next;
    cur = n;
  }
  return found;
}

POINT caret_screen_pos(bool& visible) {
  Caret& c = state().caret;
  visible = false;
  Wnd* w = wnd(c.owner);
  if (!w || c.hide > 0 || state().menu_mode || !visible_on_screen(*w)) return {};
  RECT cs = client_size(*w);
  if (c.x < 0 || c.y < 0 || c.x >= cs.right || c.y >= cs.bottom) return {};
  POINT o = client_origin_on_screen(*w);
  POINT p{o.x + c.x, o.y + c.y};
  // Covered by another window: the terminal's cursor must not show through it.
  visible = window_at(p, false) == c.owner;
  return p;
}

namespace {

void present_now() {
  State& s = state();
  s.in_flush = true;
  s.present_due = false;
  s.presented = true;
  s.last_present = now();
  nc_paint_pending(desktop().self);
  try {
    compose_changes(s.screen);
  } catch (const std::bad_alloc&) {
    // No memory for a screen of the new size: the terminal keeps showing the old one.
    s.in_flush = false;
    backend().beep();
    return;
  }
  Cursor cur;
  POINT p = caret_screen_pos(cur.visible);
  cur.x = p.x;
  cur.y = p.y;
  cur.shape = s.caret.shape == CARET_UNDERLINE ? CursorShape::Underline
              : s.caret.shape == CARET_BAR     ? CursorShape::Bar
                                               : CursorShape::Block;
  cur.blink = s.caret.blink;
  backend().present(s.screen, cur);
  s.in_flush = false;
}

}  // namespace

namespace {

void put_off() {
  State& s = state();
  if (!s.present_due) s.due_since = now();
  s.present_due = true;
}

void flush_unless_input() {
  State& s = state();
  if (s.in_flush || !has_backend()) return;
  if (s.presented && now() - s.last_present < State::kRefreshMs && input_waiting()) {
    put_off();
    return;
  }
  present_now();
}

}  // namespace

void flush() {
  State& s = state();
  if (s.holding && !s.in_flush && has_backend()) {
    put_off();
    return;
  }
  flush_unless_input();
}

void message_handled() {
  State& s = state();
  s.holding = false;
  HWND paint = 0;
  // A paint still to come (the strip a scroll uncovered) belongs to the same screen; the queue
  // gives it as soon as it is empty, and a refresh's time or a wait shows the screen anyway.
  if (s.present_due && !find_paint(paint)) flush_unless_input();
}

bool present_overdue(uint32_t t) {
  State& s = state();
  if (!s.present_due || t - s.last_present < State::kRefreshMs) return false;
  // A paint still to come (the queue gives it when empty) is waited for, up to a refresh.
  HWND paint = 0;
  return t - s.due_since >= State::kRefreshMs || !find_paint(paint);
}

void present_if_due() {
  State& s = state();
  if (s.present_due && !s.in_flush && has_backend()) present_now();
}

}  // namespace platform

using namespace platform;

BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase) {
  if (h == 0) {
    for (auto& w : state().windows)
      if (w) {
        invalidate_client(*w, nullptr);
        if (erase) w->erase = true;
        w->nc_dirty = true;
      }
    return TRUE;
  }
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  invalidate_client(*w, r);
  if (erase) w->erase = true;
  return TRUE;
}

BOOL ValidateRect(HWND h, const RECT* r) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  if (!r) {
    w->has_update = false;
  } else if (w->has_update) {
    RECT u = w->update;
    if (r->left <= u.left && r->top <= u.top && r->right >= u.right && r->bottom >= u.bottom)
      w->has_update = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND h, RECT* r, BOOL) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  if (r) *r = w->has_update ? w->update : RECT{};
  return w->has_update ? TRUE : FALSE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
  Wnd* w = wnd(h);
  if (!w || !ps) return 0;
  State& s = state();
  if (s.caret.owner == h) HideCaret(h);
  if (w->nc_dirty) SendMessage(h, WM_NCPAINT, 1, 0);
  if ((w = wnd(h)) == nullptr) return 0;
  ps->rcPaint = w->has_update ? w->update : RECT{};
  bool erase = w->erase;
  w->has_update = false;
  w->erase = false;
  ps->hdc = make_paint_dc(h, ps->rcPaint);
  ps->fErase = erase ? TRUE : FALSE;
  if (erase) ps->fErase = SendMessage(h, WM_ERASEBKGND, ps->hdc, 0) ? FALSE : TRUE;
  return ps->hdc;
}

void EndPaint(HWND h, const PAINTSTRUCT* ps) {
  if (ps) free_dc(ps->hdc);
  if (state().caret.owner == h) ShowCaret(h);
  flush();
}

BOOL UpdateWindow(HWND h) {
  if (!wnd(h)) return FALSE;
  paint_tree_now(h);
  // Asked for now (a status shown during a long run), not when the message is done.
  flush_unless_input();
  return TRUE;
}

void ScrollWindow(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip) {
  Wnd* w = wnd(h);
  if (!w) return;
  RECT all = client_size(*w);
  RECT area = scroll ? intersect(*scroll, all) : all;
  RECT cl = clip ? intersect(*clip, all) : all;
  RECT dst = intersect(area, cl);
  RECT c = client_rect_in_window(*w);
  Screen& s = w->surface;
  RECT uncovered{};
  // Rows are taken in the order that reads each source row before it is written over.
  static std::vector<Cell> row;
  auto move_row = [&](int y) {
    const int sy = y - dy;
    int a = std::max(dst.left, area.left + dx), b = std::min(dst.right, area.right + dx);
    if (sy < area.top || sy >= area.bottom || a >= b) a = b = dst.right;
    if (a < b) {
      const Cell* from = &s.peek(a - dx + c.left, sy + c.top);
      row.assign(from, from + (b - a));
      std::copy(row.begin(), row.end(), &s.at(a + c.left, y + c.top));
    }
    if (a > dst.left) uncovered = unite(uncovered, {dst.left, y, std::min(a, dst.right), y + 1});
    if (b < dst.right) uncovered = unite(uncovered, {std::max(b, dst.left), y, dst.right, y + 1});
  };
  if (dy > 0)
    for (int y = dst.bottom - 1; y >= dst.top; --y) move_row(y);
  else
    for (int y = dst.top; y < dst.bottom; ++y) move_row(y);
  // What waited to be painted moves with the cells.
  if (w->has_update) {
    RECT u = w->update;
    RECT moved{u.left + dx, u.top + dy, u.right + dx, u.bottom + dy};
    w->update = intersect(moved, all);
    if (empty(w->update)) w->has_update = false;
  }
  if (!empty(uncovered)) invalidate_client(*w, &uncovered);
  flush();
}
