// The Run dialog: the command line with its history, whether and where its output is kept,
// and whether modified buffers are saved first.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kel/core/utf8.h"
#include "kel/search/history.h"
#include "kel/tools/help.h"
#include "kel/tools/run.h"

// These three outlive the dialog. ACCEPT overwrites them on OK, even when it then keeps the dialog
// open, and RUN reads them afterwards.
std::string RUN_ARG;
uint16_t REDIRECT = 0;
std::string RUN_OUTPUTFILE;

namespace {

// The buffer is cut to the count GetDlgItemText gives; a count of zero or less gives an empty
// text.
std::string ITEM_TEXT(HWND dialog, int id) {
  std::string text(4096, '\0');
  int n = GetDlgItemText(dialog, id, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}

// The text cut to what a field holds, at a character boundary.
std::string FIELD(const std::string& s, size_t most) {
  if (s.size() <= most) return s;
  // Steps over whole characters while they fit. With most 127, a two-byte character after 126
  // ASCII bytes would end at 128, so the text is cut at 126.
  uint32_t o = 0;
  while (o < s.size()) {
    uint32_t next = UTF8_NEXT(s.data(), static_cast<uint32_t>(s.size()), o);
    if (next > most) break;
    o = next;
  }
  return s.substr(0, o);
}


// The line above the command: the end of a long directory, which says most.
std::string DIRECTORY_TEXT() {
  const std::string lead = "Current directory is ";
  std::string dir = current_directory();
  const size_t room = 127 - lead.size();
  if (dir.size() > room) {
    // The lead takes 21 bytes, leaving room for 106. A directory of 150 bytes is cut from byte 47,
    // keeping 103 after the dots; the loop then moves past UTF-8 continuation bytes, so the tail
    // never starts inside a character.
    size_t from = dir.size() - (room - 3);
    while (from < dir.size() && (static_cast<unsigned char>(dir[from]) & 0xC0) == 0x80) ++from;
    dir = "..." + dir.substr(from);
  }
  return lead + dir;
}

// On OK: 1 to end the dialog, 0 to stay, 2 to end it as cancelled.
int ACCEPT(HWND dialog) {
  RUN_ARG = FIELD(ITEM_TEXT(dialog, IDC_RUNCOMMAND), NRUNFIELD);
  REDIRECT = IsDlgButtonChecked(dialog, IDC_REDIRECT) ? 1 : 0;
  RUN_OUTPUTFILE = ITEM_TEXT(dialog, IDC_OUTPUTFILE);
  CONFIG.saverun = IsDlgButtonChecked(dialog, IDC_SAVERUN) ? 1 : 0;
  // The name stays as typed here: RUN captures only with REDIRECT on and a name given, and
  // otherwise lends the command the terminal.
  if (!REDIRECT || RUN_OUTPUTFILE.empty()) return 1;
  std::string full = full_path(RUN_OUTPUTFILE);
  struct stat st {};
  // lstat looks at a link itself, so even a link to nothing brings the question below; RUN unlinks
  // that name, not its target.
  if (::lstat(full.c_str(), &st) != 0) {
    RUN_OUTPUTFILE = full;
    return 1;
  }
  if (S_ISDIR(st.st_mode)) {
    MessageBox(dialog, format("%s is a directory.", full.c_str()).c_str(), SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  switch (MessageBox(dialog, format("Replace existing %s?", full.c_str()).c_str(), SZAPPNAME,
                     MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // Only Yes stores the full path, which MAKE_RUN_TEMPFILE needs for its directory. No returns
    // to the dialog for another name.
    case IDYES: RUN_OUTPUTFILE = full; return 1;
    case IDNO: return 0;
    default: return 2;
  }
}

}  // namespace

void SAVE_RUN_ARG(const char* text) {
  if (MAKE_HISTORYLISTS()) RUNARGS->SAVEARG(text);
}

void FILL_RUN_COMBOBOX(HWND dialog, int control) {
  if (MAKE_HISTORYLISTS()) RUNARGS->FILLCOMBOBOX(dialog, control);
}

BOOL RUNDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, IDC_RUNDIR, DIRECTORY_TEXT().c_str());
      FILL_RUN_COMBOBOX(dialog, IDC_RUNCOMMAND);
      SendDlgItemMessage(dialog, IDC_RUNCOMMAND, CB_LIMITTEXT, NRUNFIELD, 0);
      if (MAKE_HISTORYLISTS()) SetDlgItemText(dialog, IDC_RUNCOMMAND, RUNARGS->GETARG(0));
      // Start 0 and end -1 select the whole command, so typing replaces it; this must follow the
      // setting of the text.
      SendDlgItemMessage(dialog, IDC_RUNCOMMAND, CB_SETEDITSEL, 0, MAKELONG(0, 0xFFFF));
      CheckDlgButton(dialog, IDC_REDIRECT, REDIRECT);
      SendDlgItemMessage(dialog, IDC_OUTPUTFILE, EM_LIMITTEXT, NRUNFIELD, 0);
      SetDlgItemText(dialog, IDC_OUTPUTFILE, RUN_OUTPUTFILE.c_str());
      CheckDlgButton(dialog, IDC_SAVERUN, CONFIG.saverun);
      SetFocus(GetDlgItem(dialog, IDC_RUNCOMMAND));
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // The result becomes the dialog's: RUN goes on only with 1, which is IDOK.
          if (int end = ACCEPT(dialog)) EndDialog(dialog, end);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case 642:
          CONTEXT_HELP(113);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
