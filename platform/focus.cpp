// Focus, activation, capture, the shift state and the mouse cursor.
#include "platform/wnd.h"

using namespace platform;

// Returns the window that had the focus before. A dead or disabled h changes nothing.
HWND SetFocus(HWND h) {
  State& s = state();
  HWND old = s.focus;
  if (h && !IsWindow(h)) return old;
  if (h == old) return old;
  if (h) {
    Wnd* w = wnd(h);
    if (w->style & WS_DISABLED) return old;
    HWND top = top_level(h);
    // Activation comes first, and its WM_ACTIVATE handler may set the focus itself, as a dialog
    // does. That is why s.focus is compared and read again afterwards.
    if (top != s.active) SetActiveWindow(top);
    if (s.focus == h) return old;  // activation gave it the focus already
    old = s.focus;
  }
  s.focus = 0;
  if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, h, 0);
  // The WM_KILLFOCUS handler may have destroyed h, which must not become the focus then.
  if (h && !IsWindow(h)) return old;
  // Stored before WM_SETFOCUS is sent, so GetFocus in the handler already gives h.
  s.focus = h;
  if (h) SendMessage(h, WM_SETFOCUS, old, 0);
  return old;
}

HWND GetFocus() { return state().focus; }

HWND SetActiveWindow(HWND h) {
  State& s = state();
  HWND old = s.active;
  if (h) h = top_level(h);
  if (h && !IsWindow(h)) return old;
  if (h == old) return old;
  if (old && IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELONG(h, 0));
  }
  // Set before the new window hears of it: a SetFocus from its WM_ACTIVATE handler then finds its
  // top-level window active and does not activate it a second time.
  s.active = h;
  if (!h) {
    if (s.focus) SetFocus(0);
    return old;
  }
  BringWindowToTop(h);
  SendMessage(h, WM_NCACTIVATE, TRUE, 0);
  SendMessage(h, WM_ACTIVATE, WA_ACTIVE, MAKELONG(old, 0));
  flush();
  return old;
}

HWND GetActiveWindow() { return state().active; }

HWND SetCapture(HWND h) {
  State& s = state();
  HWND old = s.capture;
  // A handle that is not a window ends the capture.
  s.capture = IsWindow(h) ? h : 0;
  return old;
}

void ReleaseCapture() { state().capture = 0; }
HWND GetCapture() { return state().capture; }

int GetKeyState(int vk) {
  State& s = state();
  bool down = false;
  switch (vk) {
    case VK_SHIFT: down = s.key_mods & MOD_SHIFT; break;
    case VK_CONTROL: down = s.key_mods & MOD_CTRL; break;
    case VK_MENU: down = s.key_mods & MOD_ALT; break;
    case VK_LBUTTON: down = s.mouse_buttons & 1; break;
    case VK_MBUTTON: down = s.mouse_buttons & 2; break;
    case VK_RBUTTON: down = s.mouse_buttons & 4; break;
    default: break;
  }
  // The cast to 16 bits makes 0x8000 the value -32768, so a held key passes both a test for < 0
  // and one of the 0x8000 bit.
  return down ? static_cast<int>(static_cast<int16_t>(0x8000)) : 0;
}

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = state().cursor_pos;
  return TRUE;
}

HCURSOR SetCursor(HCURSOR c) {
  HCURSOR old = state().cursor;
  state().cursor = c;
  return old;
}

// Cursors and icons are remembered by their resource number; a terminal shows no pointer shape.
HCURSOR LoadCursor(HINSTANCE, uintptr_t id) { return static_cast<HCURSOR>(id & 0xFFFF); }
HICON LoadIcon(HINSTANCE, uintptr_t id) { return static_cast<HICON>(id & 0xFFFF); }
