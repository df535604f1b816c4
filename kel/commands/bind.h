// The command table, the key table with its bindings, key-map files, and the choice of menus
// and accelerator table that goes with them.
#pragma once
#include <cstdint>

#include "kel/kel.h"

// A command: an operation without arguments and without result.
using COMMANDPROC = void (*)();

// One entry of NAMES. The table ends with an entry without a name or handler.
struct NAMEENTRY {
  const char* cmdname;
  COMMANDPROC handler;
};
constexpr int NCOMMANDS = 112;
extern const NAMEENTRY NAMES[NCOMMANDS + 1];

// One entry of KEYTAB: a bindable key and what it is bound to. keyid and keytext never change;
// cmdname and handler are the binding (empty and null when the key is unbound). The table ends
// with an entry whose keyid is 0.
constexpr int NKEYTEXT = 18, NCMDNAME = 32;
struct KEYTABENTRY {
  uint16_t keyid;
  char keytext[NKEYTEXT];
  char cmdname[NCMDNAME];
  COMMANDPROC handler;
};
constexpr int NKEYS = 188;
extern KEYTABENTRY KEYTAB[NKEYS + 1];

// The operation of the command of that name (compared without regard to case), or null.
COMMANDPROC FNMATCH(const char* cmdname);
// The command name bound to the key of that name (without regard to case): empty when the key
// is unbound, null when no key has that name.
const char* KEY_FUNCTION(const char* keytext);
// The name of the first key in table order bound to the command, or null when none is.
const char* MENU_STRING(const char* cmdname);
// Binds every entry of that key name to the command, when both are given and the command
// exists; otherwise nothing changes.
void BIND_KEY(const char* keytext, const char* cmdname);
void UNBIND_KEY(const char* keytext);
void UNBIND_ALL();
// Sets every entry's handler again from its name.
void RESOLVE_BINDINGS();
// Puts back the bindings built into the program.
void DEFAULT_BINDINGS();
// The built-in bindings with the keys of today's editors (Ctrl+S save, Ctrl+Z undo ...), the
// commands they displace moved to free keys: the map shipped as common.key.
void COMMON_BINDINGS();
// The operation bound to the key of that identifier, or null (no such key, or unbound).
COMMANDPROC KEY_HANDLER(unsigned keyid);

// Key-map files. LOADKEYMAP replaces the bindings and menuaccel with the file's; a missing or
// invalid file changes nothing (the complain flag asks for a message about a missing one).
// SAVEKEYMAP replaces the file whole or not at all. Both give 1 on success.
int LOADKEYMAP(const char* name, int complain);
int SAVEKEYMAP(const char* name);
// The bytes of a key-map file of the bindings and menuaccel in force.
std::string KEYMAPBYTES();
// Where a key-map file of that name is read from: a name with a folder, or one in the current
// folder, as it stands; else the one in the editor's home; else one shipped with the editor.
std::string KEYMAPPATH(const std::string& name);
// Where a key-map file of that name is saved: a name with a folder, or one in the current
// folder, as it stands; else in the editor's home, where KEYMAPPATH finds it from any folder.
std::string KEYMAPSAVEPATH(const std::string& name);

// The accelerator table in use (HACCEL would clash with the handle type's name); tables 5, 6.
extern HACCEL HACCELUSE, HACCEL1, HACCEL2;
extern HMENU HNOFILEMENU, HEDITMENU;                             // the menus in use
extern HMENU HNOFILEMENU1, HNOFILEMENU2, HEDITMENU1, HEDITMENU2;  // menus 1 to 4
extern HMENU HNOFILEMENUWINDOW, HEDITMENUWINDOW;  // where the client lists the documents

// Takes menus 1 and 3 with table 5 when the setting menuaccel is on, else menus 2 and 4 with
// table 6, loading each the first time; labels the menus with their keys and tells the MDI
// client when it exists.
void SETMENUACCEL();
// Forgets the menus and tables loaded (after the window system was started again).
void FORGET_MENUS();

// The key names shown after a tab in the menu items: one item, and every item of the menus in
// use with the document windows' system menus. preferred, when given and still bound to the
// command, is shown before the first key in table order.
void SET_MENU_STRING(HMENU menu, UINT item, const char* cmdname, const char* preferred);
void SET_MENU_STRINGS();
