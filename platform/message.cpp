// Messages: the queue, sending and posting, getting and peeking, and the translation of keys
// into characters.
#include <algorithm>

#include "platform/wnd.h"

namespace platform {

namespace {
constexpr size_t kRawAhead = 256;  // input events taken in before they are due
}  // namespace

uint32_t now() { return has_backend() ? backend().now_ms() : 0; }

bool is_mouse_message(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool is_key_message(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }
bool session_ending() { return state().session_ending; }

MSG make_message(HWND h, UINT msg, WPARAM wp, LPARAM lp, uint8_t mods) {
  MSG m;
  m.hwnd = h;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = now();
  m.pt = state().cursor_pos;
  m.mods = mods;
  return m;
}

namespace {

bool matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
  if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd)) return false;
  if (first == 0 && last == 0) return true;
  return m.message >= first && m.message <= last;
}

void note_retrieved(const MSG& m) {
  State& s = state();
  if (is_key_message(m.message) || is_mouse_message(m.message)) s.key_mods = m.mods;
}

std::string waiter_name(HWND hwnd) {
  State& s = state();
  HWND w = hwnd ? hwnd : s.focus ? s.focus : s.active;
  return describe(w) + " waits for input";
}

}  // namespace

bool input_waiting() {
  State& s = state();
  return !s.raw.empty() || (has_backend() && backend().input_waiting());
}

namespace {

// Asked to end: that goes first, and the input still waiting is never handled.
bool take_ending() {
  if (!backend().ending_requested()) return false;
  auto& raw = state().raw;
  raw.clear();
  InputEvent end;
  end.kind = InputEvent::Kind::Hangup;
  raw.push_back(std::move(end));
  return true;
}

// A message for the caller waits already: input that came meanwhile would go behind it, so
// the backend is not asked for it (a system call in a terminal), only whether to end.
void take_input_unless_queued(HWND hwnd, UINT first, UINT last) {
  if (!has_backend()) return;
  for (const MSG& m : state().queue)
    if (matches(m, hwnd, first, last)) {
      take_ending();
      return;
    }
  take_input(0, nullptr);
}

}  // namespace

void take_input(int timeout_ms, const char* waiter) {
  if (!has_backend() || take_ending()) return;
  auto& raw = state().raw;
  // What is taken in ahead is bounded; the rest waits in the backend (and behind it, in the
  // kernel) until the program catches up.
  if (raw.size() >= kRawAhead) return;
  if (timeout_ms != 0) present_if_due();  // about to wait: the screen shows what was done
  InputEvent ev;
  if (backend().poll(ev, timeout_ms, waiter ? waiter : "")) {
    raw.push_back(std::move(ev));
    while (raw.size() < kRawAhead && backend().poll_ready(ev)) raw.push_back(std::move(ev));
  }
}

namespace {

// The platform's built-in programs (windows marked own_task) stand for programs of their own:
// what is posted to them is handled whenever this program waits, whatever it waits for.
void serve_own_tasks() {
  State& s = state();
  static bool serving = false;
  if (serving) return;
  struct Guard {
    Guard() { serving = true; }
    ~Guard() { serving = false; }
  } guard;
  for (;;) {
    auto it = std::find_if(s.queue.begin(), s.queue.end(), [](const MSG& m) {
      const Wnd* w = m.hwnd ? wnd(m.hwnd) : nullptr;
      return w && w->own_task;
    });
    if (it == s.queue.end()) return;
    MSG m = *it;
    s.queue.erase(it);
    DispatchMessage(&m);
  }
}

}  // namespace

bool retrieve(MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
  State& s = state();
  serve_own_tasks();
  uint32_t t = now();
  if (present_overdue(t)) present_if_due();
  if (s.release_pending && t >= s.release_due) {
    s.release_pending = false;
    s.held_vk = 0;
    s.queue.push_back(s.release);
  }
  // Input becomes messages only when its turn comes, so that the capture and the windows of
  // that moment decide where it goes.
  for (;;) {
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
      if (!matches(*it, hwnd, first, last)) continue;
      *out = *it;
      if (remove) {
        s.queue.erase(it);
        note_retrieved(*out);
      }
      return true;
    }
    if (s.raw.empty()) break;
    InputEvent ev = std::move(s.raw.front());
    s.raw.pop_front();
    post_input(ev);
  }
  if (s.quit) {
    *out = MSG{};
    out->message = WM_QUIT;
    out->wParam = static_cast<WPARAM>(s.quit_code);
    if (remove) s.quit = false;
    return true;
  }
  bool want_paint = (first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last);
  HWND ph = 0;
  if (want_paint && find_paint(ph) && (!hwnd || ph == hwnd || IsChild(hwnd, ph))) {
    *out = MSG{};
    out->hwnd = ph;
    out->message = WM_PAINT;
    out->time = t;
    return true;
  }
  bool want_timer = (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last);
  if (want_timer) {
    Timer* due = nullptr;
    for (Timer& tm : s.timers)
      if (static_cast<int32_t>(t - tm.due) >= 0 && (!hwnd || tm.hwnd == hwnd || IsChild(hwnd, tm.hwnd)))
        if (!due || static_cast<int32_t>(tm.due - due->due) < 0) due = &tm;
    if (due) {
      *out = MSG{};
      out->hwnd = due->hwnd;
      out->message = WM_TIMER;
      out->wParam = due->id;
      out->lParam = reinterpret_cast<LPARAM>(due->proc);
      out->time = t;
      // At most one message waits per timer: the next is due a period after this one is taken.
      if (remove) due->due = t + std::max<UINT>(due->ms, 1);
      return true;
    }
  }
  return false;
}

int next_deadline(HWND hwnd, UINT first, UINT last) {
  State& s = state();
  uint32_t t = now();
  long best = -1;
  auto consider = [&](uint32_t due) {
    long d = static_cast<int32_t>(due - t);
    if (d < 0) d = 0;
    if (best < 0 || d < best) best = d;
  };
  // Only the timers the caller will take count: a due timer it filters out must not make the
  // wait end at once, over and over.
  bool want_timer = (first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last);
  for (const Timer& tm : s.timers)
    if (want_timer && (!hwnd || tm.hwnd == hwnd || IsChild(hwnd, tm.hwnd))) consider(tm.due);
  if (s.release_pending) consider(s.release_due);
  return static_cast<int>(best);
}

void modal_mouse_loop(HWND hwnd, const std::function<bool(const MSG&)>& on_message,
                      uint32_t repeat_ms, const std::function<void()>& on_repeat) {
  SetCapture(hwnd);
  uint32_t first_delay = repeat_ms ? std::max<uint32_t>(repeat_ms * 5, 300) : 0;
  uint32_t deadline = now() + first_delay;
  for (;;) {
    if (!IsWindow(hwnd)) break;
    MSG m;
    if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      if (is_mouse_message(m.message) || is_key_message(m.message)) {
        if (!on_message(m)) break;
      } else {
        DispatchMessage(&m);
      }
      continue;
    }
    uint32_t t = now();
    if (repeat_ms && static_cast<int32_t>(t - deadline) >= 0) {
      on_repeat();
      deadline = t + repeat_ms;
      continue;
    }
    int timeout = next_deadline();
    if (repeat_ms) {
      int d = static_cast<int>(static_cast<int32_t>(deadline - t));
      timeout = timeout < 0 ? d : std::min(timeout, d);
    }
    std::string who = waiter_name(hwnd);
    take_input(timeout, who.c_str());
  }
  if (GetCapture() == hwnd) ReleaseCapture();
}

}  // namespace platform

using namespace platform;

LRESULT SendMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (h == HWND_BROADCAST) {
    std::vector<HWND> tops = desktop().children;  // as they were when the message went out
    for (HWND t : tops) SendMessage(t, msg, wp, lp);
    return TRUE;
  }
  Wnd* w = wnd(h);
  if (!w || !w->proc) return 0;
  State& s = state();
  ++s.send_depth;
  LRESULT r = w->proc(h, msg, wp, lp);
  --s.send_depth;
  return r;
}

BOOL PostMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (h == HWND_BROADCAST) {
    for (HWND t : desktop().children) state().queue.push_back(make_message(t, msg, wp, lp, 0));
    return TRUE;
  }
  if (h && !wnd(h)) return FALSE;
  state().queue.push_back(make_message(h, msg, wp, lp, 0));
  return TRUE;
}

BOOL GetMessage(MSG* m, HWND hwnd, UINT first, UINT last) {
  if (!m) return FALSE;
  message_handled();
  for (;;) {
    take_input_unless_queued(hwnd, first, last);
    if (retrieve(m, hwnd, first, last, true)) {
      if (m->message == WM_QUIT) return FALSE;
      state().holding = true;
      return TRUE;
    }
    std::string who = waiter_name(hwnd);
    take_input(next_deadline(hwnd, first, last), who.c_str());
  }
}

BOOL PeekMessage(MSG* m, HWND hwnd, UINT first, UINT last, UINT flags) {
  if (!m) return FALSE;
  message_handled();
  take_input_unless_queued(hwnd, first, last);
  if (retrieve(m, hwnd, first, last, flags & PM_REMOVE)) {
    if ((flags & PM_REMOVE) && m->message != WM_QUIT) state().holding = true;
    return TRUE;
  }
  present_if_due();  // nothing more to do for now: the screen catches up
  return FALSE;
}

BOOL TranslateMessage(const MSG* m) {
  if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
  char32_t ch = m->ch;
  bool ctrl = m->mods & MOD_CTRL, alt = m->mods & MOD_ALT;
  UINT vk = static_cast<UINT>(m->wParam);
  if (ctrl && !alt) {
    // Control characters, as a keyboard types them.
    if (vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
    else if (vk == VK_OEM_4) ch = 27;
    else if (vk == VK_OEM_5) ch = 28;
    else if (vk == VK_OEM_6) ch = 29;
    else if (vk == VK_RETURN) ch = 10;
    else if (vk == VK_BACK) ch = 127;
    else if (vk == VK_SPACE) ch = ' ';
    else ch = 0;
  } else if (ch == 0) {
    switch (vk) {
      case VK_BACK: ch = 8; break;
      case VK_TAB: ch = 9; break;
      case VK_RETURN: ch = 13; break;
      case VK_ESCAPE: ch = 27; break;
      case VK_SPACE: ch = ' '; break;  // Alt+Space names no character of its own
      default: break;
    }
  }
  if (ch == 0) return FALSE;
  MSG c = *m;
  c.message = alt && !ctrl ? WM_SYSCHAR : WM_CHAR;
  c.wParam = ch;
  if (ctrl && alt) return FALSE;
  state().queue.push_front(c);
  return TRUE;
}

namespace platform {

void drop_message(const MSG& m) {
  if (m.message != WM_PASTETEXT) return;
  std::erase_if(state().pastes, [&](const std::string& t) { return reinterpret_cast<LPARAM>(t.data()) == m.lParam; });
}

}  // namespace platform

LRESULT DispatchMessage(const MSG* m) {
  if (!m) return 0;
  if (m->message == WM_TIMER && m->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(m->lParam);
    proc(m->hwnd, WM_TIMER, static_cast<UINT>(m->wParam), m->time);
    return 0;
  }
  LRESULT r = SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
  drop_message(*m);
  return r;
}

void PostQuitMessage(int code) {
  state().quit = true;
  state().quit_code = code;
}

BOOL SetMessageQueue(int) { return TRUE; }

namespace platform {

// Runs what is waiting, as a program's loop would, until nothing is left to do: scripted input
// (the clock moves on as the script says), posted messages, paints and timers that are due.
// `pre` sees each message first and may take it (accelerators, modeless dialogs).
void run_until_idle(const std::function<bool(MSG&)>& pre) {
  for (;;) {
    MSG m;
    if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        return;
      }
      if (pre && pre(m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      continue;
    }
    if (!has_backend() || !backend().script_pending()) return;
    take_input(next_deadline(), waiter_name(0).c_str());
  }
}

}  // namespace platform
