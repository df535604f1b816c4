// The greying of the menu items, each time the menu bar is activated.
#include "kel/commands/bind.h"
#include "kel/core/init.h"
#include "kel/editing/macro.h"
#include "kel/editing/undo.h"
#include "kel/resources/resources.h"
#include "kel/screen/frame.h"
#include "kel/search/search.h"
#include "kel/screen/wincmds.h"
#include "kel/tools/grep.h"

namespace {

void ENABLE(HMENU menu, UINT id, bool on) { EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); }

// "&Stop Recording" while a macro is being recorded, "&Record" otherwise, with the key the item
// carried.
void RECORD_ITEM(HMENU menu) {
  char buf[256];
  if (GetMenuString(menu, IDM_RECORD, buf, sizeof buf, MF_BYCOMMAND) <= 0) return;
  std::string text = buf;
  size_t tab = text.find('\t');
  std::string key = tab == std::string::npos ? std::string() : text.substr(tab);
  std::string label = std::string(RECORDING ? "&Stop Recording" : "&Record") + key;
  ModifyMenu(menu, IDM_RECORD, MF_BYCOMMAND | MF_STRING | (PLAYING ? MF_GRAYED : MF_ENABLED), IDM_RECORD, label.c_str());
}

}  // namespace

void INITIALIZEMENU(HMENU menu) {
  ENABLE(menu, IDM_LISTFILES, NGREPFILES > NOPENED);
  if (Window::nCount > 0) {
    bool marked = CURWP && CURWP->marked;
    ENABLE(menu, SC_NEXTWINDOW, Window::nCount >= 2);
    ENABLE(menu, IDM_PASTE, IsClipboardFormatAvailable(CF_TEXT));
    ENABLE(menu, IDM_UNDO, CAN_UNDO());
    ENABLE(menu, IDM_CUT, marked || CONFIG.cutline);
    ENABLE(menu, IDM_COPY, marked || CONFIG.cutline);
    for (UINT id : {IDM_WRITEBLOCK, IDM_DELETE, IDM_INDENT, IDM_UNINDENT}) ENABLE(menu, id, marked);
    ENABLE(menu, IDM_FINDAGAIN, PATTERN_GIVEN());
    // Print needs a printer; the menu sets are loaded at different times, so each is told here.
    ENABLE(menu, IDM_PRINT, HMEMPS1 != 0);
    RECORD_ITEM(menu);
    ENABLE(menu, IDM_PLAY, MACRO_DEFINED());
  }
  APPEND_FILES_TO_MENU();
}
