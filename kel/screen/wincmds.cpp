// The window management commands, the document windows' system menus and the recent files.
#include "kel/screen/frame.h"
#include "kel/screen/wincmds.h"

#include <strings.h>

#include "kel/commands/bind.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/typing.h"
#include "kel/files/file_save.h"
#include "kel/files/session.h"
#include "kel/screen/display_status.h"
#include "kel/resources/resources.h"
#include "kel/screen/document.h"
#include "kel/screen/misc.h"

namespace {

// Carries out the window commands by sending MDI messages to HWNDCLIENT, and keeps the menu texts
// in step with key bindings and recent files. LIVE guards several commands against a view whose
// window is gone. Closing goes through CLOSEWINDOW, which asks before it destroys, and the exit
// commands end in EXIT, which posts a close to the frame once any saving has succeeded.
bool LIVE(const Window* w) { return w && w->hwnd && IsWindow(w->hwnd); }

void ACTIVATE(Window* w) {
  if (LIVE(w)) SendMessage(HWNDCLIENT, WM_MDIACTIVATE, w->hwnd, 0);
}

// "text\tkey": the key is the default one while it still runs the command, else the first key
// bound to the command, else none.
std::string KEYED(const char* text, const char* cmdname, const char* preferred) {
  const char* bound = KEY_FUNCTION(preferred);
  // While Ctrl+F4 still runs close_window the item reads "&Close", a tab and "Ctrl+F4"; once that
  // key is bound elsewhere, MENU_STRING supplies another or null. Case is ignored in comparing the
  // names.
  const char* key = bound && strcasecmp(bound, cmdname) == 0 ? preferred : MENU_STRING(cmdname);
  return key ? std::string(text) + "\t" + key : std::string(text);
}

// Saving all, then the settings and the session, before the frame closes.
bool SAVE_AND_TIDY() {
  if (Window::nCount > 0) {
    // A failed save stops here, before the session is written, and the callers then do not exit.
    if (!SAVEALL()) return false;
    SAVE_SESSION();
    TIDY();
  } else {
    SAVE_SESSION();
  }
  return true;
}

// A file name shown as a menu item: an ampersand stays itself.
std::string MENU_TEXT(const std::string& name) {
  std::string out;
  for (char c : name) {
    out += c;
    // Menus take a single ampersand as the mark of the access key, so "R&D.txt" becomes "R&&D.txt"
    // and shows as typed.
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

void ABOUT() { DIALOGBOXINSTANCE(IDD_ABOUT, ABOUTDLG, GetFocus(), 0); }

void RESTORE_WINDOW() {
  // The first restore after starting as an icon cascades the windows instead, and clears the flag
  // so that later calls restore the current one.
  if (FSTARTEDASICON) {
    SendMessage(HWNDCLIENT, WM_MDICASCADE, 0, 0);
    FSTARTEDASICON = 0;
  } else if (LIVE(CURWP)) {
    SendMessage(HWNDCLIENT, WM_MDIRESTORE, CURWP->hwnd, 0);
  }
  if (CURWP) CURWP->flags |= WFREFRAME;
  CONFIG.maximized = 0;
}

void ZOOM_WINDOW() {
  if (LIVE(CURWP)) SendMessage(HWNDCLIENT, WM_MDIMAXIMIZE, CURWP->hwnd, 0);
  CONFIG.maximized = 1;
}

void CASCADE() {
  SendMessage(HWNDCLIENT, WM_MDICASCADE, 0, 0);
  CONFIG.maximized = 0;
}

void TILE() {
  SendMessage(HWNDCLIENT, WM_MDITILE, MDITILE_VERTICAL, 0);
  CONFIG.maximized = 0;
}

void NEXT_WINDOW() {
  if (!CURWP) return;
  // The last window in the list wraps round to the head.
  ACTIVATE(CURWP->wnextp ? CURWP->wnextp : Window::wheadp);
}

void PREV_WINDOW() {
  if (!CURWP) return;
  Window* prev = nullptr;
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    // With A, B, C in the list, B stops the walk with prev at A. For A prev is still null, so the
    // walk runs to the end and leaves C.
    if (w == CURWP && prev) break;
    prev = w;
  }
  ACTIVATE(prev);
}

int CLOSEWINDOW(HWND window) {
  if (!window || !IsWindow(window) || !QUERYCLOSECHILD(window)) return 0;
  SendMessage(HWNDCLIENT, WM_MDIDESTROY, window, 0);
  // The result tells whether the window is really gone, not just that the message was sent.
  return !IsWindow(window);
}

void CLOSE_WINDOW() { CLOSEWINDOW(HWNDACTIVE); }

void SAVE_FILE_CLOSE_WINDOW() {
  if (!LIVE(CURWP) || !CURBP) return;
  HWND window = CURWP->hwnd;
  // A buffer without a file name needs SAVEAS to get one. The window closes only if the save
  // reports success.
  int saved = CURBP->fname.empty() ? SAVEAS(window) : SAVEFILE(window);
  if (saved) CLOSEWINDOW(window);
}

void EXIT() {
  // Posted, not sent, so the command returns before the frame handles the close.
  if (HWNDFRAME) PostMessage(HWNDFRAME, WM_CLOSE, 0, 0);
}

// The editor has no session of its own to end: ending "Windows" ends the editor, after the
// same questions.
void EXIT_WINDOWS() { EXIT(); }

void SAVE_ALL_EXIT() {
  if (SAVE_AND_TIDY()) EXIT();
}

void SAVE_ALL_EXIT_WINDOWS() {
  if (SAVE_AND_TIDY()) EXIT_WINDOWS();
}

void TOGGLE_INSERT() {
  INSERTMODE = !INSERTMODE;
  if (HWNDSTATUS) InvalidateRect(HWNDSTATUS, nullptr, FALSE);
}

void FIX_SYSTEM_MENU(HWND window) {
  // FALSE asks for the window's own copy of the system menu, which can be changed without touching
  // other windows.
  HMENU m = window && IsWindow(window) ? GetSystemMenu(window, FALSE) : 0;
  if (!m) return;
  DeleteMenu(m, SC_MINIMIZE, MF_BYCOMMAND);
  bool zoomed = IsZoomed(window);
  struct ITEM {
    UINT id;
    const char* text;
    const char* cmdname;
    const char* preferred;
    UINT grey;
  };
  // Restore and Maximize are greyed in turn: a zoomed window offers Restore, any other offers
  // Maximize.
  const ITEM items[] = {
      {SC_CLOSE, "&Close", "close_window", "Ctrl+F4", MF_ENABLED},
      {SC_NEXTWINDOW, "Nex&t", "next_window", "Ctrl+F6", MF_ENABLED},
      {SC_RESTORE, "&Restore", "restore_window", "Ctrl+F5", zoomed ? MF_ENABLED : MF_GRAYED},
      {SC_MAXIMIZE, "Ma&ximize", "zoom_window", "Ctrl+F10", zoomed ? MF_GRAYED : MF_ENABLED},
  };
  for (const ITEM& i : items)
    ModifyMenu(m, i.id, MF_BYCOMMAND | MF_STRING | i.grey, i.id, KEYED(i.text, i.cmdname, i.preferred).c_str());
  DrawMenuBar(window);
}

void APPEND_FILES_TO_MENU() {
  HMENU file = 0;
  if (Window::nCount > 0) {
    int n = GetMenuItemCount(HEDITMENU);
    // The submenu is at position 0 in a bar of 8 items and at 1 in a bar of 10; with another count
    // file stays null and nothing is added.
    file = n == 8 ? GetSubMenu(HEDITMENU, 0) : n == 10 ? GetSubMenu(HEDITMENU, 1) : 0;
  } else {
    file = GetSubMenu(HNOFILEMENU, 0);
  }
  if (!file) return;
  for (UINT k = 0; k < CONFIG.recentfiles.size(); ++k) {
    const std::string& name = CONFIG.recentfiles[k];
    // An empty slot is skipped but keeps its number: with the second empty, the items read 1 and
    // 3.
    if (name.empty()) continue;
    UINT id = IDM_RECENT1 + k;
    std::string text = format("&%u %s", k + 1, MENU_TEXT(name).c_str());
    // GetMenuState gives -1 for an id the menu lacks. Items from an earlier call are thus renamed
    // in place, not appended again each time the menu opens.
    if (GetMenuState(file, id, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
      ModifyMenu(file, id, MF_BYCOMMAND | MF_STRING, id, text.c_str());
    } else {
      if (id == IDM_RECENT1) AppendMenu(file, MF_SEPARATOR, 0, nullptr);
      AppendMenu(file, MF_STRING, id, text.c_str());
    }
  }
  if (HWNDFRAME) DrawMenuBar(HWNDFRAME);
}
