// The Page Setup dialog: the header and footer texts and the four margins, shown and read in
// the user's unit (inches, or centimetres where the system's settings say metric).
#include "kel/core/init.h"
#include "kel/print/print.h"
#include "kel/screen/misc.h"
#include "kel/tools/help.h"

namespace {

// What a header or footer field of the settings file holds, its terminating NUL aside.
constexpr int NHEADERCHARS = 127;
// Margins are kept in 16 signed bits of twips.
constexpr int32_t NMAXMARGIN = 32767;

struct MARGINFIELD {
  int id;
  uint16_t ConfigInfo::*field;
};
const MARGINFIELD MARGINS[] = {
    {IDC_TOP, &ConfigInfo::prtop},
    {IDC_BOTTOM, &ConfigInfo::prbottom},
    {IDC_LEFT, &ConfigInfo::prleft},
    {IDC_RIGHT, &ConfigInfo::prright},
};

std::string TEXTOF(HWND dialog, int id) {
  char text[NHEADERCHARS + 1] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

void REFUSE(HWND dialog, int id, const char* text) {
  MessageBox(dialog, text, "Page Setup", MB_OK | MB_ICONEXCLAMATION);
  SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
  SetFocus(GetDlgItem(dialog, id));
}

// The printable page of the current printer in twips; false without a printer.
bool PAGE_TWIPS(int32_t& width, int32_t& length) {
  HDC dc = CREATEPRINTERDC(HMEMPS1);
  if (!dc) return false;
  int32_t px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
  bool ok = px > 0 && py > 0;
  if (ok) {
    width = static_cast<int32_t>(static_cast<int64_t>(GetDeviceCaps(dc, HORZRES)) * 1440 / px);
    length = static_cast<int32_t>(static_cast<int64_t>(GetDeviceCaps(dc, VERTRES)) * 1440 / py);
  }
  DeleteDC(dc);
  return ok;
}

// Reads and checks the margins; the dialog stays, with the field at fault focused, when one
// cannot be stored or they leave no room on the page.
bool READ_MARGINS(HWND dialog, int32_t out[4]) {
  for (int i = 0; i < 4; ++i) {
    std::string text = TEXTOF(dialog, MARGINS[i].id);
    out[i] = ASCIITOTWIPS(text.c_str());
    if (out[i] < 0 || out[i] > NMAXMARGIN) {
      REFUSE(dialog, MARGINS[i].id, "A margin must lie between 0 and the size of the page.");
      return false;
    }
  }
  int32_t width = 0, length = 0;
  if (PAGE_TWIPS(width, length)) {
    if (out[0] + out[1] >= length) {
      REFUSE(dialog, IDC_TOP, "The top and bottom margins leave no room on the page.");
      return false;
    }
    if (out[2] + out[3] >= width) {
      REFUSE(dialog, IDC_LEFT, "The left and right margins leave no room on the page.");
      return false;
    }
  }
  return true;
}

}  // namespace

BOOL PAGESETUPDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      I_DIVAMOUNT = GetProfileInt("intl", "iMeasure", 1) ? 1440 : 567;
      for (int id : {IDC_HEADER, IDC_FOOTER}) SendDlgItemMessage(dialog, id, EM_LIMITTEXT, NHEADERCHARS, 0);
      SetDlgItemText(dialog, IDC_HEADER, CONFIG.prheader.c_str());
      SetDlgItemText(dialog, IDC_FOOTER, CONFIG.prfooter.c_str());
      for (const MARGINFIELD& m : MARGINS)
        SetDlgItemText(dialog, m.id, TWIPSTOASCII(static_cast<int16_t>(CONFIG.*m.field)).c_str());
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          int32_t margins[4];
          if (!READ_MARGINS(dialog, margins)) return TRUE;
          CONFIG.prheader = TEXTOF(dialog, IDC_HEADER);
          CONFIG.prfooter = TEXTOF(dialog, IDC_FOOTER);
          for (int i = 0; i < 4; ++i) CONFIG.*MARGINS[i].field = static_cast<uint16_t>(margins[i]);
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDC_PRINTFONT:
          DIALOGBOXINSTANCE(IDD_PRINTERFONT, SELECTFONT, dialog, 0);
          return TRUE;
        case 642:
          CONTEXT_HELP(110);
          return TRUE;
      }
      break;
  }
  return FALSE;
}

void PAGE_SETUP() {
  if (!FindDialogResource(IDD_PAGESETUP)) REGISTER_PRINT_DIALOGS();
  HWND owner = CURWP && CURWP->hwnd ? CURWP->hwnd : HWNDFRAME;
  DIALOGBOXINSTANCE(IDD_PAGESETUP, PAGESETUPDLG, owner, 0);
}
