// The installer's conversation with the Program Manager: the DDE client window, the command
// texts, and CREATEPMINFO, which makes the program group and its items.
//
// What the rest of setup gives: the group and item values, with full paths already built
// (INSTALL_PATH of setup.h), and the caption of the program's message boxes.
// REGISTERDDECLIENT is called once at start-up; CREATEPMINFO may then be called after the files
// are copied. The Program Manager is found by broadcasting the initiate message; when none
// answers it is started with WinExec("PROGMAN") (the platform's own) and asked again.
#pragma once
#include <string>
#include <vector>

#include "platform/win.h"

// 1 when text can stand in a Program Manager command as it is: none of the characters
// , ( ) [ ] " (HAS_COMMAND_CHARS) and no control character; else 0.
int PMVALUEFITS(const std::string& text);

struct PMITEMINFO {
  std::string cmdline;  // the program's full path
  std::string title;
  std::string icon;     // the icon file's full path (the program's when the item has none)
  int iconindex = 0;
};
struct PMGROUPINFO {
  std::string name;
  std::string file;  // the group file; may be empty
  std::vector<PMITEMINFO> items;
};

// The command texts, as sent.
std::string PMCREATEGROUPCMD(const std::string& name, const std::string& file);
std::string PMADDITEMCMD(const PMITEMINFO& item);

// The window class "DDEClient" (one extra window word: the partner). 1 done, 0 failed.
int REGISTERDDECLIENT(HINSTANCE hinst);
LRESULT DDECLIENTWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The private request to the client window: send the command held by the global memory
// handle in the high word of lParam; gives 1 when the partner accepted it.
constexpr UINT WM_DDECLIENT_EXECUTE = 1524;
// How long the answer to one command is waited for before it counts as not accepted, and how
// long the end of the conversation waits for the partner's terminate.
constexpr UINT NPMANSWERMS = 10000;
constexpr UINT NPMTERMINATEMS = 3000;

// Creates the group and then, while each command is accepted, its items. Values that would
// change a command are refused before anything is sent, with message IDS_PMBADVALUE (owner,
// caption).
// 1 when every command was accepted, else 0.
int CREATEPMINFO(HINSTANCE hinst, const PMGROUPINFO& group, HWND owner, const char* caption);
