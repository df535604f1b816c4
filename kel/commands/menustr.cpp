// The key names after a tab in the menu items, so that each item shows a key that runs it.
#include <strings.h>

#include <string>

#include "kel/commands/bind.h"
#include "kel/screen/wincmds.h"

namespace {

struct LABEL {
  UINT item;
  const char* cmdname;
  const char* preferred;  // shown while it is still bound to the command
};

void LABEL_ALL(HMENU submenu, std::initializer_list<LABEL> labels) {
  if (!submenu) return;
  for (const LABEL& l : labels) SET_MENU_STRING(submenu, l.item, l.cmdname, l.preferred);
}

// The editing menu's submenus by position: a maximised document's system menu and restore box
// put two more items on the bar, the system menu first.
HMENU EDITSUB(int k) {
  int n = GetMenuItemCount(HEDITMENU);
  if (n == 8) return GetSubMenu(HEDITMENU, k);
  if (n == 10) return GetSubMenu(HEDITMENU, k + 1);
  return 0;
}

}  // namespace

void SET_MENU_STRING(HMENU menu, UINT item, const char* cmdname, const char* preferred) {
  char buf[256];
  if (GetMenuString(menu, item, buf, sizeof buf, MF_BYCOMMAND) <= 0 &&
      GetMenuState(menu, item, MF_BYCOMMAND) == static_cast<UINT>(-1))
    return;
  std::string text = buf;
  text = text.substr(0, text.find('\t'));
  const char* key = nullptr;
  const char* bound = preferred ? KEY_FUNCTION(preferred) : nullptr;
  if (bound && strcasecmp(bound, cmdname) == 0) key = preferred;
  else key = MENU_STRING(cmdname);
  if (key) text += std::string("\t") + key;
  // The item keeps its greying: it is set where the menus are opened, and at start-up.
  UINT state = GetMenuState(menu, item, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
  ModifyMenu(menu, item, MF_BYCOMMAND | MF_STRING | state, item, text.c_str());
}

void SET_MENU_STRINGS() {
  HMENU nofile = HNOFILEMENU;
  LABEL_ALL(GetSubMenu(nofile, 0), {{100, "new_file", nullptr}, {101, "open_file", nullptr}});
  LABEL_ALL(GetSubMenu(nofile, 1), {{152, "find_files_containing", nullptr},
                                    {153, "list_files_containing", nullptr}});
  LABEL_ALL(GetSubMenu(nofile, 3), {{118, "editor_help", nullptr}, {109, "about", nullptr}});

  LABEL_ALL(EDITSUB(0), {{100, "new_file", nullptr}, {101, "open_file", nullptr},
                         {137, "close_window", "Ctrl+F4"}, {102, "save_file", nullptr},
                         {143, "save_all", nullptr}, {164, "revert", nullptr},
                         {106, "print", nullptr}, {107, "compare", nullptr}, {145, "run", nullptr}});
  LABEL_ALL(EDITSUB(1), {{200, "undo", "Alt+BkSp"}, {201, "cut", "Shift+Del"},
                         {202, "copy", "Ctrl+Ins"}, {203, "paste", "Shift+Ins"},
                         {159, "delete", "Del"}, {169, "indent_block", nullptr},
                         {170, "unindent_block", nullptr}});
  LABEL_ALL(EDITSUB(2), {{156, "goto_line", nullptr}, {155, "match_delimiter", nullptr},
                         {157, "goto_tag", nullptr}});
  LABEL_ALL(EDITSUB(3), {{123, "find", nullptr}, {124, "find_again", nullptr},
                         {160, "replace", nullptr}, {152, "find_files_containing", nullptr},
                         {153, "list_files_containing", nullptr}});
  LABEL_ALL(EDITSUB(4), {{184, "record_macro", nullptr}, {185, "play_macro", nullptr}});
  LABEL_ALL(EDITSUB(6), {{182, "new_window", nullptr}, {139, "cascade", nullptr},
                         {140, "tile", nullptr}, {186, "window_list", "F6"}});
  LABEL_ALL(EDITSUB(7), {{118, "editor_help", nullptr}, {119, "sdk_help", nullptr},
                         {109, "about", nullptr}});

  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->hwnd && IsWindow(w->hwnd)) FIX_SYSTEM_MENU(w->hwnd);
}
