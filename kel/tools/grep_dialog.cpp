// The dialogs of Find Files Containing: the text, file patterns, directory and options;
// the modeless status window while the files are searched; the list of files found.
#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/files/filedlg.h"
#include "kel/search/history.h"
#include "kel/search/search.h"
#include "kel/tools/grep.h"

// Three dialog procedures serve the file search, and they talk to the rest of the program through
// globals. GREPDLG fills its controls from SEARCH, GREP_FILESPEC and CONFIG, and on OK writes the
// pattern, file patterns and options back before it ends. GREPSTATUSDLG resets FABORT when it
// opens, shows the paths that arrive in messages tagged GREPTAG, and raises FABORT on a command.
// FILELISTDLG offers the entries of GREPLIST not yet opened and leaves the chosen path in
// SZSELECTEDFILE.
extern uint16_t FABORT;

namespace {

int NFOUND = 0;  // files the status window has been told of

void LIST_DIRECTORIES(HWND dlg, const char* spec) {
  std::string s = spec;
  s.resize(s.size() + 260, '\0');  // room for the name part left behind
  DlgDirList(dlg, s.data(), IDC_GREPDIRS, IDC_GREPDIR, DDL_DIRECTORY | DDL_EXCLUSIVE);
}

// The client width is passed on as the width for SHORTENPATHNAME, so one client unit counts as one
// character cell.
int CELLS(HWND dlg, int id) {
  RECT r{};
  GetClientRect(GetDlgItem(dlg, id), &r);
  return r.right - r.left;
}

}  // namespace

BOOL GREPDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      // SEARCHARGS is read only after MAKE_HISTORYLISTS has succeeded; the test order matters.
      if (!SEARCH.pattern[0] && MAKE_HISTORYLISTS())
        std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", SEARCHARGS->GETARG(0));
      OFFER_PATTERN(dlg);
      // Just the result counts here: sel is scratch space and its text is dropped.
      if (char sel[NMAXSEARCH + 1]; !GET_SELECTION(sel, NMAXSEARCH)) INIT_SEARCH_COMBO(dlg, IDC_GREPPATTERN, SEARCH.pattern);
      SendDlgItemMessage(dlg, IDC_GREPPATTERN, CB_LIMITTEXT, 127, 0);
      // An extension of "cpp" gives "*.cpp". This is stored at once, so it stays even when the
      // dialog is cancelled.
      if (GREP_FILESPEC.empty() && !CONFIG.defext.empty()) GREP_FILESPEC = "*." + CONFIG.defext;
      SetDlgItemText(dlg, IDC_GREPFILES, GREP_FILESPEC.c_str());
      // The box says "ignore" while the setting says "exact", so the value is inverted here and
      // again on OK.
      CheckDlgButton(dlg, IDC_GREPIGNORECASE, CONFIG.grepexact ? 0 : 1);
      CheckDlgButton(dlg, IDC_GREPREGEXP, CONFIG.grepmagic ? 1 : 0);
      LIST_DIRECTORIES(dlg, "*.*");
      SetFocus(GetDlgItem(dlg, IDC_GREPPATTERN));
      // FALSE keeps the dialog manager from moving the focus set just above.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: {
          char text[NMAXSEARCH + 1];
          GET_SEARCH_TEXT(dlg, IDC_GREPPATTERN, text);
          GREP_ARG = text;
          GREP_FILESPEC = DLG_TEXT(dlg, IDC_GREPFILES);
          CONFIG.grepexact = IsDlgButtonChecked(dlg, IDC_GREPIGNORECASE) ? 0 : 1;
          CONFIG.grepmagic = IsDlgButtonChecked(dlg, IDC_GREPREGEXP) ? 1 : 0;
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case 642: CONTEXT_HELP(403); return TRUE;
        case IDC_GREPDIRS:
          // The notification code is taken from the high word of lp, not of wp: the 16-bit message
          // layout.
          if (HIWORD(static_cast<uintptr_t>(lp)) == LBN_DBLCLK) {
            char dir[4096] = {};
            DlgDirSelect(dlg, dir, IDC_GREPDIRS);
            std::string spec = std::string(dir) + "*.*";
            LIST_DIRECTORIES(dlg, spec.c_str());
            return TRUE;
          }
          break;
      }
      break;
  }
  return FALSE;
}

BOOL GREPSTATUSDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      FABORT = 0;
      NFOUND = 0;
      RECT f{}, d{};
      GetWindowRect(HWNDFRAME, &f);
      GetWindowRect(dlg, &d);
      // Centred on the frame: left 100, width 800 and a dialog 300 wide give 100 + 500 / 2 = 350.
      int x = f.left + ((f.right - f.left) - (d.right - d.left)) / 2;
      int y = f.top + ((f.bottom - f.top) - (d.bottom - d.top)) / 2;
      SetWindowPos(dlg, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    }
    case WM_USER:
    case WM_USER + 1:
      // lp is used as a pointer to text, so messages without the tag are refused before it is
      // read.
      if (wp != GREPTAG) return FALSE;
      {
        int id = msg == WM_USER ? IDC_SEARCHING : IDC_FOUNDFILE;
        // The count goes up for found files alone, and the label is set at the first of them.
        if (msg == WM_USER + 1 && NFOUND++ == 0) SetDlgItemText(dlg, IDC_FOUNDLABEL, "Found pattern in");
        std::string path = reinterpret_cast<const char*>(lp);
        SetDlgItemText(dlg, id, SHORTENPATHNAME(path, CELLS(dlg, id)).c_str());
      }
      return TRUE;
    case WM_COMMAND:
      // Whatever control sent the command, the window stays up until WM_CLOSE.
      FABORT = 1;
      return TRUE;
    case WM_CLOSE:
      // Cleared first, so that the handle does not outlive the window it names.
      HDLGMODELESS = 0;
      DestroyWindow(dlg);
      return TRUE;
  }
  return FALSE;
}

BOOL FILELISTDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemText(dlg, IDC_LISTPATTERN, GREP_ARG.c_str());
      // Skipping opened entries makes list positions differ from GREPLIST positions, which is why
      // the choice is handed back as text and not as an index.
      for (const GREPENTRY& e : GREPLIST)
        if (!e.opened) SendDlgItemMessage(dlg, IDC_LISTFILES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.path.c_str()));
      SendDlgItemMessage(dlg, IDC_LISTFILES, LB_SETCURSEL, 0, 0);
      SetFocus(GetDlgItem(dlg, IDC_LISTFILES));
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_LISTFILES:
          if (HIWORD(static_cast<uintptr_t>(lp)) != LBN_DBLCLK) break;
          [[fallthrough]];
        case IDOK: {
          LRESULT i = SendDlgItemMessage(dlg, IDC_LISTFILES, LB_GETCURSEL, 0, 0);
          SZSELECTEDFILE.clear();
          // With nothing selected the index is negative; the dialog still ends with IDOK, and the
          // empty SZSELECTEDFILE tells the caller.
          if (i >= 0) {
            LRESULT n = SendDlgItemMessage(dlg, IDC_LISTFILES, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            // One byte more for the terminating zero; an error length counts as 0.
            std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
            SendDlgItemMessage(dlg, IDC_LISTFILES, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            // Cuts the string at that zero, which would otherwise stay part of the path.
            text.resize(std::char_traits<char>::length(text.c_str()));
            SZSELECTEDFILE = text;
          }
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          SZSELECTEDFILE.clear();
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        case 642: CONTEXT_HELP(404); return TRUE;
      }
      break;
  }
  return FALSE;
}
