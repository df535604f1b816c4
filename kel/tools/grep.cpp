// Find Files Containing: the dialog, the search of every file named with the status window
// and its Cancel, the list; List Files Containing: a listed file opened at the first match.
#include <unordered_set>

#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/window.h"
#include "kel/files/file.h"
#include "kel/files/file_open.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"
#include "kel/search/magic.h"
#include "kel/search/search.h"
#include "kel/tools/grep.h"

// Searches the files a file spec names for a pattern, keeps the paths that match and lets the user
// open them one at a time. FIND_FILES sets up the shared SEARCH record, fills GREPLIST through
// SEARCH_ALL and passes on to LIST_FILES, which can also run later on the same list. NOPENED
// against NGREPFILES tells whether a listed file is still unopened. Between files PUMP handles
// waiting input, so that Cancel can get through while the search runs.
std::string GREP_ARG;
std::string GREP_FILESPEC;
std::vector<GREPENTRY> GREPLIST;
int16_t NGREPFILES = 0, NOPENED = 0;
std::string SZSELECTEDFILE;
int NGREPUNREAD = 0;
uint16_t FABORT = 0;

namespace {

HWND OWNER() { return CURWP && CURWP->hwnd && IsWindow(CURWP->hwnd) ? CURWP->hwnd : HWNDFRAME; }

void WARN(const char* text, const char* caption) { MessageBox(GetFocus(), text, caption, MB_OK | MB_ICONEXCLAMATION); }

// Every window of the editor but the status window, disabled while the search runs.
void ENABLE_EDITOR(BOOL on) {
  // The status window is in neither loop, so it stays enabled and its Cancel can be pressed.
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->hwnd && IsWindow(w->hwnd)) EnableWindow(w->hwnd, on);
  for (HWND h : {HWNDFRAME, HWNDCLIENT, HWNDSTATUS})
    if (h && IsWindow(h)) EnableWindow(h, on);
}

// Waiting input handled; 1 when Cancel has been pressed.
int PUMP() {
  MSG msg;
  // Both conditions are tested again for each message, since the one just handled may have closed
  // the window or set FABORT.
  while (HDLGMODELESS && !FABORT && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    // A message the dialog has used must not be dispatched a second time.
    if (IsDialogMessage(HDLGMODELESS, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return FABORT;
}

void TELL_STATUS(UINT msg, const std::string& path) {
  // Created with the first file, so a spec that names no files brings up no window.
  if (!HDLGMODELESS) {
    if (!FindDialogResource(SZGREPSTATUS)) REGISTER_GREPDLGS();
    HDLGMODELESS = CreateDialog(HINST, SZGREPSTATUS, OWNER(), GREPSTATUSDLG);
  }
  // SendMessage returns only when the message has been handled, so the pointer into path need not
  // outlive the call.
  if (HDLGMODELESS) SendMessage(HDLGMODELESS, msg, GREPTAG, reinterpret_cast<LPARAM>(path.c_str()));
}

// The search of every file; the list filled.
void SEARCH_ALL() {
  GREPLIST.clear();
  NGREPFILES = 0;
  NGREPUNREAD = 0;
  // Left set from an earlier Cancel, it would stop this search after its first file.
  FABORT = 0;
  for (const std::string& path : GREP_FILES(GREP_FILESPEC)) {
    TELL_STATUS(WM_USER, path);
    // Below 0 the file could not be read, 0 is no match, above 0 a match.
    int r = SEARCHFILE(path);
    if (r < 0) ++NGREPUNREAD;
    if (r > 0) {
      TELL_STATUS(WM_USER + 1, path);
      GREPLIST.push_back(GREPENTRY{path, 0});
      if (++NGREPFILES >= NMAXGREPFILES) break;
    }
    // Stopping here keeps the matches found so far, and they are still listed.
    if (PUMP()) break;
  }
}

}  // namespace

void FIND_FILES() {
  // TELL_STATUS sends to whatever window HDLGMODELESS holds, so another one still open has to go
  // first.
  if (HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
  if (!FindDialogResource(IDD_GREP)) REGISTER_GREPDLGS();
  if (DIALOGBOXINSTANCE(IDD_GREP, GREPDLG, GetFocus() ? GetFocus() : HWNDFRAME, 0) != IDOK) return;
  if (GREP_ARG.empty()) {
    STATUS_OUT("No pattern", 0);
    return;
  }
  SAVE_SEARCH_ARG(GREP_ARG.c_str());
  // Find Again goes on with the same text and options.
  std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", GREP_ARG.c_str());
  SEARCH.exact = static_cast<int16_t>(CONFIG.grepexact);
  SEARCH.magic = static_cast<int16_t>(CONFIG.grepmagic);
  SEARCH.backward = 0;
  // Takes no arguments, so the SEARCH fields must be filled before it is called.
  PREPARE_CMPPAT();
  if (!PREPARE_GREP()) {
    // A pattern that does not compile searches nothing.
    GREPLIST.clear();
    NGREPFILES = NOPENED = 0;
    STATUS_OUT(NOT_FOUND_TEXT(), 0);
    return;
  }
  HCURSOR old = SetCursor(HHOURGLASS);
  ENABLE_EDITOR(FALSE);
  SEARCH_ALL();
  // The editor is enabled before the status window closes; with its owner still disabled, Windows
  // could activate another program instead.
  ENABLE_EDITOR(TRUE);
  SetCursor(old);
  if (HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
  NOPENED = 0;
  if (NGREPUNREAD) STATUS_OUT(format("%d files could not be read", NGREPUNREAD).c_str(), 0);
  if (NGREPFILES >= NMAXGREPFILES)
    WARN(format("More than %d matching files were found; file list will be incomplete.", NMAXGREPFILES).c_str(),
         "Find Files Containing...");
  LIST_FILES();
}

void LIST_FILES() {
  if (GREP_ARG.empty()) {
    WARN("No pattern specified.", "Find Files Containing...");
    return;
  }
  if (NGREPFILES == 0) {
    WARN("Pattern not found.", "List Files Containing...");
    return;
  }
  if (NOPENED >= NGREPFILES) {
    WARN("All files containing the specified pattern have already been opened.", "List Files Containing...");
    return;
  }
  if (!FindDialogResource(IDD_FILELIST)) REGISTER_GREPDLGS();
  // Cleared so that an empty name after the dialog means no file was chosen.
  SZSELECTEDFILE.clear();
  DIALOGBOXINSTANCE(IDD_FILELIST, FILELISTDLG, OWNER(), 0);
  if (SZSELECTEDFILE.empty()) return;
  std::string path = SZSELECTEDFILE;
  // Only the first unopened entry of that path is counted, which keeps NOPENED equal to the number
  // of entries marked.
  for (GREPENTRY& e : GREPLIST)
    if (e.path == path && !e.opened) {
      e.opened = 1;
      ++NOPENED;
      break;
    }
  if (!XOPEN_FILE(path.c_str(), 0) || !CURWP) return;
  // The file may have been open already with its cursor further down; from the top, FIND_IT
  // reaches the first match.
  CURWP->dotp = CURBP->firstp;
  CURWP->doto = 0;
  // Another search may have changed SEARCH since the list was made, so the pattern and options are
  // put back.
  std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", GREP_ARG.c_str());
  SEARCH.backward = 0;
  SEARCH.exact = static_cast<int16_t>(CONFIG.grepexact);
  SEARCH.magic = static_cast<int16_t>(CONFIG.grepmagic);
  PREPARE_CMPPAT();
  FIND_IT();
  UPDATE_DISPLAY();
}
