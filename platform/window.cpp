// Windows: the window table, creation and destruction, parents, owners and the relations
// between windows.
#include <algorithm>
#include <exception>

#include "platform/wnd.h"

namespace platform {

State& state() {
  static State s;
  return s;
}

// Kept apart from State, so reset_window_system, which replaces the whole State, leaves the hooks
// in place.
Hooks& hooks() {
  static Hooks h;
  return h;
}

// Null for handle 0, a handle past the table and a slot whose window was freed. The table owns the
// record: the pointer survives growth of the table but not free_tree, so look the handle up again
// after sending a message, whose handler may destroy windows.
Wnd* wnd(HWND h) {
  State& s = state();
  if (h == 0 || h >= s.windows.size()) return nullptr;
  Wnd* w = s.windows[h].get();
  return w;
}

// Made on first use and kept in the table like other windows. Its rectangle is read from the
// backend at each call, so a changed terminal size is picked up here.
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

// Climbs until the parent is 0 or the desktop; a window that is already top-level gives itself. If
// 5 lies in 4 and 4 in 3, the answer for 5 is 3.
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
  // Called for its side effect: slot 0 and the desktop must be in the table before a handle is
  // handed out.
  desktop();
  // Growth ends at 0xFFFF slots, so the highest handle is 0xFFFE and fits 16 bits. After that the
  // lowest freed slot is taken, and 0 means that none is left.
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
  // Top-level windows have parent 0 but are listed among the desktop's children, so that is where
  // they are removed.
  Wnd* p = w.parent ? wnd(w.parent) : &desktop();
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w.self), c.end());
}

}  // namespace

}  // namespace platform

using namespace platform;

HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int w, int h,
                  HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param) {
  return CreateWindowEx(0, cls, title, style, x, y, w, h, parent, menu_or_id, inst, param);
}

HWND CreateWindowEx(DWORD exstyle, const char* cls, const char* title, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param) {
  State& s = state();
  if (!cls) return 0;
  std::shared_ptr<WndClass> wc = find_class(cls);
  if (!wc) return 0;
  if ((style & WS_CHILD) && !wnd(parent)) return 0;
  HWND h = new_handle();
  if (!h) return 0;
  auto rec = std::make_unique<Wnd>();
  Wnd& w = *rec;
  w.self = h;
  w.cls = wc;
  w.proc = w.cls->proc;
  w.style = style;
  w.exstyle = exstyle;
  w.text = title ? title : "";
  w.extra.assign(static_cast<size_t>(w.cls->cbWndExtra), 0);
  if (style & WS_CHILD) {
    w.parent = parent;
    // The same argument is a control id for a child and a menu handle for other windows.
    w.id = menu_or_id;
  } else {
    w.parent = 0;
    // An owner is always stored as a top-level window, even if the caller passes one of its
    // children; DestroyWindow relies on this when it looks for owned popups.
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
    // The default width decides the height as well, whatever cy holds. On an 80 by 25 desktop the
    // window becomes 53 by 16, and a default x then centres it at 13, 4.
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
  try {
    w.surface.resize(w.width(), w.height());
  } catch (const std::exception&) {
    w.rect = w.restore_rect = {x, y, x, y};  // no cells for that size: it has none
    MessageBeep(0);
  }
  w.style &= ~WS_VISIBLE;  // shown at the end, as ShowWindow would
  // The record must be in the table before the first message, since handlers reach the window by
  // its handle. Moving the pointer leaves the reference w valid.
  s.windows[h] = std::move(rec);
  Wnd* p = (style & WS_CHILD) ? wnd(parent) : &desktop();
  // The end of the list is the top of the z-order, so a new window starts above its siblings.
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
  // Either message can refuse the window: WM_NCCREATE by returning 0, in which case WM_CREATE is
  // not sent, or WM_CREATE by returning -1.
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

// First pass of destruction: WM_DESTROY goes to a parent before its children, while all records
// still exist. The child list is copied because handlers may change it, and the destroying flag
// keeps a child already on its way out from being visited here again.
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

// Second pass: children are freed first, so WM_NCDESTROY runs from the bottom up. Then whatever in
// the state still names the handle is cleared, because new_handle may give the same number to
// another window later.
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

}  // namespace

// Unlike IsChild, this counts a window as containing itself. Handle 0 is contained in nothing, so
// an unset focus or capture passes through DestroyWindow's tests untouched.
bool platform::contains(HWND ancestor, HWND h) {
  for (Wnd* w = wnd(h); w; w = wnd(w->parent))
    if (w->self == ancestor) return true;
  return false;
}

BOOL DestroyWindow(HWND h) {
  Wnd* w = wnd(h);
  if (!w || h == state().desktop) return FALSE;
  // A handler that destroys its top-level window again while it is going gets success and no
  // second round.
  if (w->destroying && w->parent == 0) return TRUE;
  w->destroying = true;
  State& s = state();
  // Owned popups go before their owner.
  if (!w->parent) {
    // Collected first, because each DestroyWindow removes an entry from the list being walked.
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
  // The parent has to be found before free_tree erases the record. For a top-level window this is
  // null, and no client area is invalidated here.
  Wnd* pw = wnd(h) ? wnd(wnd(h)->parent) : nullptr;
  free_tree(h);
  if (pw) invalidate_client(*pw, nullptr);
  if (has_backend()) flush();
  return TRUE;
}

// The desktop has a record but does not count as a window here, so callers such as SetTimer refuse
// it.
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

HWND GetDesktopWindow() { return desktop().self; }

HWND GetWindow(HWND h, UINT rel) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  if (rel == GW_CHILD) return w->children.empty() ? 0 : w->children.back();
  if (rel == GW_OWNER) return w->owner;
  Wnd* p = w->parent ? wnd(w->parent) : &desktop();
  // With children 3, 5, 7 from bottom to top, GW_HWNDNEXT of 5 is 3 and GW_HWNDPREV is 7.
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

HWND FindWindow(const char* cls, const char* title) {
  // The walk starts at the bottom of the z-order, so of several matches the lowest wins. Names and
  // titles must match exactly.
  for (HWND c : desktop().children) {
    Wnd* w = wnd(c);
    if (!w) continue;
    if (cls && w->cls->name != cls) continue;
    if (title && w->text != title) continue;
    return c;
  }
  return 0;
}

BOOL EnumChildWindows(HWND parent, BOOL (*fn)(HWND, LPARAM), LPARAM lp) {
  Wnd* w = wnd(parent);
  if (!w || !fn) return FALSE;
  // A copy from top to bottom, so the callback may destroy or reorder windows; those gone by their
  // turn are skipped.
  std::vector<HWND> kids(w->children.rbegin(), w->children.rend());
  for (HWND c : kids) {
    if (!IsWindow(c)) continue;
    if (!fn(c, lp)) return FALSE;
    // The recursion also returns FALSE when the callback has destroyed c, so the further tests let
    // the walk go on in that case.
    if (!EnumChildWindows(c, fn, lp) && wnd(c) && !wnd(c)->children.empty()) return FALSE;
  }
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(h, msg, wp, lp) : 0;
}

namespace platform {

// Back to a window system without windows, classes, timers or queued messages (for tests and
// for a program that starts again).
void reset_window_system() {
  State& s = state();
  if (s.desktop) {
    // Windows are destroyed in the usual way first, so they still get their closing messages.
    // Popups that went with their owner are still in this copy, and DestroyWindow just returns
    // FALSE for them.
    std::vector<HWND> tops = desktop().children;
    for (HWND t : tops) DestroyWindow(t);
  }
  s = State{};
}

}  // namespace platform
