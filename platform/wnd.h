// Private to platform/: the window records and the state of the window system.
#pragma once
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/win.h"

namespace platform {

struct WndClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbWndExtra = 0;
  int cbClsExtra = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  HICON icon = 0;
  HINSTANCE inst = 0;
  std::string menu_name;
};

struct ScrollBar {
  int min = 0, max = 0, pos = 0;
};

// Non-client layout in window coordinates.
struct NcLayout {
  RECT client;             // the client area
  bool framed = false;     // a box is drawn round the window
  bool menubar = false;    // row 0 is the menu bar
  bool vbar = false, hbar = false;
  RECT vbar_rect, hbar_rect;  // arrows included
};

struct Wnd {
  HWND self = 0;
  std::shared_ptr<WndClass> cls;
  WNDPROC proc = nullptr;
  HWND parent = 0;  // 0 for a top-level window
  HWND owner = 0;
  std::vector<HWND> children;  // z-order: the last is on top
  RECT rect;                   // in the parent's client coordinates (screen for top-level)
  RECT restore_rect;           // the place before maximising
  DWORD style = 0, exstyle = 0;
  std::string text;
  std::string bar_title;  // shown dimmed in the free end of its menu bar: a maximised child's
  UINT id = 0;
  HMENU menu = 0;
  HMENU sysmenu = 0;
  std::vector<intptr_t> extra;  // one slot per byte offset of the extra window bytes
  std::map<std::string, HANDLE> props;
  bool nc_active = false;
  bool redraw = true;
  bool has_update = false;
  bool erase = false;
  RECT update;  // client coordinates
  bool nc_dirty = true;
  bool destroying = false;
  // A window of a program built into the platform: its posted messages are handled whenever
  // the program waits for messages, as if it had a queue of its own.
  bool own_task = false;
  ScrollBar vscroll, hscroll;
  Screen surface;  // the whole window, non-client parts included
  Screen frozen;   // what the screen showed when redrawing was switched off
  bool has_frozen = false;
  int frozen_x = 0, frozen_y = 0;
  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
};

struct Timer {
  HWND hwnd = 0;
  UINT id = 0;
  UINT ms = 0;
  TIMERPROC proc = nullptr;
  uint32_t due = 0;
};

struct Caret {
  HWND owner = 0;
  int x = 0, y = 0, w = 1, h = 1;
  int hide = 1;
  UINT blink_ms = 530;
  int shape = CARET_BLOCK;
  bool blink = true;
};

// Hooks by which menus, dialogs and the MDI client join the core without the core knowing them.
struct Hooks {
  // Paints the menu bar of a window into row `row` of its surface, width cells wide.
  std::function<void(HWND, Screen&, int row, int width)> paint_menu_bar;
  // Enters menu mode: from the keyboard (key is the character after Alt, 0 for F10, ' ' for
  // Alt+Space) or the mouse (a click on the menu bar at screen x, y).
  std::function<void(HWND, WPARAM sc, LPARAM lp)> enter_menu;
  // Offered every message before dispatch by modal loops of the platform (dialogs): true when
  // the message was taken.
  std::function<bool(MSG&)> modeless_filter;
};
Hooks& hooks();

struct State {
  std::vector<std::unique_ptr<Wnd>> windows;  // index = handle
  std::map<std::string, std::shared_ptr<WndClass>> classes;
  HWND desktop = 0;
  HWND focus = 0, active = 0, capture = 0;
  std::deque<MSG> queue;
  std::deque<InputEvent> raw;  // input not yet made into messages: that waits until it is due
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  UINT next_timer_id = 1;
  Caret caret;
  Screen screen;
  uint8_t key_mods = 0;  // the shift state of the message retrieved last
  uint8_t mouse_buttons = 0;
  POINT cursor_pos;
  HCURSOR cursor = 0;
  // A made-up key release waits until this time (when the backend reports none).
  bool release_pending = false;
  MSG release;
  uint32_t release_due = 0;
  unsigned held_vk = 0;
  // Double clicks.
  HWND last_click_hwnd = 0;
  UINT last_click_msg = 0;
  POINT last_click_pt;
  uint32_t last_click_time = 0;
  HWND last_mouse_hwnd = 0;
  int send_depth = 0;
  std::vector<COLORREF> sys_colors;
  bool in_flush = false;
  // While input keeps coming the screen is shown at most once a refresh: a flush then only
  // notes that one is due, and it is shown when the refresh has passed or the input runs dry.
  static constexpr uint32_t kRefreshMs = 16;  // about 60 screens a second
  bool present_due = false;
  uint32_t due_since = 0;  // when the screen put off became due
  // A message the program took is being handled: what it paints is shown once, when it asks
  // for the next message (or waits), not at every flush on the way.
  bool holding = false;
  bool presented = false;
  uint32_t last_present = 0;
  bool session_ending = false;
  std::list<std::string> pastes;  // texts of posted WM_PASTETEXT messages (never moved)
  bool menu_mode = false;  // the menus have the keyboard: no caret shows
};
State& state();

// Classes the platform provides itself ("MDICLIENT", the controls): registered when a window
// of one is first made, and so again after the window system is reset.
void add_system_class(const WNDCLASS& wc);
// The class of a name: the program's, else one of the platform's, registered now; null for none.
std::shared_ptr<WndClass> find_class(const char* name);

Wnd* wnd(HWND h);  // null for a handle that is not a live window
Wnd& desktop();
HWND top_level(HWND h);
bool contains(HWND ancestor, HWND h);  // h is ancestor or lies within it
NcLayout nc_layout(const Wnd& w);
RECT client_rect_in_window(const Wnd& w);
LRESULT nc_hit_test(const Wnd& w, POINT screen);
HWND window_at(POINT screen, bool enabled_only);  // the deepest visible window there
POINT client_origin_on_screen(const Wnd& w);  // screen cell of the client's (0, 0)
POINT window_origin_on_screen(const Wnd& w);
bool visible_on_screen(const Wnd& w);  // this window and all its ancestors visible
uint32_t now();

// Painting.
void flush();  // compose every window and show the result (or note it due, see State)
void present_if_due();  // shows a flush that was put off, if any
void message_handled();  // the program asks for its next message: a flush held back is due now
bool present_overdue(uint32_t t);  // a screen put off has waited a refresh: it is shown now
bool input_waiting();   // input has come that is not handled yet
void compose(Screen& out);
void paint_nonclient(Wnd& w);
void invalidate_client(Wnd& w, const RECT* r);
bool resize_surface(Wnd& w);  // false when the cells cannot be had: the old ones stay
uint32_t to_rgb(COLORREF c);
// Writes UTF-8 text into a surface at (x, y) of it, clipped to clip; returns cells written.
int draw_text(Screen& s, int x, int y, std::string_view text, uint32_t fg, uint32_t bg,
              uint8_t attrs, const RECT& clip);
void fill_cells(Screen& s, const RECT& r, uint32_t fg, uint32_t bg, const RECT& clip);
int text_width(std::string_view text);  // cells the text takes
// The text whole when it fits in `cells`, else "…" and as much of its end as fits: a path keeps
// its file name.
std::string tail_fitting(std::string_view text, int cells);
// The text whole when it fits, else as much of its start as fits and "…".
std::string head_fitting(std::string_view text, int cells);

// Input and the queue.
void take_input(int timeout_ms, const char* waiter);
void post_input(const InputEvent& ev);
bool retrieve(MSG* m, HWND hwnd, UINT first, UINT last, bool remove);
std::string describe(HWND h);  // a window's class and title, for error messages
// Runs a loop of its own until done() is true, dispatching what comes; mouse messages go to
// on_mouse first. Used by the scroll-bar and window tracking loops.
void modal_mouse_loop(HWND hwnd, const std::function<bool(const MSG&)>& on_message,
                      uint32_t repeat_ms, const std::function<void()>& on_repeat);
MSG make_message(HWND h, UINT msg, WPARAM wp, LPARAM lp, uint8_t mods);
bool is_mouse_message(UINT m);
// How long a wait may last before a timer (of those the caller takes) or a made-up key release
// is due; -1 for no limit.
int next_deadline(HWND hwnd = 0, UINT first = 0, UINT last = 0);
bool is_key_message(UINT m);
void drop_message(const MSG& m);  // taken and never dispatched: what it holds is let go

// Scroll bars and tracking.
void scroll_bar_click(HWND hwnd, int bar, POINT screen_pt);
void track_move_size(HWND hwnd, LRESULT ht, POINT screen_pt);
void draw_scroll_bar(Wnd& w, int bar, const RECT& r);

// Brushes, fonts, device contexts.
HDC make_paint_dc(HWND hwnd, const RECT& update);
void free_dc(HDC dc);
bool find_paint(HWND& out);  // a window that waits for WM_PAINT
POINT caret_screen_pos(bool& visible);
COLORREF brush_color(HBRUSH b, bool* ok = nullptr);

}  // namespace platform
