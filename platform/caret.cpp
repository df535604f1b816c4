// The caret: one for the program, shown by the terminal's cursor.
#include "platform/wnd.h"

using namespace platform;

BOOL CreateCaret(HWND h, HANDLE, int w, int ht) {
  if (!IsWindow(h)) return FALSE;
  Caret& c = state().caret;
  // Shape and blink settings belong to the program, not to one caret, so they are carried over the
  // reset below.
  int shape = c.shape;
  bool blink = c.blink;
  UINT ms = c.blink_ms;
  c = Caret{};
  c.owner = h;
  c.w = w;
  c.h = ht;
  c.hide = 1;  // a new caret is hidden until shown
  c.shape = shape;
  c.blink = blink;
  c.blink_ms = ms;
  flush();
  return TRUE;
}

BOOL DestroyCaret() {
  Caret& c = state().caret;
  if (!c.owner) return FALSE;
  c.owner = 0;
  c.hide = 1;
  flush();
  return TRUE;
}

BOOL HideCaret(HWND h) {
  Caret& c = state().caret;
  // Handle 0 stands for whichever window owns the caret; the handle of another window fails.
  if (!c.owner || (h && h != c.owner)) return FALSE;
  ++c.hide;
  // Hides nest: two calls take the count from 0 to 2 and need two ShowCaret calls, so only the
  // step from 0 to 1 changes the screen.
  if (c.hide == 1) flush();
  return TRUE;
}

BOOL ShowCaret(HWND h) {
  Caret& c = state().caret;
  if (!c.owner || (h && h != c.owner) || c.hide == 0) return FALSE;
  --c.hide;
  if (c.hide == 0) flush();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = state().caret;
  if (!c.owner) return FALSE;
  c.x = x;
  c.y = y;
  flush();
  return TRUE;
}

void SetCaretBlinkTime(UINT ms) {
  state().caret.blink_ms = ms;
  // A time of 0, or of 0xFFFF and above, means a steady caret.
  state().caret.blink = ms > 0 && ms < 0xFFFF;
}

UINT GetCaretBlinkTime() { return state().caret.blink_ms; }

void SetCaretShape(int shape, BOOL blink) {
  state().caret.shape = shape;
  state().caret.blink = blink;
  flush();
}
