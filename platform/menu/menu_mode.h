// Private to platform/menu/: the state of menu mode and the operations its keyboard and mouse
// parts share.
//
// The bar positions form a ring: the window's own system menu (no cell of its own on the
// frame's bar, so Alt+Space is the way to it), then the bar's items; Left and Right walk it.
#pragma once
#include <vector>

#include "platform/menu/menu_impl.h"

namespace platform::menumode {

constexpr int kNone = -1;
constexpr int kSys = -2;  // the bar position of the owner's own system menu

struct Level {
  HMENU menu = 0;
  int sel = -1;
  HWND window = 0;
  HWND sys_owner = 0;  // the window whose system menu this popup is
};

struct Mode {
  HWND owner = 0;
  HMENU bar = 0;
  int bar_sel = kNone;
  bool dropped = false;  // popups open as the bar selection moves
  // The popups were opened straight away (Alt+letter, the mouse), not from the highlighted
  // bar: Esc goes back to where the user was, out of menu mode.
  bool straight = false;
  std::vector<Level> levels;
  bool button_down = false;
  bool done = false;
  // The last press, for a double click on a system-menu box.
  int press_pos = kNone;
  POINT press_pt;
  uint32_t press_time = 0;
  // The choice.
  UINT msg = 0;
  WPARAM id = 0;
  HWND target = 0;
};

Menu* bar_menu(Mode& mo);
MenuItem* bar_item(Mode& mo, int pos);
bool has_own_system_menu(HWND h);
std::vector<int> ring(Mode& mo);
int bar_mnemonic(Mode& mo, char32_t c);  // the bar item whose mnemonic is c, or kNone
int first_selectable(HMENU h, int from, int dir);

void close_levels(Mode& mo, size_t keep);
void select_in_level(Mode& mo, size_t li, int sel);
void select_bar(Mode& mo, int pos);
void move_bar(Mode& mo, int dir);  // along the ring; open popups follow
void open_at_bar(Mode& mo, bool keyboard);
void open_cascade(Mode& mo, bool keyboard);
void choose_command(Mode& mo, UINT msg, HWND target, WPARAM id);
void choose_in_top(Mode& mo, bool keyboard);
void choose_on_bar(Mode& mo, bool keyboard);

// Mouse (menu_mouse.cpp).
int bar_position_at(Mode& mo, POINT screen);  // kSys for a system-menu box, kNone for none
void on_mouse(Mode& mo, const MSG& m);
void on_wheel(Mode& mo, const MSG& m);  // WM_VSCROLL from the wheel: the popup under it scrolls

}  // namespace platform::menumode
