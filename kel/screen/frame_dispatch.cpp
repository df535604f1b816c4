// The routing of commands: menu items, keys (through KEYTAB), and the system commands of a
// maximised document's system menu in the frame's bar.
#include <algorithm>
#include <iterator>

#include "kel/commands/bind.h"
#include "kel/commands/bind_dialog.h"
#include "kel/commands/pending.h"
#include "kel/tools/help.h"
#include "kel/options/status.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"
#include "kel/files/file_save.h"
#include "kel/files/filedlg_open.h"
#include "kel/options/options.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/move.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"
#include "kel/screen/wincmds.h"
#include "kel/tools/run.h"

namespace {

struct MENUCOMMAND {
  UINT id;
  COMMANDPROC run;
};

// The menu items and system commands that take no window, in identifier order.
constexpr MENUCOMMAND MENUCOMMANDS[] = {
    {100, [] { NEW_FILE(); }},
    {101, [] { OPEN_FILE(); }},
    {102, SAVE_FILE},
    {104, PRINTER_SETUP},
    {105, PAGE_SETUP},
    {106, PRINT},
    {107, COMPARE},
    {108, EXIT},
    {109, ABOUT},
    {118, HELP},
    {119, SDK_HELP},
    {123, FIND},
    {124, FIND_AGAIN},
    {137, CLOSE_WINDOW},
    {139, CASCADE},
    {140, TILE},
    {143, [] { SAVEALL(); }},
    {145, RUN},
    {151, SETDISPLAYOPTIONS},
    {152, FIND_FILES},
    {153, LIST_FILES},
    {155, MATCH_DELIMITER},
    {156, GOTO_LINE},
    {157, GOTO_TAG},
    {159, DELETE_BLOCK},
    {160, REPLACE},
    {164, REVERT},
    {165, SETEDITOPTIONS},
    {166, INSERTFILE},
    {168, WRITEBLOCK},
    {169, INDENT_BLOCK},
    {170, UNINDENT_BLOCK},
    {180, SETFILEOPTIONS},
    {181, ASSIGNKEY},
    {182, [] { NEW_WINDOW(); }},
    {184, RECORD_MACRO},
    {185, PLAY_MACRO},
    {186, WINDOW_LIST},
    {188, FILE_STATUS},
    {200, UNDO},
    {201, CUT},
    {202, COPY},
    {203, PASTE},
    {SC_MAXIMIZE, ZOOM_WINDOW},
    {SC_NEXTWINDOW, NEXT_WINDOW},
    {SC_CLOSE, CLOSE_WINDOW},
    {SC_RESTORE, RESTORE_WINDOW},
};

const MENUCOMMAND* FIND_COMMAND(UINT id) {
  auto it = std::lower_bound(std::begin(MENUCOMMANDS), std::end(MENUCOMMANDS), id,
                             [](const MENUCOMMAND& c, UINT v) { return c.id < v; });
  return it != std::end(MENUCOMMANDS) && it->id == id ? it : nullptr;
}

bool KEY(UINT id) { return id >= 2000 && id <= 2999; }
bool RECENT(UINT id) { return id >= 250 && id <= 253; }

void OPEN_RECENT(UINT id) {
  std::string name = CONFIG.recentfiles[id - 250];  // a copy: opening reorders the list
  if (!name.empty()) EDITFILE(name);
}

// The operations a key may run while no document window exists.
bool NEEDS_NO_DOCUMENT(COMMANDPROC run) {
  static const char* const names[] = {"open_file", "new_file", "exit",
                                      "save_all_exit", "save_all_exit_windows", "find_files_containing",
                                      "list_files_containing", "editor_help", "about"};
  return std::any_of(std::begin(names), std::end(names), [run](const char* n) { return FNMATCH(n) == run; });
}

}  // namespace

COMMANDPROC MENU_COMMAND(UINT id) {
  const MENUCOMMAND* c = FIND_COMMAND(id);
  return c ? c->run : nullptr;
}

bool DISPATCHED(UINT id) { return KEY(id) || RECENT(id) || id == 103 || FIND_COMMAND(id); }

COMMANDRESULT DOCUMENT_COMMAND(HWND window, UINT id) {
  if (KEY(id)) {
    if (COMMANDPROC run = KEY_HANDLER(id)) run();
    return CMD_DONE;
  }
  if (id == 103) {
    SAVEAS(window);
    return CMD_DONE;
  }
  if (RECENT(id)) {
    OPEN_RECENT(id);
    return CMD_DONE;
  }
  const MENUCOMMAND* c = FIND_COMMAND(id);
  if (!c) return CMD_UNKNOWN;
  c->run();
  // Print returns at once; Close may have taken the window away.
  return id == 106 || id == 137 || id == SC_CLOSE ? CMD_DONE_NOUPDATE : CMD_DONE;
}

void NOFILE_COMMAND(HWND frame, UINT id) {
  if (KEY(id)) {
    COMMANDPROC run = KEY_HANDLER(id);
    if (run && NEEDS_NO_DOCUMENT(run)) run();
    return;
  }
  if (RECENT(id)) return OPEN_RECENT(id);
  switch (id) {
    case 108:
      // Nothing can be modified without a document.
      EXITING = 1;
      DestroyWindow(frame);
      return;
    case 100: case 101: case 109: case 118: case 151: case 152: case 153: case 165: case 180: case 181:
      FIND_COMMAND(id)->run();
      return;
  }
}
