// Window data: window words and longs, texts, properties and control ids.
#include "platform/wnd.h"

using namespace platform;

WORD GetWindowWord(HWND h, int index) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  if (index == GWW_ID) return static_cast<WORD>(w->id);
  if (index == GWW_HWNDPARENT) return GetParent(h);
  if (index == GWW_HINSTANCE) return w->cls->inst;
  // The index is a byte offset, but each offset has a slot of its own: a value stored at offset 2
  // sits whole in slot 2 and does not overlap offset 3. An offset past the end reads as 0.
  if (index >= 0 && static_cast<size_t>(index) < w->extra.size())
    return static_cast<WORD>(w->extra[static_cast<size_t>(index)]);
  return 0;
}

WORD SetWindowWord(HWND h, int index, WORD value) {
  Wnd* w = wnd(h);
  if (!w) return 0;
  WORD old = GetWindowWord(h, index);
  // The id and the extra slots can be set here. With another index nothing is written, though the
  // present value is still returned.
  if (index == GWW_ID) w->id = value;
  else if (index >= 0 && static_cast<size_t>(index) < w->extra.size())
    w->extra[static_cast<size_t>(index)] = value;
  return old;
}

// Extra slots come back at full intptr_t width, so a pointer kept in one survives the round trip,
// which the WORD and LONG forms do not promise.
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
  // Read before the switch overwrites it: a caller that replaces the window procedure needs the
  // old one to pass messages on to.
  intptr_t old = GetWindowLongPtr(h, index);
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE:
      w->style = static_cast<DWORD>(value);
      // Style bits can change what is drawn round the client area, so the non-client part is
      // marked for repainting.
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

// The text is asked for by message, so a window procedure can answer with something other than
// Wnd::text. Without room for even one character nothing is sent and buf is untouched.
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

// A result of 0 means no such window, no such property, or a property whose stored value is 0.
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
