// Document windows of an MDI client: creation, activation, maximising and restoring, and
// their going.
#include <algorithm>

#include "platform/mdi/mdi_impl.h"

namespace platform::mdi {

namespace {

bool holds_focus(HWND h) {
  HWND f = GetFocus();
  return f && (f == h || IsChild(h, f));
}

// Focus moves only while the frame's top-level window is active, and stays put when a control
// inside the child already has it.
void give_focus(const Client& c, HWND child) {
  if (GetActiveWindow() == top_level(c.self) && !holds_focus(child)) SetFocus(child);
}

// The boxes leave the bar and the frame's caption is its own again.
void drop_maximized(Client& c) {
  remove_bar_items(c);
  c.maximized = 0;
  update_frame_text(c);
  DrawMenuBar(c.frame);
}

}  // namespace

// Messages sent while a child is made or shown can destroy the child or the client, so the client
// is looked up again by its handle before each further use.
HWND create_child(Client& c, const MDICREATESTRUCT* mcs) {
  if (!mcs || !mcs->szClass) return 0;
  HWND self = c.self;
  RECT area;
  GetClientRect(self, &area);
  bool maximized = (mcs->style & WS_MAXIMIZE) || (c.active && c.active == c.maximized);
  // Maximising is the client's business: the child is made restored and hidden, then shown.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX |
                (mcs->style & ~(WS_MAXIMIZE | WS_MINIMIZE | WS_MINIMIZEBOX | WS_VISIBLE | WS_POPUP));
  RECT place = default_place(static_cast<int>(z_order(c, true).size()), area.right, area.bottom);
  // x alone decides whether the position is defaulted, and cx alone the size; y and cy are then
  // not read.
  bool default_pos = mcs->x == CW_USEDEFAULT, default_size = mcs->cx == CW_USEDEFAULT;
  int x = default_pos ? place.left : mcs->x, y = default_pos ? place.top : mcs->y;
  int cx = default_size ? place.right - place.left : mcs->cx;
  int cy = default_size ? place.bottom - place.top : mcs->cy;
  auto id = static_cast<HMENU>(c.first_id + c.children.size());
  HWND h = CreateWindowEx(0, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, self, id, mcs->hOwner,
                          const_cast<MDICREATESTRUCT*>(mcs));
  Client* cc = client(self);
  if (!h || !cc) return h;
  cc->children.push_back(h);
  if (maximized) maximize(*cc, h);
  else ShowWindow(h, SW_SHOW);
  if ((cc = client(self)) != nullptr && is_listed(*cc, h)) activate(*cc, h);
  return IsWindow(h) ? h : 0;
}

// The old child hears of its deactivation before c.active changes, and the new one is raised
// before it hears of its activation. With child 0, or one that is going, the client ends with no
// active child.
void activate(Client& c, HWND child) {
  HWND self = c.self, old = c.active;
  if (child == old) {
    if (child) give_focus(c, child);
    return;
  }
  bool carry = child && old && c.maximized == old;  // the maximised state goes with activation
  if (IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_MDIACTIVATE, FALSE, MAKELONG(child, old));
  }
  Client* cc = client(self);
  if (!cc) return;
  cc->active = child;
  if (!child || going(child)) {
    cc->active = 0;
    refresh_list(*cc);
    if (GetActiveWindow() == top_level(self) && holds_focus(old)) SetFocus(self);
    return;
  }
  if (carry) maximize(*cc, child);
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessage(child, WM_NCACTIVATE, TRUE, 0);
  SendMessage(child, WM_MDIACTIVATE, TRUE, MAKELONG(child, old));
  // A handler may have closed the client or activated another child, which then must keep the list
  // and focus.
  if ((cc = client(self)) == nullptr || cc->active != child) return;
  refresh_list(*cc);
  give_focus(*cc, child);
}

void maximize(Client& c, HWND child) {
  if (!is_listed(c, child) || going(child)) return;
  HWND self = c.self;
  if (c.maximized == child) {
    if (!IsZoomed(child)) ShowWindow(child, SW_SHOWMAXIMIZED);
    return;
  }
  HWND prev = c.maximized;
  // Saved only when no child is maximised yet: after that the caption holds a child's title as
  // well.
  if (!prev) c.frame_text = wnd(c.frame) ? wnd(c.frame)->text : "";
  remove_bar_items(c);
  c.maximized = child;
  if (prev && prev != c.dying && !going(prev)) ShowWindow(prev, SW_RESTORE);
  Client* cc = client(self);
  if (!cc || cc->maximized != child || going(child)) return;
  ShowWindow(child, SW_SHOWMAXIMIZED);
  if ((cc = client(self)) == nullptr || cc->maximized != child) return;
  add_bar_items(*cc, child);
  update_frame_text(*cc);
  DrawMenuBar(cc->frame);
}

void restore(Client& c, HWND child) {
  if (!child || c.maximized != child) return;
  // The record is cleared before the window changes, so code run by ShowWindow already finds no
  // maximised child.
  drop_maximized(c);
  if (!going(child) && IsZoomed(child)) ShowWindow(child, SW_RESTORE);
}

// forget_child comes first so that the next child is active before this one hears WM_DESTROY; a
// call for the same child from within finds it unlisted and does nothing.
void destroy_child(Client& c, HWND child) {
  if (!is_listed(c, child)) return;
  HWND self = c.self;
  c.dying = child;
  forget_child(c, child);
  DestroyWindow(child);
  if (Client* cc = client(self); cc && cc->dying == child) cc->dying = 0;
}

void forget_child(Client& c, HWND child) {
  auto it = std::find(c.children.begin(), c.children.end(), child);
  if (it == c.children.end()) return;
  c.children.erase(it);
  // Ids stay gapless: with first_id 100 and three children, removing 101 turns 102 into 101.
  for (size_t i = 0; i < c.children.size(); ++i)
    SetWindowWord(c.children[i], GWW_ID, static_cast<WORD>(c.first_id + i));
  refresh_list(c);
  // A client that is going itself takes its children with it: nothing to hand over.
  if (going(c.self)) {
    if (c.active == child) c.active = 0;
    if (c.maximized == child) c.maximized = 0;
    return;
  }
  if (c.active == child) {
    std::vector<HWND> z = z_order(c, true);
    HWND next = z.empty() ? 0 : z.front();
    // With a next child, activate passes the maximised state on; with none left, the frame gets
    // its bar and caption back here.
    if (c.maximized == child && !next) drop_maximized(c);
    activate(c, next);
  } else if (c.maximized == child) {
    drop_maximized(c);
  }
}

// With z order A, B, C, top first, next from A activates B and sends A to the bottom, giving B, C,
// A; the following call reaches C. Previous from A activates C, giving C, A, B.
void activate_next(Client& c, HWND from, bool previous) {
  std::vector<HWND> z = z_order(c, true);
  auto it = std::find(z.begin(), z.end(), from);
  if (z.size() < 2 || it == z.end()) return;
  HWND self = c.self, target;
  if (previous) target = z.back() != from ? z.back() : z[z.size() - 2];
  else target = it + 1 != z.end() ? *(it + 1) : z.front();
  activate(c, target);
  // Going on to the next puts this one last, so that repeating it visits every child.
  if (!previous && client(self) && !going(from))
    SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace platform::mdi
