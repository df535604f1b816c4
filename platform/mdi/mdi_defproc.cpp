// The default handling of MDI frames and children, and the children's system keys.
#include "platform/mdi/mdi_impl.h"

using namespace platform;
using namespace platform::mdi;

// Supplies the default behaviour of MDI frames and children, mostly by turning commands, focus
// changes and keys into messages for the client window or the active child. The frame and child
// procedures look up the client's record first and fall back on DefWindowProc when there is none;
// the key translation returns FALSE instead. A call made on the way can end the client, so
// handlers that go on afterwards keep its handle and look the record up again.
LRESULT DefFrameProc(HWND frame, HWND hclient, UINT msg, WPARAM wp, LPARAM lp) {
  Client* c = client(hclient);
  if (!c || c->frame != frame) return DefWindowProc(frame, msg, wp, lp);
  switch (msg) {
    case WM_COMMAND: {
      UINT id = LOWORD(wp);
      // Testing the lower bound first keeps the unsigned subtraction from wrapping. With first_id
      // 100 and three children, ids 100 to 102 pick children[0] to children[2], and 103 falls
      // through to the next test.
      if (id >= c->first_id && id - c->first_id < c->children.size()) {
        SendMessage(hclient, WM_MDIACTIVATE, c->children[id - c->first_id], 0);
        return 0;
      }
      // A system command from the maximised child's system menu in the bar.
      if ((id & 0xF000) == 0xF000 && c->active && !going(c->active)) {
        SendMessage(c->active, WM_SYSCOMMAND, id, lp);
        return 0;
      }
      break;
    }
    case WM_SETTEXT:
      c->frame_text = lp ? reinterpret_cast<const char*>(lp) : "";
      // Without a maximised child the new text is the whole caption, and DefWindowProc sets it.
      // With one, the child's title has to be added to the stored text.
      if (!c->maximized) break;
      update_frame_text(*c);
      return TRUE;
    case WM_SETFOCUS:
      // The client hands it on to the active child.
      if (IsWindowEnabled(hclient)) SetFocus(hclient);
      return 0;
    case WM_SIZE:
      MoveWindow(hclient, 0, 0, LOWORD(static_cast<uintptr_t>(lp)), HIWORD(static_cast<uintptr_t>(lp)), TRUE);
      return 0;
  }
  return DefWindowProc(frame, msg, wp, lp);
}

namespace {

LRESULT child_syscommand(Client& c, HWND h, WPARAM wp, LPARAM lp) {
  HWND self = c.self;
  // The low four bits do not count: 0xF062 is handled as 0xF060.
  switch (wp & 0xFFF0) {
    case SC_NEXTWINDOW: SendMessage(self, WM_MDINEXT, h, 0); return 0;
    case SC_PREVWINDOW: SendMessage(self, WM_MDINEXT, h, 1); return 0;
    case SC_MAXIMIZE: SendMessage(self, WM_MDIMAXIMIZE, h, 0); return 0;
    case SC_RESTORE: SendMessage(self, WM_MDIRESTORE, h, 0); return 0;
    case SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); return 0;
    case SC_MINIMIZE: return 0;  // documents are never icons
    case SC_MOVE:
    case SC_SIZE:
      if (IsZoomed(h)) return 0;
      break;
  }
  return DefWindowProc(h, WM_SYSCOMMAND, wp, lp);
}

// A child maximised or restored by ShowWindow directly: the client follows.
void follow_size(Client& c, HWND h, WPARAM kind) {
  // Copied now, because c may no longer exist once maximize returns.
  HWND self = c.self;
  // Work is done only when the record and the window disagree, so a size message for a child
  // already recorded as maximised changes nothing.
  if (kind == SIZE_MAXIMIZED && c.maximized != h && IsZoomed(h)) {
    maximize(c, h);
    if (Client* cc = client(self)) activate(*cc, h);
  } else if (kind != SIZE_MAXIMIZED && c.maximized == h && !IsZoomed(h)) {
    restore(c, h);
  }
}

}  // namespace

LRESULT DefMDIChildProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Client* c = client_of_child(h);
  if (!c) return DefWindowProc(h, msg, wp, lp);
  HWND self = c->self;
  switch (msg) {
    case WM_SETTEXT: {
      // The default handling goes first, since the menu entry and the frame's caption are built
      // from the text it stores.
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      if ((c = client(self)) != nullptr) {
        refresh_list(*c);
        if (c->maximized == h) update_frame_text(*c);
      }
      return r;
    }
    case WM_CLOSE: SendMessage(self, WM_MDIDESTROY, h, 0); return 0;
    case WM_MOUSEACTIVATE: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && client(self))
        SendMessage(self, WM_MDIACTIVATE, h, 0);
      return r;
    }
    case WM_CHILDACTIVATE:
      if (c->active != h) SendMessage(self, WM_MDIACTIVATE, h, 0);
      return 0;
    case WM_SETFOCUS:
      if (c->active != h && !going(h)) SendMessage(self, WM_MDIACTIVATE, h, 0);
      break;
    case WM_SYSCOMMAND: return child_syscommand(*c, h, wp, lp);
    case WM_SIZE: follow_size(*c, h, wp); break;
    case WM_DESTROY:
    case WM_NCDESTROY:
      // Destroyed without WM_MDIDESTROY: the client lets it go all the same.
      forget_child(*c, h);
      break;
  }
  return DefWindowProc(h, msg, wp, lp);
}

BOOL TranslateMDISysAccel(HWND hclient, MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  Client* c = client(hclient);
  if (!c || !c->active || going(c->active) || !IsWindowEnabled(c->active)) return FALSE;
  if (!(msg->mods & MOD_CTRL) || (msg->mods & MOD_ALT)) return FALSE;
  WPARAM sc;
  // Ctrl+F4 closes, with or without Shift; for Ctrl+F6, Shift reverses the direction.
  if (msg->wParam == VK_F4) sc = SC_CLOSE;
  else if (msg->wParam == VK_F6) sc = (msg->mods & MOD_SHIFT) ? SC_PREVWINDOW : SC_NEXTWINDOW;
  else return FALSE;
  SendMessage(c->active, WM_SYSCOMMAND, sc, MAKELONG(static_cast<unsigned>(msg->wParam), 0));
  return TRUE;
}
