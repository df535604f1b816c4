// Input from the backend becomes messages: keys for the focus window (with made-up releases),
// mouse actions with hit testing, activation and double clicks, pastes, resizes, hang-ups.
#include <algorithm>

#include "platform/wnd.h"

namespace platform {

namespace {

MSG make(HWND h, UINT msg, WPARAM wp, LPARAM lp, uint8_t mods) { return make_message(h, msg, wp, lp, mods); }

void post_release_now() {
  State& s = state();
  if (!s.release_pending) return;
  s.release_pending = false;
  s.held_vk = 0;
  s.queue.push_back(s.release);
}

void on_key(const KeyEvent& k) {
  State& s = state();
  HWND target = s.focus ? s.focus : s.active;
  bool alt = k.mods & MOD_ALT;
  // Without a focus window every key goes to the active window as a system key.
  bool sys = alt || k.vk == VK_F10 || !s.focus;
  LPARAM flags = 1 | (alt ? (1L << 29) : 0);
  if (k.release) {
    post_release_now();
    if (target)
      s.queue.push_back(make(target, sys ? WM_SYSKEYUP : WM_KEYUP, k.vk, flags | (1L << 30) | (1L << 31), k.mods));
    return;
  }
  bool repeat = k.repeat || (s.release_pending && s.held_vk == k.vk && s.release.hwnd == target);
  if (!repeat) post_release_now();
  if (!target) return;
  MSG down = make(target, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, k.vk, flags | (repeat ? (1L << 30) : 0), k.mods);
  down.ch = k.ch;
  s.queue.push_back(down);
  MSG up = make(target, sys ? WM_SYSKEYUP : WM_KEYUP, k.vk, flags | (1L << 30) | (1L << 31), k.mods);
  int delay = backend().key_release_delay_ms();
  if (backend().reports_key_release()) return;
  if (delay <= 0) {
    s.queue.push_back(up);
    return;
  }
  s.release = up;
  s.release_pending = true;
  s.release_due = now() + static_cast<uint32_t>(delay);
  s.held_vk = k.vk;
}

WPARAM mouse_keys(uint8_t buttons, uint8_t mods) {
  WPARAM w = 0;
  if (buttons & 1) w |= MK_LBUTTON;
  if (buttons & 2) w |= MK_MBUTTON;
  if (buttons & 4) w |= MK_RBUTTON;
  if (mods & MOD_SHIFT) w |= MK_SHIFT;
  if (mods & MOD_CTRL) w |= MK_CONTROL;
  return w;
}

uint8_t button_bit(MouseButton b) {
  return b == MouseButton::Left ? 1 : b == MouseButton::Middle ? 2 : b == MouseButton::Right ? 4 : 0;
}

UINT button_message(MouseButton b, MouseAction a, bool client) {
  int base = b == MouseButton::Left ? 0 : b == MouseButton::Right ? 3 : 6;
  int off = a == MouseAction::Press ? 1 : 2;
  return static_cast<UINT>((client ? WM_MOUSEFIRST : WM_NCMOUSEMOVE) + base + off);
}

bool disabled_chain(HWND h) {
  for (Wnd* w = wnd(h); w; w = wnd(w->parent))
    if (w->style & WS_DISABLED) return true;
  return false;
}

void on_wheel(const MouseEvent& e) {
  HWND h = window_at({e.x, e.y}, true);
  // In menu mode the menus have the mouse: the wheel goes to the popup under it.
  while (h && !state().menu_mode && !(wnd(h)->style & WS_VSCROLL)) h = wnd(h)->parent;
  if (!h || disabled_chain(h)) return;
  WPARAM code = e.action == MouseAction::WheelUp ? SB_LINEUP : SB_LINEDOWN;
  // Three lines a notch for a window whose arrows speed up as they are held.
  State& s = state();
  s.queue.push_back(make(h, WM_VSCROLL, code, 0, e.mods));
  s.queue.push_back(make(h, WM_VSCROLL, code, 0, e.mods));
  s.queue.push_back(make(h, WM_VSCROLL, SB_ENDSCROLL, 0, e.mods));
}

void on_mouse(const MouseEvent& e) {
  State& s = state();
  POINT p{e.x, e.y};
  s.cursor_pos = p;
  if (e.action == MouseAction::WheelUp || e.action == MouseAction::WheelDown) {
    on_wheel(e);
    return;
  }
  if (e.action == MouseAction::Press) s.mouse_buttons |= button_bit(e.button);
  if (e.action == MouseAction::Release) s.mouse_buttons &= static_cast<uint8_t>(~button_bit(e.button));
  WPARAM keys = mouse_keys(s.mouse_buttons, e.mods);
  if (HWND cap = s.capture; cap && wnd(cap)) {
    POINT c = p;
    ScreenToClient(cap, &c);
    UINT msg = e.action == MouseAction::Move ? WM_MOUSEMOVE : button_message(e.button, e.action, true);
    MSG m = make(cap, msg, keys, MAKELONG(static_cast<unsigned>(c.x), static_cast<unsigned>(c.y)), e.mods);
    if (msg == WM_MOUSEMOVE && !s.queue.empty() && s.queue.back().message == WM_MOUSEMOVE &&
        s.queue.back().hwnd == cap)
      s.queue.back() = m;  // moves are merged, as a queue of them would only lag
    else
      s.queue.push_back(m);
    return;
  }
  HWND target = window_at(p, false);
  if (!target) return;
  if (disabled_chain(target)) {
    if (e.action == MouseAction::Press) MessageBeep(0);
    return;
  }
  LRESULT ht = SendMessage(target, WM_NCHITTEST, 0, MAKELONG(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
  if (!IsWindow(target)) return;
  bool client = ht == HTCLIENT;
  UINT msg = e.action == MouseAction::Move ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                                           : button_message(e.button, e.action, client);
  // A terminal reports no motion without a button, so the pointer's arrival over a window is
  // told to it when the press comes, as a moving mouse would have.
  if (target != s.last_mouse_hwnd || e.action == MouseAction::Move)
    SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<unsigned>(ht), WM_MOUSEMOVE));
  s.last_mouse_hwnd = target;
  if (!IsWindow(target)) return;
  if (e.action == MouseAction::Press) {
    HWND top = top_level(target);
    LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, top, MAKELONG(static_cast<unsigned>(ht), msg));
    if (!IsWindow(target)) return;
    bool activates = ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0;
    if (activates && top && s.active != top) SetActiveWindow(top);
    // The child windows clicked into hear it too: an MDI document activates on it.
    for (HWND c = target; activates && IsWindow(c) && (wnd(c)->style & WS_CHILD);) {
      HWND parent = wnd(c)->parent;
      SendMessage(c, WM_CHILDACTIVATE, 0, 0);
      c = parent;
    }
    if (!IsWindow(target)) return;
    SendMessage(target, WM_SETCURSOR, target, MAKELONG(static_cast<unsigned>(ht), msg));
    if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT || !IsWindow(target)) return;
    // Double clicks: the same button on the same cell of the same window, soon enough.
    Wnd* w = wnd(target);
    bool dbl_class = !client || (w->cls->style & CS_DBLCLKS);
    uint32_t t = now();
    if (dbl_class && s.last_click_hwnd == target && s.last_click_msg == msg && s.last_click_pt.x == p.x &&
        s.last_click_pt.y == p.y && t - s.last_click_time <= GetDoubleClickTime()) {
      msg += 2;  // ...DOWN to ...DBLCLK
      s.last_click_hwnd = 0;
    } else {
      s.last_click_hwnd = target;
      s.last_click_msg = msg;
      s.last_click_pt = p;
      s.last_click_time = t;
    }
  }
  LPARAM lp;
  WPARAM wp;
  if (client) {
    POINT c = p;
    ScreenToClient(target, &c);
    lp = MAKELONG(static_cast<unsigned>(c.x), static_cast<unsigned>(c.y));
    wp = keys;
  } else {
    lp = MAKELONG(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y));
    wp = static_cast<WPARAM>(ht);
  }
  s.queue.push_back(make(target, msg, wp, lp, e.mods));
}

void on_resize(int w, int h) {
  (void)w;
  (void)h;
  Wnd& d = desktop();  // takes the backend's new size
  std::vector<HWND> tops = d.children;
  for (HWND t : tops) {
    Wnd* tw = wnd(t);
    if (!tw || (tw->style & WS_CHILD)) continue;
    if (!(tw->style & WS_POPUP)) {
      MoveWindow(t, 0, 0, d.width(), d.height(), TRUE);
      continue;
    }
    // A popup past the new edges would leave its buttons out of sight: it comes back onto the
    // screen, no larger than the screen.
    RECT r;
    GetWindowRect(t, &r);
    const int cx = std::min<int>(r.right - r.left, d.width()), cy = std::min<int>(r.bottom - r.top, d.height());
    const int x = std::clamp<int>(r.left, 0, d.width() - cx), y = std::clamp<int>(r.top, 0, d.height() - cy);
    if (x != r.left || y != r.top || cx != r.right - r.left || cy != r.bottom - r.top) MoveWindow(t, x, y, cx, cy, TRUE);
  }
  backend().invalidate();
  flush();
}

void on_hangup() {
  State& s = state();
  // Nobody is left to answer: the programs hear that the session ends and then quit.
  s.session_ending = true;
  std::vector<HWND> tops = desktop().children;
  for (HWND t : tops)
    if (IsWindow(t) && !wnd(t)->owner) SendMessage(t, WM_QUERYENDSESSION, 0, 0);
  for (HWND t : tops)
    if (IsWindow(t) && !wnd(t)->owner) SendMessage(t, WM_ENDSESSION, TRUE, 0);
  PostQuitMessage(0);
}

}  // namespace

void post_input(const InputEvent& ev) {
  switch (ev.kind) {
    case InputEvent::Kind::Key: on_key(ev.key); break;
    case InputEvent::Kind::Mouse: on_mouse(ev.mouse); break;
    case InputEvent::Kind::Paste: {
      State& s = state();
      HWND target = s.focus ? s.focus : s.active;
      if (!target) break;
      s.pastes.push_back(ev.text);
      const std::string& t = s.pastes.back();
      s.queue.push_back(make(target, WM_PASTETEXT, t.size(), reinterpret_cast<LPARAM>(t.data()), 0));
      break;
    }
    case InputEvent::Kind::Resize: on_resize(ev.width, ev.height); break;
    case InputEvent::Kind::Hangup: on_hangup(); break;
  }
}

}  // namespace platform
