// Menus 1 and 2 (no file open) and 3 and 4 (editing). The even ones are the same menus without
// mnemonics on the top-level items, so that every Alt+letter stays a bindable key.
#include <string>

#include "kel/resources/resources.h"

namespace {

using Items = std::vector<MenuItemData>;

// Builds the menu bars as nested data and registers them under four numbers. EDITMENU and
// NOFILEMENU each describe one bar and pass their flag on to TOP for each top-level item, so one
// description yields both the bar with mnemonics and the one without. REGISTER_MENUS calls each
// builder twice, once for each value of the flag.
MenuItemData SEPARATOR() { return MenuItemData("", 0, MF_SEPARATOR); }

// A top-level item, with or without its mnemonic.
MenuItemData TOP(std::string text, Items items, bool mnemonics) {
  // Strips each ampersand from the title, so "&File" becomes "File". The items below it are left
  // alone and keep their mnemonics once the menu is open.
  if (!mnemonics) std::erase(text, '&');
  return MenuItemData(std::move(text), std::move(items));
}

MenuData EDITMENU(bool m) {
  // Within one popup no mnemonic letter occurs twice; a new item needs a free one, or its letter
  // no longer picks a single command. The "\tAlt+F4" after Exit is only text shown at the right
  // and binds no key.
  return MenuData{{
      TOP("&File",
          {{"&New", IDM_NEW}, {"&Open...", IDM_OPEN}, {"&Close", IDM_CLOSE}, {"&Save", IDM_SAVE}, {"Save &As...", IDM_SAVEAS},
           {"Save A&ll", IDM_SAVEALL}, {"&Insert...", IDM_INSERT}, {"Re&vert", IDM_REVERT}, {"&Write Block...", IDM_WRITEBLOCK},
           SEPARATOR(), {"Printer Set&up...", IDM_PRINTSETUP}, {"Pa&ge Setup...", IDM_PAGESETUP}, {"&Print", IDM_PRINT},
           SEPARATOR(), {"Compar&e...", IDM_COMPARE}, SEPARATOR(), {"&Run...", IDM_RUN}, SEPARATOR(),
           {"E&xit\tAlt+F4", IDM_EXIT}},
          m),
      TOP("&Edit",
          {{"&Undo", IDM_UNDO}, SEPARATOR(), {"Cu&t", IDM_CUT}, {"&Copy", IDM_COPY}, {"&Paste", IDM_PASTE},
           {"&Delete", IDM_DELETE}, {"&Indent", IDM_INDENT}, {"U&nindent", IDM_UNINDENT}},
          m),
      TOP("&Goto", {{"&Line...", IDM_GOTOLINE}, {"&Matching Delimiter", IDM_MATCHDELIMITER}, {"&Tag...", IDM_GOTOTAG}}, m),
      TOP("&Search",
          {{"&Find...", IDM_FIND}, {"Find &Again", IDM_FINDAGAIN}, {"&Replace...", IDM_REPLACE}, SEPARATOR(),
           {"Find Files &Containing...", IDM_FINDFILES}, {"&List Files Containing...", IDM_LISTFILES}},
          m),
      TOP("&Macro", {{"&Record", IDM_RECORD}, {"&Play", IDM_PLAY}}, m),
      TOP("&Options",
          {{"&Current Buffer...", IDM_BUFFERSTATUS}, SEPARATOR(), {"&Editing Defaults...", IDM_EDITDEFAULTS},
           {"&File Defaults...", IDM_FILEDEFAULTS}, {"&Preferences...", IDM_PREFERENCES}, SEPARATOR(),
           {"&Key Assignments...", IDM_KEYASSIGN}},
          m),
      TOP("&Window",
          {{"&New Window", IDM_NEWWINDOW}, {"&Cascade", IDM_CASCADE}, {"&Tile", IDM_TILE}, SEPARATOR(), {"&List...", IDM_WINDOWLIST}}, m),
      TOP("&Help", {{"&Editor Help", IDM_HELP}, {"&SDK Help", IDM_SDKHELP}, SEPARATOR(), {"&About...", IDM_ABOUT}}, m),
  }};
}

// The command numbers are those of the editing menu, but positions differ: Search is at index 1
// here and at 3 there, counted from 0.
MenuData NOFILEMENU(bool m) {
  return MenuData{{
      TOP("&File", {{"&New", IDM_NEW}, {"&Open...", IDM_OPEN}, SEPARATOR(), {"E&xit", IDM_EXIT}}, m),
      TOP("&Search", {{"Find Files &Containing...", IDM_FINDFILES}, {"&List Files Containing...", IDM_LISTFILES}}, m),
      TOP("&Options",
          {{"&Editing Defaults...", IDM_EDITDEFAULTS}, {"&File Defaults...", IDM_FILEDEFAULTS}, {"&Preferences...", IDM_PREFERENCES},
           SEPARATOR(), {"&Key Assignments...", IDM_KEYASSIGN}},
          m),
      TOP("&Help", {{"&Editor Help", IDM_HELP}, SEPARATOR(), {"&About...", IDM_ABOUT}}, m),
  }};
}

}  // namespace

// Number and flag have to agree: true goes with 1 and 3, false with 2 and 4, and nothing here
// checks the pairing.
void REGISTER_MENUS() {
  RegisterMenuResource(IDR_NOFILEMENU1, NOFILEMENU(true));
  RegisterMenuResource(IDR_NOFILEMENU2, NOFILEMENU(false));
  RegisterMenuResource(IDR_EDITMENU1, EDITMENU(true));
  RegisterMenuResource(IDR_EDITMENU2, EDITMENU(false));
}
