// The key names after a tab in the menu items, so that each item shows a key that runs it.
#include <strings.h>

#include <string>

#include "kel/commands/bind.h"
#include "kel/resources/resources.h"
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
  LABEL_ALL(GetSubMenu(nofile, 0), {{IDM_NEW, "new_file", nullptr}, {IDM_OPEN, "open_file", nullptr}});
  LABEL_ALL(GetSubMenu(nofile, 1), {{IDM_FINDFILES, "find_files_containing", nullptr},
                                    {IDM_LISTFILES, "list_files_containing", nullptr}});
  LABEL_ALL(GetSubMenu(nofile, 3), {{IDM_HELP, "editor_help", nullptr}, {IDM_ABOUT, "about", nullptr}});

  LABEL_ALL(EDITSUB(0), {{IDM_NEW, "new_file", nullptr}, {IDM_OPEN, "open_file", nullptr},
                         {IDM_CLOSE, "close_window", "Ctrl+F4"}, {IDM_SAVE, "save_file", nullptr},
                         {IDM_SAVEALL, "save_all", nullptr}, {IDM_REVERT, "revert", nullptr},
                         {IDM_PRINT, "print", nullptr}, {IDM_COMPARE, "compare", nullptr}, {IDM_RUN, "run", nullptr}});
  LABEL_ALL(EDITSUB(1), {{IDM_UNDO, "undo", "Alt+BkSp"}, {IDM_CUT, "cut", "Shift+Del"},
                         {IDM_COPY, "copy", "Ctrl+Ins"}, {IDM_PASTE, "paste", "Shift+Ins"},
                         {IDM_DELETE, "delete", "Del"}, {IDM_INDENT, "indent_block", nullptr},
                         {IDM_UNINDENT, "unindent_block", nullptr}});
  LABEL_ALL(EDITSUB(2), {{IDM_GOTOLINE, "goto_line", nullptr}, {IDM_MATCHDELIMITER, "match_delimiter", nullptr},
                         {IDM_GOTOTAG, "goto_tag", nullptr}});
  LABEL_ALL(EDITSUB(3), {{IDM_FIND, "find", nullptr}, {IDM_FINDAGAIN, "find_again", nullptr},
                         {IDM_REPLACE, "replace", nullptr}, {IDM_FINDFILES, "find_files_containing", nullptr},
                         {IDM_LISTFILES, "list_files_containing", nullptr}});
  LABEL_ALL(EDITSUB(4), {{IDM_RECORD, "record_macro", nullptr}, {IDM_PLAY, "play_macro", nullptr}});
  LABEL_ALL(EDITSUB(6), {{IDM_NEWWINDOW, "new_window", nullptr}, {IDM_CASCADE, "cascade", nullptr},
                         {IDM_TILE, "tile", nullptr}, {IDM_WINDOWLIST, "window_list", "F6"}});
  LABEL_ALL(EDITSUB(7), {{IDM_HELP, "editor_help", nullptr}, {IDM_SDKHELP, "sdk_help", nullptr},
                         {IDM_ABOUT, "about", nullptr}});

  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->hwnd && IsWindow(w->hwnd)) FIX_SYSTEM_MENU(w->hwnd);
}
