// Menus 1 and 2 (no file open) and 3 and 4 (editing). The even ones are the same menus without
// mnemonics on the top-level items, so that every Alt+letter stays a bindable key.
#include <string>

#include "kel/resources/resources.h"

namespace {

using Items = std::vector<MenuItemData>;

MenuItemData SEPARATOR() { return MenuItemData("", 0, MF_SEPARATOR); }

// A top-level item, with or without its mnemonic.
MenuItemData TOP(std::string text, Items items, bool mnemonics) {
  if (!mnemonics) std::erase(text, '&');
  return MenuItemData(std::move(text), std::move(items));
}

MenuData EDITMENU(bool m) {
  return MenuData{{
      TOP("&File",
          {{"&New", 100}, {"&Open...", 101}, {"&Close", 137}, {"&Save", 102}, {"Save &As...", 103},
           {"Save A&ll", 143}, {"&Insert...", 166}, {"Re&vert", 164}, {"&Write Block...", 168},
           SEPARATOR(), {"Printer Set&up...", 104}, {"Pa&ge Setup...", 105}, {"&Print", 106},
           SEPARATOR(), {"Compar&e...", 107}, SEPARATOR(), {"&Run...", 145}, SEPARATOR(),
           {"E&xit\tAlt+F4", 108}},
          m),
      TOP("&Edit",
          {{"&Undo", 200}, SEPARATOR(), {"Cu&t", 201}, {"&Copy", 202}, {"&Paste", 203},
           {"&Delete", 159}, {"&Indent", 169}, {"U&nindent", 170}},
          m),
      TOP("&Goto", {{"&Line...", 156}, {"&Matching Delimiter", 155}, {"&Tag...", 157}}, m),
      TOP("&Search",
          {{"&Find...", 123}, {"Find &Again", 124}, {"&Replace...", 160}, SEPARATOR(),
           {"Find Files &Containing...", 152}, {"&List Files Containing...", 153}},
          m),
      TOP("&Macro", {{"&Record", 184}, {"&Play", 185}}, m),
      TOP("&Options",
          {{"&Current Buffer...", 188}, SEPARATOR(), {"&Editing Defaults...", 165},
           {"&File Defaults...", 180}, {"&Preferences...", 151}, SEPARATOR(),
           {"&Key Assignments...", 181}},
          m),
      TOP("&Window",
          {{"&New Window", 182}, {"&Cascade", 139}, {"&Tile", 140}, SEPARATOR(), {"&List...", 186}}, m),
      TOP("&Help", {{"&Editor Help", 118}, {"&SDK Help", 119}, SEPARATOR(), {"&About...", 109}}, m),
  }};
}

MenuData NOFILEMENU(bool m) {
  return MenuData{{
      TOP("&File", {{"&New", 100}, {"&Open...", 101}, SEPARATOR(), {"E&xit", 108}}, m),
      TOP("&Search", {{"Find Files &Containing...", 152}, {"&List Files Containing...", 153}}, m),
      TOP("&Options",
          {{"&Editing Defaults...", 165}, {"&File Defaults...", 180}, {"&Preferences...", 151},
           SEPARATOR(), {"&Key Assignments...", 181}},
          m),
      TOP("&Help", {{"&Editor Help", 118}, SEPARATOR(), {"&About...", 109}}, m),
  }};
}

}  // namespace

void REGISTER_MENUS() {
  RegisterMenuResource(IDR_NOFILEMENU1, NOFILEMENU(true));
  RegisterMenuResource(IDR_NOFILEMENU2, NOFILEMENU(false));
  RegisterMenuResource(IDR_EDITMENU1, EDITMENU(true));
  RegisterMenuResource(IDR_EDITMENU2, EDITMENU(false));
}
