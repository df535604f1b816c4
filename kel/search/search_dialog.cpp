// The Find dialog, the search history, and the selection offered as the text to find.
#include <cstring>

#include "kel/tools/help.h"
#include "kel/editing/block.h"
#include "kel/resources/dialog_search.h"
#include "kel/screen/misc.h"
#include "kel/search/history.h"
#include "kel/search/magic_char.h"
#include "kel/search/search.h"

// Moves search text and options between the Find dialog's controls and the global SEARCH, which
// the search commands read once the dialog has closed. On opening, the pattern box is offered the
// marked text or else an entry of the search history. The helpers that fill a box and read it back
// take a control id, so the Replace dialog uses them too.
void SAVE_SEARCH_ARG(const char* s) {
  if (MAKE_HISTORYLISTS()) SEARCHARGS->SAVEARG(s);
}

void FILL_SEARCH_COMBOBOX(HWND dialog, int control) {
  if (MAKE_HISTORYLISTS()) SEARCHARGS->FILLCOMBOBOX(dialog, control);
}

unsigned GET_SELECTION(char* buf, unsigned max) {
  buf[0] = 0;
  Window* w = CURWP;
  if (!w || !w->marked) return 0;
  w->SETBLOCK();
  // A block of exactly max bytes still passes, so buf needs max + 1 bytes for the NUL.
  if (w->startp != w->endp || w->endo <= w->starto || w->endo - w->starto > max) return 0;
  const uint32_t n = w->endo - w->starto;
  std::memcpy(buf, w->startp->text + w->starto, n);
  buf[n] = 0;
  return n;
}

void INIT_SEARCH_COMBO(HWND dlg, int id, const char* text) {
  SendDlgItemMessage(dlg, id, CB_LIMITTEXT, NMAXSEARCH, 0);
  SetDlgItemText(dlg, id, text);
  SendDlgItemMessage(dlg, id, CB_SETEDITSEL, 0, MAKELONG(0, 32767));
}

void OFFER_PATTERN(HWND dlg) {
  FILL_SEARCH_COMBOBOX(dlg, IDC_PATTERN);
  char selection[NMAXSEARCH + 1];
  const char* text = selection;
  // A block that spans lines or exceeds NMAXSEARCH also gives 0 and falls back to the history.
  if (!GET_SELECTION(selection, NMAXSEARCH)) text = MAKE_HISTORYLISTS() ? SEARCHARGS->GETARG(0) : "";
  INIT_SEARCH_COMBO(dlg, IDC_PATTERN, text);
  SetFocus(GetDlgItem(dlg, IDC_PATTERN));
}

void GET_SEARCH_TEXT(HWND dlg, int id, char* dst) {
  // Larger than dst, so that the cut to NMAXSEARCH is made below, at a character start.
  char text[4 * NMAXSEARCH + 8];
  GetDlgItemText(dlg, id, text, sizeof text);
  // One line of at most NMAXSEARCH bytes, cut before a character that does not fit whole.
  size_t n = std::strcspn(text, "\r\n");
  if (n > NMAXSEARCH) {
    // text[n] is the first byte dropped: with a two-byte character at 254 and 255, n steps back to
    // 254 and the whole character goes.
    n = NMAXSEARCH;
    while (n > 0 && ISCONT(static_cast<unsigned char>(text[n]))) n--;
  }
  std::memcpy(dst, text, n);
  dst[n] = 0;
}

BOOL SRCHDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      HWNDDIALOG = dlg;
      CheckDlgButton(dlg, IDC_IGNORECASE, SEARCH.exact ? 0 : 1);
      CheckDlgButton(dlg, IDC_REGEXP, SEARCH.magic ? 1 : 0);
      OFFER_PATTERN(dlg);
      return FALSE;  // the focus is set
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
        case IDC_PREVIOUS:
          GET_SEARCH_TEXT(dlg, IDC_PATTERN, SEARCH.pattern);
          SEARCH.exact = IsDlgButtonChecked(dlg, IDC_IGNORECASE) ? 0 : 1;
          SEARCH.magic = IsDlgButtonChecked(dlg, IDC_REGEXP) ? 1 : 0;
          SEARCH.backward = LOWORD(wp) == IDC_PREVIOUS ? 1 : 0;
          // Previous also ends with IDOK, the one result FIND goes on to search for; the direction
          // travels in SEARCH.backward. Cancel leaves SEARCH untouched.
          EndDialog(dlg, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        case IDC_HELP: CONTEXT_HELP(400); return TRUE;
      }
      break;
  }
  return FALSE;
}
