// Menus and accelerator tables. Resources are C++ data registered under a number or a name.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

// Menu item flags.
constexpr UINT MF_INSERT = 0x0000, MF_CHANGE = 0x0080, MF_APPEND = 0x0100, MF_DELETE = 0x0200,
               MF_REMOVE = 0x1000, MF_BYCOMMAND = 0x0000, MF_BYPOSITION = 0x0400,
               MF_SEPARATOR = 0x0800, MF_ENABLED = 0x0000, MF_GRAYED = 0x0001,
               MF_DISABLED = 0x0002, MF_UNCHECKED = 0x0000, MF_CHECKED = 0x0008,
               MF_USECHECKBITMAPS = 0x0200, MF_STRING = 0x0000, MF_BITMAP = 0x0004,
               MF_OWNERDRAW = 0x0100, MF_POPUP = 0x0010, MF_MENUBARBREAK = 0x0020,
               MF_MENUBREAK = 0x0040, MF_UNHILITE = 0x0000, MF_HILITE = 0x0080,
               MF_SYSMENU = 0x2000, MF_HELP = 0x4000, MF_MOUSESELECT = 0x8000;

// Items that stand for a window's boxes, for a maximised child whose caption has joined the
// frame's menu bar:
// - an item with MF_POPUP | MF_SYSMENU whose popup is a window's system menu (GetSystemMenu) is
//   drawn "[■]" whatever its text; what is chosen from it goes to that window as WM_SYSCOMMAND
//   with the item's id, and its WM_INITMENUPOPUP says "system menu" in the high word;
// - an item with MF_SYSMENU and no MF_POPUP is a box drawn "[↕]" at the right end of the bar;
//   choosing it sends WM_SYSCOMMAND with its id (SC_RESTORE) to the window whose system menu
//   the bar holds, or to the bar's own window when the bar holds none.
// A live window's system menu is never destroyed with a menu that holds it (DeleteMenu,
// DestroyMenu, ModifyMenu): only its window ends it, by GetSystemMenu(hwnd, TRUE) or by being
// destroyed. So the item may be taken off with RemoveMenu or DeleteMenu alike.
//
// Menu mode (Alt+letter, F10, Alt+Space, a click on the bar or on a system-menu box) sends the
// window it started for WM_INITMENU (wParam: its menu bar, or its system menu when it has no
// bar), WM_INITMENUPOPUP as each popup opens (wParam: the popup, lParam: MAKELONG(position in
// the menu above, 1 for a system menu)), and WM_MENUSELECT as the highlight moves (wParam: the
// item's id, or its popup for a popup item; lParam: MAKELONG(the item's flags, the menu); flags
// 0xFFFF and menu 0 when menu mode ends). The choice is posted after menu mode has ended:
// WM_COMMAND (wParam: the id, lParam: 0), or WM_SYSCOMMAND from a system menu.

// A menu resource: items with text ("&File", "&Open...\tF3"), an id, flags, and for popups
// their own items: {"&Open...\tF3", 101}, {"", 0, MF_SEPARATOR}, {"&File", {...items...}}.
struct MenuItemData {
  std::string text;
  UINT id = 0;  // command id; ignored for popups and separators
  UINT flags = 0;
  std::vector<MenuItemData> popup;
  MenuItemData(std::string t = {}, UINT i = 0, UINT f = 0, std::vector<MenuItemData> items = {})
      : text(std::move(t)), id(i), flags(f), popup(std::move(items)) {}
  MenuItemData(std::string t, std::vector<MenuItemData> items, UINT f = 0)
      : text(std::move(t)), flags(f), popup(std::move(items)) {}
};
struct MenuData {
  std::vector<MenuItemData> items;
};

// Resources are found by number (as MAKEINTRESOURCE would) or by name.
void RegisterMenuResource(UINT id, const MenuData& menu);
void RegisterMenuResource(const std::string& name, const MenuData& menu);

HMENU LoadMenu(HINSTANCE inst, uintptr_t id);  // id: a resource number
HMENU LoadMenu(HINSTANCE inst, const char* name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU m);
BOOL IsMenu(HMENU m);
BOOL SetMenu(HWND hwnd, HMENU m);
HMENU GetMenu(HWND hwnd);
BOOL DrawMenuBar(HWND hwnd);
HMENU GetSubMenu(HMENU m, int pos);
int GetMenuItemCount(HMENU m);
UINT GetMenuItemID(HMENU m, int pos);  // -1 for a popup
UINT GetMenuState(HMENU m, UINT item, UINT flags);  // -1 for a missing item
int GetMenuString(HMENU m, UINT item, char* buf, int n, UINT flags);
BOOL EnableMenuItem(HMENU m, UINT item, UINT flags);  // gives the previous state, -1 if missing
DWORD CheckMenuItem(HMENU m, UINT item, UINT flags);
// new_id is the command id, or the popup's HMENU with MF_POPUP.
BOOL ModifyMenu(HMENU m, UINT item, UINT flags, UINT new_id, const char* text);
BOOL AppendMenu(HMENU m, UINT flags, UINT new_id, const char* text);
BOOL InsertMenu(HMENU m, UINT item, UINT flags, UINT new_id, const char* text);
// A missing item is no error: TRUE, as the item is not there afterwards. A popup item's
// menu is destroyed with it.
BOOL DeleteMenu(HMENU m, UINT item, UINT flags);
BOOL RemoveMenu(HMENU m, UINT item, UINT flags);  // keeps the popup
// Each window's own copy, made on first use: &Restore, &Move, &Size, Mi&nimize, Ma&ximize,
// a separator and &Close (Alt+F4; Ctrl+F4 for a child window, which also has a separator and
// &Next, Ctrl+F6, SC_NEXTWINDOW). revert: the copy is dropped and 0 returned. Items the window
// cannot do now are greyed each time the menu opens, before WM_INITMENUPOPUP.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL HiliteMenuItem(HWND hwnd, HMENU m, UINT item, UINT flags);

// Accelerators: a virtual key (or a character) with the exact Shift/Ctrl/Alt state → a command.
struct ACCEL {
  BYTE fVirt = 0;  // FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT
  WORD key = 0;
  WORD cmd = 0;
};
void RegisterAcceleratorResource(UINT id, const std::vector<ACCEL>& table);
void RegisterAcceleratorResource(const std::string& name, const std::vector<ACCEL>& table);
HACCEL LoadAccelerators(HINSTANCE inst, uintptr_t id);
HACCEL LoadAccelerators(HINSTANCE inst, const char* name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int n);
BOOL DestroyAcceleratorTable(HACCEL h);
// Turns a key message (WM_KEYDOWN, WM_SYSKEYDOWN; WM_CHAR, WM_SYSCHAR for entries without
// FVIRTKEY) that the table knows into WM_COMMAND (wParam: the command, lParam: MAKELONG(0, 1)),
// or WM_SYSCOMMAND when hwnd's system menu holds the command, sent to hwnd; TRUE when it did.
// The command is sent whatever the state of a menu item with its id: the program checks.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
