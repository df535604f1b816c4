// Private to platform/menu/: menu records, item texts, the layout of the bar and of popups, and
// what menu mode shows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/wnd.h"

namespace platform {

// Flags an item keeps; the others only say how an operation finds or changes an item.
constexpr UINT kItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                            MF_MENUBREAK | MF_MENUBARBREAK | MF_HELP | MF_SYSMENU | MF_BITMAP;

struct MenuItem {
  std::string text;  // "&Open...\tF3"
  UINT id = 0;
  UINT flags = 0;  // kItemFlags, and MF_HILITE while HiliteMenuItem says so
  HMENU popup = 0;
};

struct Menu {
  std::vector<MenuItem> items;
  bool popup = false;
  HWND sys_owner = 0;  // the window whose system menu this is
  HWND attached = 0;   // the window that showed it as its bar last; it goes with that window
};

Menu* menu(HMENU h);  // null for a handle that is not a live menu
HMENU new_menu(bool popup);
// Ties a menu to a window: as its system menu, or as the bar it shows (0: no longer).
void set_system_owner(HMENU h, HWND owner);
void set_attached(HMENU h, HWND hwnd);
// Where an item is: the menu that holds it (a submenu when found by command) and its index.
struct ItemRef {
  HMENU in = 0;
  int index = -1;
  MenuItem* item = nullptr;
};
ItemRef find_item(HMENU m, UINT item, UINT flags);

HMENU system_menu_of(HWND h, bool create);  // 0 when the window has none and create is false
HWND system_menu_owner(HMENU m);            // 0 when m is no window's system menu
void grey_system_menu(HWND owner, HMENU m);  // the items the window cannot do now

bool is_selectable(const MenuItem& it);  // not a separator: the highlight may rest on it
bool is_enabled(const MenuItem& it);     // neither greyed nor disabled: it can be chosen
bool is_system_box(const MenuItem& it);  // a system menu item on a bar, drawn "[■]"
bool is_restore_box(const MenuItem& it);  // MF_SYSMENU without a popup, drawn "[↕]"

// An item's text split at its tab; the label without its '&' marks and the cell of the
// mnemonic letter in it (-1: none).
struct ItemText {
  std::string label, key;
  int mnemonic_cell = -1;
  char32_t mnemonic = 0;  // lower case
};
ItemText split_item_text(std::string_view text);
char32_t fold_char(char32_t c);

// The bar: where each item is on the row (x0 == x1 for one that does not fit).
struct BarSlot {
  int x0 = 0, x1 = 0;
};
std::vector<BarSlot> bar_layout(HMENU bar, int width);

// A popup's size and the rows of its items.
struct PopupLayout {
  int width = 0, height = 0;
  int label_cells = 0, key_cells = 0;
};
PopupLayout popup_layout(HMENU m);
// Drawn into a surface as high as the screen lets it be: one lower than the popup's layout
// shows the items from `top` on between an arrow row at its top and one at its bottom.
void draw_popup(Screen& s, HMENU m, int selected, int top);
// A popup as a window over everything, owned by owner, its top left corner near `at` (moved so
// that it fits on the screen, never over the owner's menu bar). The window shows menu m with
// item `selected` highlighted.
HWND create_popup_window(HWND owner, HMENU m, POINT at);
void show_popup(HWND popup, int selected);  // redraws it as the menu is now, the selection in view
// Rows of a popup window: the item a row shows (-1: none), kArrowUp or kArrowDown for the arrow
// rows of one that scrolls; the row that shows an item (-1: scrolled out of view).
constexpr int kArrowUp = -2, kArrowDown = -3;
int popup_item_at(HWND popup, int row);
int popup_item_row(HWND popup, int item);
void scroll_popup(HWND popup, int rows);  // up for rows < 0; within the items

// Menu mode.
void enter_menu_mode(HWND hwnd, WPARAM sc, LPARAM lp);
int bar_selection(HWND hwnd);  // the bar item menu mode shows selected in hwnd's bar, or -1
void install_menu_hooks();

}  // namespace platform
