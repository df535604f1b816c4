// The File Defaults dialog: the key map, start-up folder, default extension, tag file and
// alternate help file, and how files are read, saved, locked and autosaved.
#include <climits>
#include <cstring>

#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/kel.h"
#include "kel/options/options.h"
#include "kel/resources/dialog_options.h"
#include "kel/screen/misc.h"

namespace {

// What a name field of the settings file holds, its terminating NUL aside.
constexpr int NAMECHARS = 127;

const int NAMEFIELDS[] = {IDC_KEYFILE, IDC_STARTDIR, IDC_DEFTAGFILE, IDC_ALTHELP};

std::string* NAMEOF(int id) {
  switch (id) {
    case IDC_KEYFILE: return &CONFIG.keyfile;
    case IDC_STARTDIR: return &CONFIG.startdir;
    case IDC_DEFTAGFILE: return &CONFIG.tagfile;
    default: return &CONFIG.althelp;
  }
}

// Names are kept as typed: the file system tells cases apart.
void READNAME(HWND dlg, int id) {
  char text[NAMECHARS + 1] = {};
  GetDlgItemText(dlg, id, text, sizeof text);
  *NAMEOF(id) = text;
}

}  // namespace

void SET_EXTENSION(const std::string& text) {
  size_t n = text.size();
  if (n == 0 || n > 4 || (n == 4 && text[0] != '.')) return;
  std::string ext = text[0] == '.' ? text.substr(1) : text;
  if (ext.empty()) return;  // a lone dot names no extension
  CONFIG.defext = ext;
}

BOOL FILEOPTIONSDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      for (int id : NAMEFIELDS) {
        // The field shows how much its name may hold: no more can be typed.
        SendDlgItemMessage(dlg, id, EM_LIMITTEXT, NAMECHARS, 0);
        SetDlgItemText(dlg, id, NAMEOF(id)->substr(0, NAMECHARS).c_str());
      }
      SendDlgItemMessage(dlg, IDC_DEFEXT, EM_LIMITTEXT, 4, 0);
      SetDlgItemText(dlg, IDC_DEFEXT, CONFIG.defext.c_str());
      SHOWCHECK(dlg, IDC_STRIPTRAILING, CONFIG.striptrailing);
      SHOWCHECK(dlg, IDC_BACKUP, CONFIG.backup);
      SHOWCHECK(dlg, IDC_LOCKING, CONFIG.locking);
      SetDlgItemInt(dlg, IDC_ASMINUTES, CONFIG.asinterval / 60000, FALSE);
      SetDlgItemInt(dlg, IDC_ASCHANGES, CONFIG.asnchanges, FALSE);
      REFOCUS(dlg, IDC_KEYFILE);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: {
          READNAME(dlg, IDC_KEYFILE);
          READNAME(dlg, IDC_STARTDIR);
          char ext[5] = {};
          GetDlgItemText(dlg, IDC_DEFEXT, ext, sizeof ext);
          // An emptied box takes the default extension away: there is no other way to.
          if (!*ext) CONFIG.defext.clear();
          SET_EXTENSION(ext);
          READNAME(dlg, IDC_DEFTAGFILE);
          CONFIG.backup = CHECKED(dlg, IDC_BACKUP);
          CONFIG.striptrailing = CHECKED(dlg, IDC_STRIPTRAILING);
          BOOL ok = FALSE;
          UINT minutes = GetDlgItemInt(dlg, IDC_ASMINUTES, &ok, FALSE);
          // Minutes whose milliseconds pass 32 bits would wrap to a short interval.
          if (!ok || minutes > UINT32_MAX / 60000) {
            OPTIONS_WARNING(dlg, "Invalid entry");
            REFOCUS(dlg, IDC_ASMINUTES);
            return TRUE;
          }
          CONFIG.asinterval = static_cast<uint32_t>(minutes) * 60000u;
          UINT changes = GetDlgItemInt(dlg, IDC_ASCHANGES, &ok, FALSE);
          if (!ok || changes > 65535) {
            OPTIONS_WARNING(dlg, "Invalid entry");
            REFOCUS(dlg, IDC_ASCHANGES);
            return TRUE;
          }
          CONFIG.asnchanges = static_cast<uint16_t>(changes);
          CONFIG.locking = CHECKED(dlg, IDC_LOCKING);
          READNAME(dlg, IDC_ALTHELP);
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        default:
          return CANCEL_OR_HELP(dlg, LOWORD(wp), 603);
      }
  }
  return FALSE;
}

void SETFILEOPTIONS() { RUN_OPTIONS(IDD_FILEOPTIONS, FILEOPTIONSDLG); }
