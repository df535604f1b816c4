// Timers: per window or with a callback and no window; they fire from every message loop.
#include "platform/wnd.h"

using namespace platform;

UINT SetTimer(HWND h, UINT id, UINT ms, TIMERPROC proc) {
  State& s = state();
  if (h && !IsWindow(h)) return 0;
  if (!h) {
    // A timer without a window gets a number of its own, or keeps the one it is given again.
    bool known = false;
    for (const Timer& t : s.timers)
      if (!t.hwnd && t.id == id) known = true;
    if (!known) id = s.next_timer_id++;
  }
  for (Timer& t : s.timers)
    if (t.hwnd == h && t.id == id) {
      t.ms = ms;
      t.proc = proc;
      t.due = now() + ms;
      return id ? id : 1;
    }
  s.timers.push_back(Timer{h, id, ms, proc, now() + ms});
  return id ? id : 1;
}

BOOL KillTimer(HWND h, UINT id) {
  auto& v = state().timers;
  auto n = std::erase_if(v, [&](const Timer& t) { return t.hwnd == h && t.id == id; });
  return n ? TRUE : FALSE;
}

DWORD GetTickCount() { return now(); }
UINT GetDoubleClickTime() { return 500; }
