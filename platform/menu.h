// Menus and accelerator tables. Resources are C++ data registered under a number or a name.
#pragma once
#include <string>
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

// A menu resource: items with text ("&File", "&Open...\tF3"), an id, flags, and for popups
// their own items.
struct MenuItemData {
  std::string text;
  UINT id = 0;  // command id; ignored for popups and separators
  UINT flags = 0;
  std::vector<MenuItemData> popup;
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
BOOL DeleteMenu(HMENU m, UINT item, UINT flags);  // a missing item is no error
BOOL RemoveMenu(HMENU m, UINT item, UINT flags);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);  // each window's own copy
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
// Turns a key message that the table knows into WM_COMMAND (WM_SYSCOMMAND for the system menu's
// keys) for hwnd; TRUE when it did.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
