// Goto Tag and ctag: the name's line in the tag file, the source file it names opened or
// brought forward, and the cursor on the definition. The definition is matched literally, so
// the user's Find text and options stay as they were.
#include <fstream>
#include <sstream>

#include "kel/core/window.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/files/filedlg.h"
#include "kel/files/file_open.h"
#include "kel/screen/display.h"
#include "kel/core/init.h"
#include "kel/screen/misc.h"
#include "kel/tools/ctags.h"
#include "kel/tools/help.h"

// The case option of tag names lives in the settings record, which keeps it between runs.
std::string TAG_FILE;
std::string TAG_ARG;

namespace {

void WARN(const std::string& text) { MessageBox(GetFocus(), text.c_str(), SZAPPNAME, MB_OK | MB_ICONEXCLAMATION); }

void NOT_FOUND() { WARN(format("Tag not found: %s", TAG_ARG.c_str())); }

bool READ_WHOLE(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  *out = std::move(s).str();
  return true;
}

std::string TAG_PATH() { return LOCATE_TAG_FILE(TAG_FILE); }

// The first line of the current buffer that is the definition, or null.
LINE* DEFINING_LINE(const TAGENTRY& e) {
  for (LINE* lp = CURBP->firstp; lp; lp = lp->nextp)
    if (TAG_LINE_MATCHES(e, lp->text, lp->used)) return lp;
  return nullptr;
}

}  // namespace

int GET_TAG_LINE(std::string* out) {
  out->clear();
  std::string tags;
  std::string path = TAG_PATH();
  if (path.empty() || !READ_WHOLE(path, &tags)) return 0;
  return FIND_TAG_LINE(tags, TAG_ARG, CONFIG.tagexact, out);
}

void GOTO_TAG_ARG() {
  if (TAG_FILE.empty()) {
    WARN("No tag file specified.");
    return;
  }
  std::string rest;
  TAGENTRY e;
  if (!GET_TAG_LINE(&rest) || !PARSE_TAG_REST(rest, &e)) {
    NOT_FOUND();
    return;
  }
  std::string source = full_path(TAG_SOURCE_PATH(e.file, TAG_PATH()));
  // Opened, or brought forward with the cursor's old place kept for undo; a failure to open
  // has been reported.
  if (!XOPEN_FILE(source.c_str(), e.lineno ? e.lineno - 1 : 0)) return;
  if (!CURWP || !CURBP) return;
  if (e.lineno) {
    // XOPEN_FILE went to the line.
  } else if (LINE* lp = DEFINING_LINE(e)) {
    CURWP->dotp = lp;
    CURWP->doto = 0;
  } else {
    CURWP->dotp = CURBP->firstp;
    CURWP->doto = 0;
    CURWP->flags |= WFREFRAME;
    NOT_FOUND();
    return;
  }
  CURWP->TOCENTER();
}

void CTAG() {
  std::string token = GET_TOKEN();
  if (token.empty()) return;
  if (TAG_FILE.empty()) TAG_FILE = CONFIG.tagfile;
  TAG_ARG = token;
  GOTO_TAG_ARG();
}

BOOL GOTOTAGDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      if (TAG_FILE.empty()) TAG_FILE = CONFIG.tagfile;
      SetDlgItemText(dlg, IDC_TAGNAME, TAG_ARG.c_str());
      SetDlgItemText(dlg, IDC_TAGFILE, TAG_FILE.c_str());
      CheckDlgButton(dlg, IDC_TAGIGNORECASE, CONFIG.tagexact ? 0 : 1);
      SendDlgItemMessage(dlg, IDC_TAGNAME, EM_SETSEL, 0, MAKELONG(0, 32767));
      SetFocus(GetDlgItem(dlg, IDC_TAGNAME));
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
          TAG_ARG = DLG_TEXT(dlg, IDC_TAGNAME);
          TAG_FILE = DLG_TEXT(dlg, IDC_TAGFILE);
          CONFIG.tagexact = IsDlgButtonChecked(dlg, IDC_TAGIGNORECASE) ? 0 : 1;
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case IDC_TAGHELP: CONTEXT_HELP(302); return TRUE;
      }
      break;
  }
  return FALSE;
}

void GOTO_TAG() {
  if (!FindDialogResource(IDD_GOTOTAG)) REGISTER_TAGDLG();
  HWND owner = CURWP && CURWP->hwnd ? CURWP->hwnd : HWNDFRAME;
  if (DIALOGBOXINSTANCE(IDD_GOTOTAG, GOTOTAGDLG, owner, 0) == IDOK) GOTO_TAG_ARG();
}
