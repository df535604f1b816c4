// The Current Buffer dialog: the file and its save state, and the buffer's own settings.
#include <cstdlib>

#include "kel/core/init.h"
#include "kel/core/utf8.h"
#include "kel/options/status.h"
#include "kel/screen/misc.h"
#include "kel/tools/help.h"

namespace {

// A decimal number of at most 32 bits, with nothing else in the text.
bool NUMBER_OF(HWND dialog, int id, uint32_t& v) {
  char text[32] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  // Without this test an empty field would pass as 0, since strtoul consumes nothing and leaves
  // end at the terminating NUL.
  if (!text[0]) return false;
  unsigned long n = std::strtoul(text, &end, 10);
  // The number must reach the end of the text: "8x" leaves end at the 'x' and is refused. A
  // leading minus is refused here because strtoul would negate the value instead of failing. On
  // refusal v keeps what it had.
  if (*end || text[0] == '-' || n > UINT32_MAX) return false;
  v = static_cast<uint32_t>(n);
  return true;
}

// Sets or clears the given bit and leaves the buffer's other modes alone.
void MODE(BUFFER* b, uint8_t bit, bool on) { b->mode = static_cast<uint8_t>(on ? b->mode | bit : b->mode & ~bit); }

}  // namespace

BOOL WINDOWSTATUSDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  BUFFER* b = CURBP;
  switch (message) {
    case WM_INITDIALOG: {
      RECT r{};
      GetClientRect(GetDlgItem(dialog, IDC_BUFFERFILE), &r);
      // The "File: " label takes 6 cells, so a field 40 cells wide leaves 34 for the name.
      SetDlgItemText(dialog, IDC_BUFFERFILE, ("File: " + UTF8_TAIL(b->fname, static_cast<int>(r.right) - 6)).c_str());
      SetDlgItemText(dialog, IDC_BUFFERSTATE, STATUS_STRING().c_str());
      SetDlgItemInt(dialog, IDC_TABSPACING, b->tabsize, FALSE);
      CheckDlgButton(dialog, IDC_EXPANDTABS, (b->mode & MODE_EXPANDTABS) != 0);
      CheckDlgButton(dialog, IDC_WORDWRAP, (b->mode & MODE_WRAP) != 0);
      SetDlgItemText(dialog, IDC_RIGHTMARGIN, std::to_string(b->rmargin).c_str());
      CheckDlgButton(dialog, IDC_AUTOINDENT, (b->mode & MODE_AUTOINDENT) != 0);
      CheckDlgButton(dialog, IDC_BUFFERREADONLY, (b->mode & MODE_READONLY) != 0);
      SendDlgItemMessage(dialog, IDC_TABSPACING, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
      SetFocus(GetDlgItem(dialog, IDC_TABSPACING));
      // FALSE because the focus was set just above; TRUE would let the dialog manager put it on
      // its own first control.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          // The modes are stored before the numbers are read, and a number that is refused does
          // not stop OK: its setting stays as it was and the dialog still closes.
          MODE(b, MODE_EXPANDTABS, IsDlgButtonChecked(dialog, IDC_EXPANDTABS));
          MODE(b, MODE_READONLY, IsDlgButtonChecked(dialog, IDC_BUFFERREADONLY));
          MODE(b, MODE_AUTOINDENT, IsDlgButtonChecked(dialog, IDC_AUTOINDENT));
          MODE(b, MODE_WRAP, IsDlgButtonChecked(dialog, IDC_WORDWRAP));
          uint32_t n = 0;
          // A spacing that did not change is skipped too, so the views are not laid out again for
          // nothing.
          if (NUMBER_OF(dialog, IDC_TABSPACING, n) && n >= 1 && n <= 16 && n != b->tabsize) {
            b->tabsize = static_cast<uint16_t>(n);
            // Every view of the buffer lays its lines out anew.
            for (Window* w = Window::wheadp; w; w = w->wnextp)
              if (w->bp == b) w->flags |= WFHARD | WFREFRAME;
          }
          if (NUMBER_OF(dialog, IDC_RIGHTMARGIN, n) && n <= 65535) b->rmargin = static_cast<uint16_t>(n);
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case 642:
          CONTEXT_HELP(600);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void FILE_STATUS() {
  if (!CURWP) return;
  // The templates are registered when first needed; WINDOW_LIST makes the same kind of check, so
  // either command may come first.
  if (!FindDialogResource(IDD_CURRENTBUFFER)) REGISTER_STATUS_DIALOGS();
  DIALOGBOXINSTANCE(IDD_CURRENTBUFFER, WINDOWSTATUSDLG, GetFocus(), 0);
}
