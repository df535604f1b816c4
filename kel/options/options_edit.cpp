// The Editing Defaults dialog: tab spacing, tab expansion, indentation and right margin of the
// buffers created from now on.
#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/kel.h"
#include "kel/options/options.h"
#include "kel/resources/dialog_options.h"
#include "kel/screen/misc.h"

// Holds the helpers the options dialogs share, which read and set check boxes, warn, put the focus
// back in a field and answer Cancel and Help, together with one dialog built on them.
// SETEDITOPTIONS goes through RUN_OPTIONS, which registers the dialogs before opening one. The
// dialog procedure fills its controls from CONFIG and writes to CONFIG only on OK, so Cancel has
// nothing to restore.
uint16_t CHECKED(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0; }

void OPTIONS_WARNING(HWND dlg, const char* text) {
  MessageBox(dlg, text, SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

// The field's text is selected from its start, so what is typed next replaces it.
void REFOCUS(HWND dlg, int id) {
  SendDlgItemMessage(dlg, id, EM_SETSEL, 0, MAKELONG(0, 32767));
  SetFocus(GetDlgItem(dlg, id));
}

void SHOWCHECK(HWND dlg, int id, uint16_t on) {
  CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CANCEL_OR_HELP(HWND dlg, int id, int topic) {
  if (id == IDCANCEL) {
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
  // FALSE tells the calling dialog procedure that the id was not handled here.
  if (id != IDC_OPTIONSHELP) return FALSE;
  CONTEXT_HELP(topic);
  return TRUE;
}

int RUN_OPTIONS(UINT id, DLGPROC proc) {
  REGISTER_OPTIONSDLGS();
  return DIALOGBOXINSTANCE(id, proc, GetFocus() ? GetFocus() : HWNDFRAME, 0);
}

BOOL EDITOPTIONSDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemInt(dlg, IDC_TABSIZE, CONFIG.tabsize, FALSE);
      SHOWCHECK(dlg, IDC_EXPANDTABS, CONFIG.expandtabs);
      SHOWCHECK(dlg, IDC_AUTOINDENT, CONFIG.autoindent);
      SetDlgItemInt(dlg, IDC_RMARGIN, CONFIG.rmargin, FALSE);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: {
          // A value out of range keeps the one before, without a word.
          BOOL ok = FALSE;
          UINT n = GetDlgItemInt(dlg, IDC_TABSIZE, &ok, FALSE);
          if (ok && n >= 1 && n <= 16) CONFIG.tabsize = static_cast<uint16_t>(n);
          CONFIG.expandtabs = CHECKED(dlg, IDC_EXPANDTABS);
          CONFIG.autoindent = CHECKED(dlg, IDC_AUTOINDENT);
          n = GetDlgItemInt(dlg, IDC_RMARGIN, &ok, FALSE);
          // The limit keeps the cast from wrapping: 65536 would be stored as 0.
          if (ok && n <= 65535) CONFIG.rmargin = static_cast<uint16_t>(n);
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        default:
          return CANCEL_OR_HELP(dlg, LOWORD(wp), 601);
      }
  }
  return FALSE;
}

void SETEDITOPTIONS() { RUN_OPTIONS(IDD_EDITOPTIONS, EDITOPTIONSDLG); }
