// The Replace dialog, the replacement history, and the modeless dialog that asks before each
// replacement.
#include <cstring>

#include "kel/tools/help.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/utf8.h"
#include "kel/editing/block.h"
#include "kel/screen/display_status.h"
#include "kel/resources/dialog_search.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"
#include "kel/search/history.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"

void SAVE_REPLACE_ARG(const char* s) {
  if (MAKE_HISTORYLISTS()) REPLACEARGS->SAVEARG(s);
}

void FILL_REPLACE_COMBOBOX(HWND dialog, int control) {
  if (MAKE_HISTORYLISTS()) REPLACEARGS->FILLCOMBOBOX(dialog, control);
}

BOOL REPLDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      HWNDDIALOG = dlg;
      FILL_REPLACE_COMBOBOX(dlg, IDC_REPLACEMENT);
      INIT_SEARCH_COMBO(dlg, IDC_REPLACEMENT, MAKE_HISTORYLISTS() ? REPLACEARGS->GETARG(0) : "");
      CheckDlgButton(dlg, IDC_IGNORECASE, SEARCH.exact ? 0 : 1);
      CheckDlgButton(dlg, IDC_REGEXP, SEARCH.magic ? 1 : 0);
      CheckDlgButton(dlg, IDC_CONFIRM, CONFIRM ? 1 : 0);
      OFFER_PATTERN(dlg);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
          GET_SEARCH_TEXT(dlg, IDC_PATTERN, SEARCH.pattern);
          GET_SEARCH_TEXT(dlg, IDC_REPLACEMENT, REPLACE_ARG);
          SEARCH.exact = IsDlgButtonChecked(dlg, IDC_IGNORECASE) ? 0 : 1;
          SEARCH.magic = IsDlgButtonChecked(dlg, IDC_REGEXP) ? 1 : 0;
          CONFIRM = IsDlgButtonChecked(dlg, IDC_CONFIRM) ? 1 : 0;
          SEARCH.backward = 0;
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case IDC_HELP: CONTEXT_HELP(402); return TRUE;
      }
      break;
  }
  return FALSE;
}

void SET_PROMPT(HWND dlg) {
  SetDlgItemText(dlg, IDC_QUESTION, CONFIRM ? "Replace this occurrence?" : "Replace all?");
}

namespace {

void CLOSE_CONFIRM(HWND dlg) {
  if (CURWP) {
    UNMARK();
    CURWP->flags |= WFLINE;
  }
  REPLACING = 0;
  HDLGMODELESS = 0;
  DestroyWindow(dlg);
  if (CURWP) UPDATE_DISPLAY();
}

// Over the frame's top row, centred across it; the dialog keeps its size. (The frame's caption
// is the terminal's title, so the row the dialog covers is the menu bar's.)
void PLACE(HWND dlg) {
  RECT frame, box;
  GetWindowRect(HWNDFRAME, &frame);
  GetWindowRect(dlg, &box);
  const int cx = box.right - box.left, cy = box.bottom - box.top;
  const int x = frame.left + (frame.right - frame.left - cx) / 2;
  const int y = frame.top;
  MoveWindow(dlg, x, y, cx, cy, TRUE);
}

// The question mark eight characters in and half a row down (a cell holds one character, so
// the half row rounds to the top one).
void PAINT_ICON(HWND dlg) {
  HDC dc = GetDC(dlg);
  SetMapMode(dc, MM_TEXT);
  DrawIcon(dc, 8 * NDIALOGBASEWIDTH / 4, NDIALOGBASEHEIGHT / 2 / 8, LoadIcon(0, IDI_QUESTION));
  ReleaseDC(dlg, dc);
}

// Searches on from the cursor; with nothing left the cursor goes back to `from` and the run
// ends with its count.
void SEARCH_ON(HWND dlg, LINE* from, uint32_t fromo) {
  int found;
  {
    BUSY busy("Searching...");
    found = REPLACE_SEARCH();
  }
  if (found) {
    UPDATE_DISPLAY();
    return;
  }
  CURWP->dotp = from;
  CURWP->doto = std::min(fromo, from->used);
  CURWP->flags |= WFREFRAME;
  if (NREPLACED)
    REPORT_REPLACED();
  else
    STATUS_OUT(NOT_FOUND_TEXT(), 0);
  CLOSE_CONFIRM(dlg);
}

void ANSWER(HWND dlg, int id) {
  Window* w = CURWP;
  if (!w) {
    CLOSE_CONFIRM(dlg);
    return;
  }
  const bool same = STILL_LAST_MATCH();
  if (!CONFIRM && id == IDYES) {
    // Replace all from the start of the text shown.
    if (same) BEGINNING_OF_BLOCK();
    UNMARK();
    REPLACE_ALL();
    CLOSE_CONFIRM(dlg);
    return;
  }
  if (!CONFIRM) {
    CLOSE_CONFIRM(dlg);
    return;
  }
  if (id == IDYES && same) {
    if (REPLACE1() < 0) {
      REPORT_REPLACED("Replace stopped: ");
      CLOSE_CONFIRM(dlg);
      return;
    }
    w->bp->nchanges++;
  } else if (id == IDNO && same && !w->marked) {
    // An empty text is passed over by one character; a longer one is searched behind.
    if (!STEP_FORWARD(w->dotp, w->doto)) {
      SEARCH_ON(dlg, w->dotp, w->doto);
      return;
    }
  }
  // Otherwise the text shown is no longer the one found (a command moved or dropped it): the
  // search goes on from where the cursor is.
  UNMARK();
  SEARCH_ON(dlg, w->dotp, w->doto);
}

}  // namespace

BOOL CONFIRMDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      PLACE(dlg);
      SET_PROMPT(dlg);
      CheckDlgButton(dlg, IDC_CONFIRM, CONFIRM ? 1 : 0);
      return TRUE;
    case WM_PAINT: {
      // The dialog's own painting first: it clears the client area the icon is drawn on.
      PAINTSTRUCT ps;
      BeginPaint(dlg, &ps);
      EndPaint(dlg, &ps);
      PAINT_ICON(dlg);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_CONFIRM:
          CONFIRM = IsDlgButtonChecked(dlg, IDC_CONFIRM) ? 1 : 0;
          SET_PROMPT(dlg);
          return TRUE;
        case IDYES:
        case IDNO: ANSWER(dlg, LOWORD(wp)); return TRUE;
        case IDCANCEL: CLOSE_CONFIRM(dlg); return TRUE;
      }
      break;
  }
  return FALSE;
}
