// The "MDICLIENT" class: its records and its window procedure, which answers the WM_MDI*
// messages.
#include <algorithm>
#include <map>

#include "platform/mdi/mdi_impl.h"

namespace platform::mdi {

namespace {

// Keeps one Client record for each MDICLIENT window and turns the messages sent to that window
// into operations on the record. The record is filled at WM_NCCREATE, looked up again for each
// message and erased at WM_NCDESTROY, so a Client pointer must not outlive its window. The lookups
// at the end give null for a window that has no record or is gone, and callers have to test for
// that. Being a std::map, the store keeps a record's address steady while other clients come and
// go.
std::map<HWND, Client>& clients() {
  static std::map<HWND, Client> m;
  return m;
}

void begin(HWND h, const CREATESTRUCT* cs) {
  Client& c = clients()[h] = Client{};
  c.self = h;
  c.frame = GetParent(h);
  if (Wnd* f = wnd(c.frame)) c.frame_text = f->text;
  if (auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs ? cs->lpCreateParams : nullptr)) {
    c.window_menu = ccs->hWindowMenu;
    c.first_id = ccs->idFirstChild;
  }
}

LRESULT ClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) begin(h, reinterpret_cast<const CREATESTRUCT*>(lp));
  if (msg == WM_NCDESTROY) clients().erase(h);
  // The lookup comes after the create and destroy steps, so WM_NCDESTROY finds no record any more
  // and goes straight to DefWindowProc.
  Client* c = client(h);
  if (!c) return DefWindowProc(h, msg, wp, lp);
  HWND child = static_cast<HWND>(wp);
  switch (msg) {
    case WM_MDICREATE: return create_child(*c, reinterpret_cast<const MDICREATESTRUCT*>(lp));
    case WM_MDIDESTROY: destroy_child(*c, child); return 0;
    case WM_MDIACTIVATE:
      if (is_listed(*c, child)) activate(*c, child);
      return 0;
    case WM_MDIGETACTIVE:
      // The low word is the active child and the high word is 1 when that child is also maximised:
      // child 5 gives MAKELONG(5, 1). With no active child both words are 0.
      return MAKELONG(c->active, c->active && c->maximized == c->active ? 1 : 0);
    case WM_MDINEXT: activate_next(*c, child ? child : c->active, lp != 0); return 0;
    case WM_MDIMAXIMIZE:
      if (is_listed(*c, child)) {
        maximize(*c, child);
        // The client may be gone after maximize, so its record is fetched again before use.
        if ((c = client(h)) != nullptr) activate(*c, child);
      }
      return 0;
    case WM_MDIRESTORE: restore(*c, child); return 0;
    case WM_MDICASCADE: cascade(*c); return TRUE;
    case WM_MDITILE: tile(*c, !(wp & MDITILE_HORIZONTAL)); return TRUE;
    case WM_MDIICONARRANGE: return 0;  // children are never icons
    case WM_MDISETMENU: return set_menus(*c, wp, LOWORD(static_cast<uintptr_t>(lp)), HIWORD(static_cast<uintptr_t>(lp)));
    case WM_SETFOCUS:
      // The focus belongs with the active document.
      if (c->active && !going(c->active)) SetFocus(c->active);
      return 0;
    case WM_SIZE: {
      int width = LOWORD(static_cast<uintptr_t>(lp)), height = HIWORD(static_cast<uintptr_t>(lp));
      if (c->maximized && !going(c->maximized)) MoveWindow(c->maximized, 0, 0, width, height, TRUE);
      if ((c = client(h)) != nullptr) refit(*c, width, height);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

[[maybe_unused]] const bool registered = [] {
  WNDCLASS wc;
  wc.lpfnWndProc = ClientProc;
  wc.lpszClassName = "MDICLIENT";
  wc.hbrBackground = COLOR_APPWORKSPACE + 1;
  add_system_class(wc);
  return true;
}();

}  // namespace

Client* client(HWND h) {
  auto it = clients().find(h);
  return it != clients().end() && wnd(h) ? &it->second : nullptr;
}

// Having a client as parent is not enough: the child must also be in that client's list.
Client* client_of_child(HWND h) {
  Wnd* w = wnd(h);
  Client* c = w ? client(w->parent) : nullptr;
  return c && is_listed(*c, h) ? c : nullptr;
}

bool is_listed(const Client& c, HWND child) {
  return child && std::find(c.children.begin(), c.children.end(), child) != c.children.end();
}

bool going(HWND h) {
  Wnd* w = wnd(h);
  return !w || w->destroying;
}

std::vector<HWND> z_order(const Client& c, bool visible_only) {
  std::vector<HWND> out;
  Wnd* w = wnd(c.self);
  if (!w) return out;
  // A window's children are stored bottom first, so the walk runs backwards: {A, B, C} comes out
  // as C, B, A.
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
    if (!is_listed(c, *it) || going(*it) || *it == c.dying) continue;
    if (visible_only && !(wnd(*it)->style & WS_VISIBLE)) continue;
    out.push_back(*it);
  }
  return out;
}

}  // namespace platform::mdi
