// Windows: classes, creation and destruction, the window tables and window data.
#include <algorithm>
#include <cstring>

#include "platform/wnd.h"

namespace platform {

State& state() {
  static State s;
  return s;
}

Hooks& hooks() {
  static Hooks h;
  return h;
}

Wnd* wnd(HWND h) {
  State& s = state();
  if (h == 0 || h >= s.windows.size()) return nullptr;
  Wnd* w = s.windows[h].get();
  return w;
}

Wnd& desktop() {
  State& s = state();
  if (s.desktop == 0) {
    if (s.windows.empty()) s.windows.resize(1);  // handle 0 is never a window
    auto d = std::make_unique<Wnd>();
    d->self = static_cast<HWND>(s.windows.size());
    d->style = WS_VISIBLE;
    d->cls = std::make_shared<WndClass>();
    d->cls->name = "#desktop";
    d->proc = DefWindowProc;
    s.desktop = d->self;
    s.windows.push_back(std::move(d));
  }
  Wnd& d = *s.windows[s.desktop];
  if (has_backend()) d.rect = {0, 0, backend().width(), backend().height()};
  return d;
}

namespace {
std::map<std::string, WNDCLASS>& system_classes() {
  static std::map<std::string, WNDCLASS> m;
  return m;
}
}  // namespace

void add_system_class(const WNDCLASS& wc) {
  if (wc.lpszClassName) system_classes()[wc.lpszClassName] = wc;
}

HWND top_level(HWND h) {
  Wnd* w = wnd(h);
  while (w && w->parent && w->parent != state().desktop) w = wnd(w->parent);
  return w ? w->self : 0;
}

std::string describe(HWND h) {
  Wnd* w = wnd(h);
  if (!w) return "no window";
  std::string d = "window " + std::to_string(h) + " of class " + w->cls->name;
  if (!w->text.empty()) d += " \"" + w->text + "\"";
  return d;
}

namespace {

// Handles are reused as late as possible: new ones are taken while the table can grow.
HWND new_handle() {
  State& s = state();
  desktop();
  if (s.windows.size() < 0xFFFF) {
    s.windows.emplace_back();
    return static_cast<HWND>(s.windows.size() - 1);
  }
  for (size_t i = 1; i < s.windows.size(); ++i)
    if (!s.windows[i]) return static_cast<HWND>(i);
  return 0;
}

bool is_frame_style(DWORD style) { return !(style & (WS_CHILD | WS_POPUP)); }

void unlink_from_parent(Wnd& w) {
  Wnd* p = w.parent ? wnd(w.parent) : &desktop();
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w.self), c.end());
}

void set_rect(Wnd& w, int x, int y, int cx, int cy) {
  w.rect = {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  resize_surface(w);
}

}  // namespace

void resize_surface(Wnd& w) {
  if (w.surface.width != w.width() || w.surface.height != w.height()) {
    w.surface.resize(w.width(), w.height());
    w.nc_dirty = true;
    invalidate_client(w, nullptr);
    w.erase = true;
  }
}

}  // namespace platform

using namespace platform;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  State& s = state();
  std::string name = wc->lpszClassName;
  if (s.classes.count(name)) return 0;
  auto c = std::make_shared<WndClass>();
  c->name = name;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cbWndExtra = std::max(wc->cbWndExtra, 0);
  c->cbClsExtra = std::max(wc->cbClsExtra, 0);
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  c->icon = wc->hIcon;
  c->inst = wc->hInstance;
  if (wc->lpszMenuName) c->menu_name = wc->lpszMenuName;
  s.classes[name] = c;
  return static_cast<ATOM>(s.classes.size());
}

BOOL UnregisterClass(const char* name, HINSTANCE) {
  return name && state().classes.erase(name) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, const char* name, WNDCLASS* out) {
  if (!name || !out) return FALSE;
  auto it = state().classes.find(name);
  if (it == state().classes.end()) return FALSE;
  const WndClass& c = *it->second;
  out->style = c.style;
  out->lpfnWndProc = c.proc;
  out->cbWndExtra = c.cbWndExtra;
  out->cbClsExtra = c.cbClsExtra;
  out->hCursor = c.cursor;
  out->hbrBackground = c.background;
  out->hIcon = c.icon;
  out->hInstance = c.inst;
  out->lpszClassName = c.name.c_str();
  return TRUE;
}

HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int w, int h,
                  HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param) {
  return CreateWindowEx(0, cls, title, style, x, y, w, h, parent, menu_or_id, inst, param);
}

HWND CreateWindowEx(DWORD exstyle, const char* cls, const char* title, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param) {
  State& s = state();
  if (!cls) return 0;
  auto it = s.classes.find(cls);
  if (it == s.classes.end()) {
    auto sys = system_classes().find(cls);
    if (sys == system_classes().end() || !RegisterClass(&sys->second)) return 0;
    it = s.classes.find(cls);
  }
  if ((style & WS_CHILD) && !wnd(parent)) return 0;
  HWND h = new_handle();
  if (!h) return 0;
  auto rec = std::make_unique<Wnd>();
  Wnd& w = *rec;
  w.self = h;
  w.cls = it->second;
  w.proc = w.cls->proc;
  w.style = style;
  w.exstyle = exstyle;
  w.text = title ? title : "";
  w.extra.assign(static_cast<size_t>(w.cls->cbWndExtra), 0);
  if (style & WS_CHILD) {
    w.parent = parent;
    w.id = menu_or_id;
  } else {
    w.parent = 0;
    w.owner = parent ? top_level(parent) : 0;
    w.menu = menu_or_id;
  }
  Wnd& d = desktop();
  // The frame fills the screen; other windows take the place they ask for.
  if (is_frame_style(style)) {
    x = 0;
    y = 0;
    cx = d.width();
    cy = d.height();
  } else {
    if (cx == CW_USEDEFAULT) {
      cx = std::max(d.width() * 2 / 3, 10);
      cy = std::max(d.height() * 2 / 3, 5);
    }
    if (x == CW_USEDEFAULT) {
      x = (d.width() - cx) / 2;
      y = (d.height() - cy) / 2;
    }
  }
  w.rect = {x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  w.restore_rect = w.rect;
  w.surface.resize(w.width(), w.height());
  w.style &= ~WS_VISIBLE;  // shown at the end, as ShowWindow would
  s.windows[h] = std::move(rec);
  Wnd* p = (style & WS_CHILD) ? wnd(parent) : &desktop();
  p->children.push_back(h);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menu_or_id;
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = cls;
  cs.dwExStyle = exstyle;
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return 0;
  }
  if (!IsWindow(h)) return 0;
  Wnd* made = wnd(h);
  RECT cr;
  GetClientRect(h, &cr);
  SendMessage(h, WM_SIZE, (made->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
              MAKELONG(cr.right, cr.bottom));
  SendMessage(h, WM_MOVE, 0, MAKELONG(made->rect.left, made->rect.top));
  if (IsWindow(h) && (style & WS_VISIBLE)) {
    if (style & WS_MAXIMIZE) ShowWindow(h, SW_SHOWMAXIMIZED);
    else ShowWindow(h, SW_SHOW);
  }
  return IsWindow(h) ? h : 0;
}

namespace {

void destroy_tree(HWND h) {
  Wnd* w = wnd(h);
  if (!w) return;
  SendMessage(h, WM_DESTROY, 0, 0);
  w = wnd(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Wnd* cw = wnd(c);
    if (cw && !cw->destroying) {
      cw->destroying = true;
      destroy_tree(c);
    }
  }
}

void free_tree(HWND h) {
  Wnd* w = wnd(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) free_tree(c);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  State& s = state();
  std::erase_if(s.timers, [h](const Timer& t) { return t.hwnd == h; });
  std::erase_if(s.queue, [h](const MSG& m) { return m.hwnd == h; });
  if (s.caret.owner == h) DestroyCaret();
  if (s.capture == h) s.capture = 0;
  if (s.focus == h) s.focus = 0;
  if (s.active == h) s.active = 0;
  if (s.last_click_hwnd == h) s.last_click_hwnd = 0;
  if (s.last_mouse_hwnd == h) s.last_mouse_hwnd = 0;
  if (s.release_pending && s.release.hwnd == h) s.release_pending = false;
  if (Wnd* rec = wnd(h)) unlink_from_parent(*rec);
  s.windows[h].reset();
}

bool contains(HWND ancestor, HWND h) {
  for (Wnd* w = wnd(h); w; w = wnd(w->parent))
    if (w->self == ancestor) return true;
  return false;
}

}  // namespace

BOOL DestroyWindow(HWND h) {
  Wnd* w = wnd(h);
  if (!w || h == state().desktop) return FALSE;
  if (w->destroying && w->parent == 0) return TRUE;
  w->destroying = true;
  State& s = state();
  // Owned popups go before their owner.
  if (!w->parent) {
    std::vector<HWND> owned;
    for (HWND c : desktop().children)
      if (Wnd* cw = wnd(c); cw && cw->owner == h) owned.push_back(c);
    for (HWND c : owned) DestroyWindow(c);
  }
  w = wnd(h);
  if (!w) return TRUE;
  bool was_visible = w->style & WS_VISIBLE;
  w->style &= ~WS_VISIBLE;
  if (was_visible) SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
  if (contains(h, s.focus)) {
    HWND p = wnd(h) ? wnd(h)->parent : 0;
    if (p && !wnd(p)->destroying) SetFocus(p);
    else s.focus = 0;
  }
  if (contains(h, s.capture)) s.capture = 0;
  if (s.active == h) {
    HWND owner = wnd(h)->owner;
    s.active = 0;
    // Activation passes to the owner, else to the topmost other visible window.
    HWND next = 0;
    if (Wnd* o = wnd(owner); o && (o->style & WS_VISIBLE) && !o->destroying) next = owner;
    if (!next) {
      auto& z = desktop().children;
      for (auto it = z.rbegin(); it != z.rend(); ++it)
        if (Wnd* c = wnd(*it); c && *it != h && (c->style & WS_VISIBLE) && !c->destroying) {
          next = *it;
          break;
        }
    }
    if (next) SetActiveWindow(next);
  }
  destroy_tree(h);
  Wnd* pw = wnd(h) ? wnd(wnd(h)->parent) : nullptr;
  free_tree(h);
  if (pw) invalidate_client(*pw, nullptr);
  if (has_backend()) flush();
  return TRUE;
}

BOOL IsWindow(HWND h) { return wnd(h) && h != state().desktop ? TRUE : FALSE; }

BOOL IsChild(HWND parent, HWND h) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  for (Wnd* p = wnd(w->parent); p; p = wnd(p->parent))
    if (p->self == parent) return TRUE;
  return FALSE;
}

HWND GetParent(HWND h) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND h, HWND parent) {
  Wnd* w = wnd(h);
  Wnd* p = parent ? wnd(parent) : &desktop();
  if (!w || !p) return 0;
  HWND old = w->parent;
  unlink_from_parent(*w);
  w->parent = parent == state().desktop ? 0 : parent;
  p->children.push_back(h);
  invalidate_client(*p, nullptr);
  return old;
}

HWND GetDesktopWindow() { return desktop().self; }

HWND GetWindow(HWND h, UINT rel) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  if (rel == GW_CHILD) return w->children.empty() ? 0 : w->children.back();
  if (rel == GW_OWNER) return w->owner;
  Wnd* p = w->parent ? wnd(w->parent) : &desktop();
  auto& z = p->children;  // the last is the top; GW_HWNDNEXT goes down the z-order
  auto it = std::find(z.begin(), z.end(), h);
  if (it == z.end()) return 0;
  switch (rel) {
    case GW_HWNDFIRST: return z.back();
    case GW_HWNDLAST: return z.front();
    case GW_HWNDNEXT: return it == z.begin() ? 0 : *(it - 1);
    case GW_HWNDPREV: return it + 1 == z.end() ? 0 : *(it + 1);
  }
  return 0;
}

HWND GetTopWindow(HWND h) {
  Wnd* w = h ? wnd(h) : &desktop();
  return w && !w->children.empty() ? w->children.back() : 0;
}

HWND FindWindow(const char* cls, const char* title) {
  for (HWND c : desktop().children) {
    Wnd* w = wnd(c);
    if (!w) continue;
    if (cls && w->cls->name != cls) continue;
    if (title && w->text != title) continue;
    return c;
  }
  return 0;
}

int GetClassName(HWND h, char* buf, int n) {
  Wnd* w = wnd(h);
  if (!w || !buf || n <= 0) return 0;
  int len = std::min<int>(static_cast<int>(w->cls->name.size()), n - 1);
  std::memcpy(buf, w->cls->name.data(), static_cast<size_t>(len));
  buf[len] = 0;
  return len;
}

BOOL EnumChildWindows(HWND parent, BOOL (*fn)(HWND, LPARAM), LPARAM lp) {
  Wnd* w = wnd(parent);
  if (!w || !fn) return FALSE;
  std::vector<HWND> kids(w->children.rbegin(), w->children.rend());
  for (HWND c : kids) {
    if (!IsWindow(c)) continue;
    if (!fn(c, lp)) return FALSE;
    if (!EnumChildWindows(c, fn, lp) && wnd(c) && !wnd(c)->children.empty()) return FALSE;
  }
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(h, msg, wp, lp) : 0;
}

// Window data.

WORD GetWindowWord(HWND h, int index) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  if (index == GWW_ID) return static_cast<WORD>(w->id);
  if (index == GWW_HWNDPARENT) return GetParent(h);
  if (index == GWW_HINSTANCE) return w->cls->inst;
  if (index >= 0 && static_cast<size_t>(index) < w->extra.size())
    return static_cast<WORD>(w->extra[static_cast<size_t>(index)]);
  return 0;
}

WORD SetWindowWord(HWND h, int index, WORD value) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  WORD old = GetWindowWord(h, index);
  if (index == GWW_ID) w->id = value;
  else if (index >= 0 && static_cast<size_t>(index) < w->extra.size())
    w->extra[static_cast<size_t>(index)] = value;
  return old;
}

intptr_t GetWindowLongPtr(HWND h, int index) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<intptr_t>(w->proc);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exstyle);
    case GWW_ID: return w->id;
    case GWW_HWNDPARENT: return GetParent(h);
  }
  if (index >= 0 && static_cast<size_t>(index) < w->extra.size())
    return w->extra[static_cast<size_t>(index)];
  return 0;
}

intptr_t SetWindowLongPtr(HWND h, int index, intptr_t value) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  intptr_t old = GetWindowLongPtr(h, index);
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      w->nc_dirty = true;
      return old;
    case GWL_EXSTYLE:
      w->exstyle = static_cast<DWORD>(value);
      return old;
    case GWW_ID:
      w->id = static_cast<UINT>(value);
      return old;
  }
  if (index >= 0 && static_cast<size_t>(index) < w->extra.size())
    w->extra[static_cast<size_t>(index)] = value;
  return old;
}

LONG GetWindowLong(HWND h, int index) { return static_cast<LONG>(GetWindowLongPtr(h, index)); }
LONG SetWindowLong(HWND h, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtr(h, index, value));
}

WORD GetClassWord(HWND h, int index) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  switch (index) {
    case GCW_HBRBACKGROUND: return w->cls->background;
    case GCW_HCURSOR: return w->cls->cursor;
    case GCW_HICON: return w->cls->icon;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(w->cls->cbWndExtra);
    case GCW_STYLE: return static_cast<WORD>(w->cls->style);
  }
  return 0;
}

LONG GetClassLong(HWND h, int index) { return GetClassWord(h, index); }

int GetWindowText(HWND h, char* buf, int n) {
  if (!buf || n <= 0) return 0;
  return static_cast<int>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND h) { return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND h, const char* text) {
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL SetProp(HWND h, const char* name, HANDLE data) {
  Wnd* w = wnd(h);
  if (!w || !name) return FALSE;
  w->props[name] = data;
  return TRUE;
}

HANDLE GetProp(HWND h, const char* name) {
  Wnd* w = wnd(h);
  if (!w || !name) return 0;
  auto it = w->props.find(name);
  return it == w->props.end() ? 0 : it->second;
}

HANDLE RemoveProp(HWND h, const char* name) {
  Wnd* w = wnd(h);
  if (!w || !name) return 0;
  auto it = w->props.find(name);
  if (it == w->props.end()) return 0;
  HANDLE v = it->second;
  w->props.erase(it);
  return v;
}

int GetDlgCtrlID(HWND h) {
  Wnd* w = wnd(h);
  return w ? static_cast<int>(w->id) : 0;
}

// Geometry.

BOOL GetWindowRect(HWND h, RECT* r) {
  Wnd* w = wnd(h);
  if (!w || !r) return FALSE;
  POINT o = window_origin_on_screen(*w);
  *r = {o.x, o.y, o.x + w->width(), o.y + w->height()};
  return TRUE;
}

BOOL GetClientRect(HWND h, RECT* r) {
  Wnd* w = wnd(h);
  if (!w || !r) return FALSE;
  RECT c = client_rect_in_window(*w);
  *r = {0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

POINT platform::window_origin_on_screen(const Wnd& w) {
  if (!w.parent) return {w.rect.left, w.rect.top};
  Wnd* p = wnd(w.parent);
  if (!p) return {w.rect.left, w.rect.top};
  POINT o = client_origin_on_screen(*p);
  return {o.x + w.rect.left, o.y + w.rect.top};
}

POINT platform::client_origin_on_screen(const Wnd& w) {
  POINT o = window_origin_on_screen(w);
  RECT c = client_rect_in_window(w);
  return {o.x + c.left, o.y + c.top};
}

BOOL ClientToScreen(HWND h, POINT* p) {
  Wnd* w = wnd(h);
  if (!w || !p) return FALSE;
  POINT o = client_origin_on_screen(*w);
  p->x += o.x;
  p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
  Wnd* w = wnd(h);
  if (!w || !p) return FALSE;
  POINT o = client_origin_on_screen(*w);
  p->x -= o.x;
  p->y -= o.y;
  return TRUE;
}

bool platform::visible_on_screen(const Wnd& w) {
  for (const Wnd* p = &w; p; p = wnd(p->parent))
    if (!(p->style & WS_VISIBLE)) return false;
  return true;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->width();
    wp.cy = w->height();
  }
  SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  w = wnd(h);
  if (!w) return FALSE;
  Wnd* p = w->parent ? wnd(w->parent) : &desktop();
  bool moved = wp.x != w->rect.left || wp.y != w->rect.top;
  bool sized = wp.cx != w->width() || wp.cy != w->height();
  if (moved || sized) {
    set_rect(*w, wp.x, wp.y, wp.cx, wp.cy);
    if (p) invalidate_client(*p, nullptr);
  }
  if (!(flags & SWP_NOZORDER) && p) {
    auto& z = p->children;
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
    if (wp.hwndInsertAfter == HWND_BOTTOM) {
      z.insert(z.begin(), h);
    } else {
      auto it = std::find(z.begin(), z.end(), wp.hwndInsertAfter);
      // "After" a window in the z-order is below it.
      if (wp.hwndInsertAfter == HWND_TOP || it == z.end()) z.push_back(h);
      else z.insert(it, h);
    }
    if (p) invalidate_client(*p, nullptr);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(h, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(h, SW_HIDE);
  if (moved || sized) SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // A child raised without SWP_NOACTIVATE is told, so that an MDI document activates.
  if (!(flags & (SWP_NOZORDER | SWP_NOACTIVATE)) && (w = wnd(h)) != nullptr && (w->style & WS_CHILD))
    SendMessage(h, WM_CHILDACTIVATE, 0, 0);
  return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  BOOL ok = SetWindowPos(h, 0, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (ok && repaint && has_backend()) flush();
  return ok;
}

BOOL BringWindowToTop(HWND h) {
  if (!wnd(h)) return FALSE;
  SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Owned popups stay above their owner.
  if (!wnd(h)->parent) {
    std::vector<HWND> owned;
    for (HWND c : desktop().children)
      if (Wnd* cw = wnd(c); cw && cw->owner == h) owned.push_back(c);
    for (HWND c : owned) SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return TRUE;
}

BOOL ShowWindow(HWND h, int cmd) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  bool was = w->style & WS_VISIBLE;
  Wnd* p = w->parent ? wnd(w->parent) : &desktop();
  switch (cmd) {
    case SW_HIDE:
      if (!was) return FALSE;
      SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
      if ((w = wnd(h)) == nullptr) return FALSE;
      w->style &= ~WS_VISIBLE;
      if (p) invalidate_client(*p, nullptr);
      if (contains(h, state().focus)) {
        if (w->parent) SetFocus(w->parent);
        else state().focus = 0;
      }
      if (state().active == h) {
        state().active = 0;
        if (Wnd* o = wnd(w->owner); o && (o->style & WS_VISIBLE)) SetActiveWindow(o->self);
      }
      break;
    case SW_SHOWMAXIMIZED:
      if (w->parent && p && !(w->style & WS_MAXIMIZE)) {
        w->restore_rect = w->rect;
        w->style |= WS_MAXIMIZE;
        RECT pc;
        GetClientRect(p->self, &pc);
        w->nc_dirty = true;
        SetWindowPos(h, 0, 0, 0, pc.right, pc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_RESTORE:
      if (cmd == SW_RESTORE && (w->style & WS_MAXIMIZE)) {
        w->style &= ~WS_MAXIMIZE;
        w->nc_dirty = true;
        RECT r = w->restore_rect;
        SetWindowPos(h, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if ((w = wnd(h)) == nullptr) return FALSE;
      if (!was) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if ((w = wnd(h)) == nullptr) return FALSE;
        w->style |= WS_VISIBLE;
        invalidate_client(*w, nullptr);
        w->erase = true;
        w->nc_dirty = true;
      }
      if (!w->parent && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE) SetActiveWindow(h);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      // A terminal has nowhere to put an icon: windows are never minimised.
      break;
  }
  return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND h) {
  Wnd* w = wnd(h);
  return w && visible_on_screen(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND h, BOOL enable) {
  Wnd* w = wnd(h);
  if (!w) return FALSE;
  bool was_disabled = w->style & WS_DISABLED;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  if (was_disabled != !enable) {
    w->nc_dirty = true;
    invalidate_client(*w, nullptr);
    if (!enable && state().focus == h) SetFocus(0);  // it hears that it lost the focus
    SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h) {
  Wnd* w = wnd(h);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}


namespace platform {

// Back to a window system without windows, classes, timers or queued messages (for tests and
// for a program that starts again).
void reset_window_system() {
  State& s = state();
  if (s.desktop) {
    std::vector<HWND> tops = desktop().children;
    for (HWND t : tops) DestroyWindow(t);
  }
  s = State{};
}

}  // namespace platform
