// The routing of commands: menu items, keys (through KEYTAB), and the system commands of a
// maximised document's system menu in the frame's bar.
#include <algorithm>
#include <iterator>

#include "kel/commands/bind.h"
#include "kel/commands/bind_dialog.h"
#include "kel/editing/macro.h"
#include "kel/tools/compare.h"
#include "kel/tools/ctags.h"
#include "kel/tools/grep.h"
#include "kel/tools/help.h"
#include "kel/options/status.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"
#include "kel/files/file_save.h"
#include "kel/files/filedlg_open.h"
#include "kel/options/options.h"
#include "kel/print/print.h"
#include "kel/resources/resources.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/move.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"
#include "kel/screen/wincmds.h"
#include "kel/tools/run.h"

namespace {

// Turns a command identifier into the operation that carries it out. With documents open, the
// frame first asks DISPATCHED, then sends the command through the active document's window
// procedure to DOCUMENT_COMMAND, whose result tells that procedure whether to finish with
// END_OF_INPUT. Without documents the frame calls NOFILE_COMMAND, which admits only a fixed set of
// operations. Both look up menu items in one sorted table, while keys, recent files and Save As
// take their own branches.
struct MENUCOMMAND {
  UINT id;
  COMMANDPROC run;
};

// The menu items and system commands that take no window, in identifier order.
constexpr MENUCOMMAND MENUCOMMANDS[] = {
    {IDM_NEW, [] { NEW_FILE(); }},
    {IDM_OPEN, [] { OPEN_FILE(); }},
    {IDM_SAVE, SAVE_FILE},
    {IDM_PRINTSETUP, PRINTER_SETUP},
    {IDM_PAGESETUP, PAGE_SETUP},
    {IDM_PRINT, PRINT},
    {IDM_COMPARE, COMPARE},
    {IDM_EXIT, EXIT},
    {IDM_ABOUT, ABOUT},
    {IDM_HELP, HELP},
    {IDM_SDKHELP, SDK_HELP},
    {IDM_FIND, FIND},
    {IDM_FINDAGAIN, FIND_AGAIN},
    {IDM_CLOSE, CLOSE_WINDOW},
    {IDM_CASCADE, CASCADE},
    {IDM_TILE, TILE},
    {IDM_SAVEALL, [] { SAVEALL(); }},
    {IDM_RUN, RUN},
    {IDM_PREFERENCES, SETDISPLAYOPTIONS},
    {IDM_FINDFILES, FIND_FILES},
    {IDM_LISTFILES, LIST_FILES},
    {IDM_MATCHDELIMITER, MATCH_DELIMITER},
    {IDM_GOTOLINE, GOTO_LINE},
    {IDM_GOTOTAG, GOTO_TAG},
    {IDM_DELETE, DELETE_BLOCK},
    {IDM_REPLACE, REPLACE},
    {IDM_REVERT, REVERT},
    {IDM_EDITDEFAULTS, SETEDITOPTIONS},
    {IDM_INSERT, INSERTFILE},
    {IDM_WRITEBLOCK, WRITEBLOCK},
    {IDM_INDENT, INDENT_BLOCK},
    {IDM_UNINDENT, UNINDENT_BLOCK},
    {IDM_FILEDEFAULTS, SETFILEOPTIONS},
    {IDM_KEYASSIGN, ASSIGNKEY},
    {IDM_NEWWINDOW, [] { NEW_WINDOW(); }},
    {IDM_RECORD, RECORD_MACRO},
    {IDM_PLAY, PLAY_MACRO},
    {IDM_WINDOWLIST, WINDOW_LIST},
    {IDM_BUFFERSTATUS, FILE_STATUS},
    {IDM_UNDO, UNDO},
    {IDM_CUT, CUT},
    {IDM_COPY, COPY},
    {IDM_PASTE, PASTE},
    {SC_MAXIMIZE, ZOOM_WINDOW},
    {SC_NEXTWINDOW, NEXT_WINDOW},
    {SC_CLOSE, CLOSE_WINDOW},
    {SC_RESTORE, RESTORE_WINDOW},
};

const MENUCOMMAND* FIND_COMMAND(UINT id) {
  // The binary search relies on MENUCOMMANDS ascending by id, so a new row must go in its numeric
  // place or lookups can miss.
  auto it = std::lower_bound(std::begin(MENUCOMMANDS), std::end(MENUCOMMANDS), id,
                             [](const MENUCOMMAND& c, UINT v) { return c.id < v; });
  // lower_bound yields the first row not below id, which may be a different command: 0xF050 lands
  // on SC_CLOSE (0xF060), fails the comparison and gives null.
  return it != std::end(MENUCOMMANDS) && it->id == id ? it : nullptr;
}

bool KEY(UINT id) { return id >= IDK_FIRST && id <= IDK_LAST; }
bool RECENT(UINT id) { return id >= IDM_RECENT1 && id <= IDM_RECENT4; }

// The caller must have checked RECENT(id), because the subtraction is the array index: IDM_RECENT1
// gives 0. An empty slot opens nothing.
void OPEN_RECENT(UINT id) {
  std::string name = CONFIG.recentfiles[id - IDM_RECENT1];  // a copy: opening reorders the list
  if (!name.empty()) EDITFILE(name);
}

// The operations a key may run while no document window exists.
bool NEEDS_NO_DOCUMENT(COMMANDPROC run) {
  static const char* const names[] = {"open_file", "new_file", "exit",
                                      "save_all_exit", "save_all_exit_windows", "find_files_containing",
                                      "list_files_containing", "editor_help", "about"};
  // Operations are compared by address, so the test follows what the key currently runs, not which
  // key it is.
  return std::any_of(std::begin(names), std::end(names), [run](const char* n) { return FNMATCH(n) == run; });
}

}  // namespace

COMMANDPROC MENU_COMMAND(UINT id) {
  const MENUCOMMAND* c = FIND_COMMAND(id);
  return c ? c->run : nullptr;
}

// Must accept every identifier DOCUMENT_COMMAND handles: the frame passes one refused here to
// DefFrameProc, and it never reaches the document.
bool DISPATCHED(UINT id) { return KEY(id) || RECENT(id) || id == IDM_SAVEAS || FIND_COMMAND(id); }

COMMANDRESULT DOCUMENT_COMMAND(HWND window, UINT id) {
  if (KEY(id)) {
    // A key with no operation still counts as done, so the input ends with the usual update.
    if (COMMANDPROC run = KEY_HANDLER(id)) run();
    return CMD_DONE;
  }
  if (id == IDM_SAVEAS) {
    SAVEAS(window);
    return CMD_DONE;
  }
  if (RECENT(id)) {
    OPEN_RECENT(id);
    return CMD_DONE;
  }
  const MENUCOMMAND* c = FIND_COMMAND(id);
  if (!c) return CMD_UNKNOWN;
  // The operation may destroy the window, so nothing after this call uses it; the result depends
  // on id alone.
  c->run();
  // Print returns at once; Close may have taken the window away.
  return id == IDM_PRINT || id == IDM_CLOSE || id == SC_CLOSE ? CMD_DONE_NOUPDATE : CMD_DONE;
}

void NOFILE_COMMAND(HWND frame, UINT id) {
  if (KEY(id)) {
    COMMANDPROC run = KEY_HANDLER(id);
    if (run && NEEDS_NO_DOCUMENT(run)) run();
    return;
  }
  if (RECENT(id)) return OPEN_RECENT(id);
  switch (id) {
    case IDM_EXIT:
      // Nothing can be modified without a document.
      EXITING = 1;
      DestroyWindow(frame);
      return;
    case IDM_NEW: case IDM_OPEN: case IDM_ABOUT: case IDM_HELP: case IDM_PREFERENCES: case IDM_FINDFILES:
    case IDM_LISTFILES: case IDM_EDITDEFAULTS: case IDM_FILEDEFAULTS: case IDM_KEYASSIGN:
      // The result is used without a null check, so each identifier listed above needs a row in
      // MENUCOMMANDS. Identifiers not listed are ignored.
      FIND_COMMAND(id)->run();
      return;
  }
}
