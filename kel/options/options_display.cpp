// The Preferences dialog: the document font (how bytes that are not UTF-8 are shown), the
// cursor's shape and blinking, typing over a block, cutting the cursor line, restoring the
// session and the undo levels.
#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/core/window.h"
#include "kel/editing/undo.h"
#include "kel/kel.h"
#include "kel/options/options.h"
#include "kel/resources/dialog_options.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"

namespace {

int FONTBUTTON() {
  return CONFIG.fontkind == 1 ? IDC_ANSIFONT : CONFIG.fontkind == 2 ? IDC_OEMFONT : IDC_SYSTEMFONT;
}

int CARETBUTTON() {
  return CONFIG.caretshape == 0 ? IDC_BLOCK : CONFIG.caretshape == 1 ? IDC_UNDERLINE : IDC_BAR;
}

// A radio button of either group: checked and stored at once (Cancel puts the old back).
void CHOOSE(HWND dlg, int id) {
  if (id >= IDC_SYSTEMFONT && id <= IDC_OEMFONT) {
    CheckRadioButton(dlg, IDC_SYSTEMFONT, IDC_OEMFONT, id);
    CONFIG.fontkind = static_cast<uint16_t>(id - IDC_SYSTEMFONT);
  } else {
    CheckRadioButton(dlg, IDC_BLOCK, IDC_BAR, id);
    CONFIG.caretshape = static_cast<uint16_t>(id - IDC_BLOCK);
  }
}

}  // namespace

BOOL PREFERENCESDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      CheckRadioButton(dlg, IDC_SYSTEMFONT, IDC_OEMFONT, FONTBUTTON());
      CheckRadioButton(dlg, IDC_BLOCK, IDC_BAR, CARETBUTTON());
      SHOWCHECK(dlg, IDC_BLINK, CONFIG.caretblink);
      SHOWCHECK(dlg, IDC_TYPEREPLACES, CONFIG.typereplaces);
      SHOWCHECK(dlg, IDC_CUTLINE, CONFIG.cutline);
      SHOWCHECK(dlg, IDC_RESTORESESSION, CONFIG.restoresession);
      SetDlgItemInt(dlg, IDC_UNDOLEVELS, CONFIG.undolevels, FALSE);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id >= IDC_SYSTEMFONT && id <= IDC_BAR) {
        CHOOSE(dlg, id);
        return TRUE;
      }
      switch (id) {
        case IDOK: {
          // Buttons moved to with the arrow keys count as clicked.
          for (int b = IDC_SYSTEMFONT; b <= IDC_BAR; ++b)
            if (CHECKED(dlg, b)) CHOOSE(dlg, b);
          CONFIG.caretblink = CHECKED(dlg, IDC_BLINK);
          CONFIG.typereplaces = CHECKED(dlg, IDC_TYPEREPLACES);
          CONFIG.cutline = CHECKED(dlg, IDC_CUTLINE);
          CONFIG.restoresession = CHECKED(dlg, IDC_RESTORESESSION);
          BOOL ok = FALSE;
          UINT n = GetDlgItemInt(dlg, IDC_UNDOLEVELS, &ok, FALSE);
          if (!ok || n > 300) {
            OPTIONS_WARNING(dlg, "Undo Levels must be in the range 0-300.");
            REFOCUS(dlg, IDC_UNDOLEVELS);
            return TRUE;
          }
          SET_UNDO_LEVELS(static_cast<int>(n));
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        default:
          return CANCEL_OR_HELP(dlg, id, 602);
      }
    }
  }
  return FALSE;
}

void SETDISPLAYOPTIONS() {
  uint16_t font = CONFIG.fontkind, shape = CONFIG.caretshape, blink = CONFIG.caretblink;
  int ok = RUN_OPTIONS(IDD_PREFERENCES, PREFERENCESDLG) == IDOK;
  if (!ok) {
    CONFIG.fontkind = font;
    CONFIG.caretshape = shape;
    CONFIG.caretblink = blink;
  }
  // The view took the caret back as the dialog ended, in the shape the dialog had then.
  SETCARETSHAPE();
  if (!ok) return;
  SETDOCUMENTFONT();
  if (CONFIG.fontkind == font) return;
  GETFONTMETRICS();
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (!w->hwnd) continue;
    RECT r;
    GetClientRect(w->hwnd, &r);
    w->nrows = static_cast<uint16_t>(r.bottom / NCHARHEIGHT);
    w->ncols = static_cast<uint16_t>(r.right / NCHARWIDTH);
    InvalidateRect(w->hwnd, nullptr, TRUE);
  }
}
