// The printer font: the printer's typefaces and their sizes, the Printer Font dialog, and the
// height in printer pixels of the chosen size.
#include <cstring>
#include <strings.h>

#include "kel/core/init.h"
#include "kel/print/print.h"
#include "kel/tools/help.h"
#include "kel/tools/message.h"

// Reads the printer's typefaces and sizes and lets a dialog store one of each in CONFIG. GETFONTS
// fills FONTLIST with face names. GETSIZES then fills SIZELIST for one face, named by its index in
// FONTLIST, so the dialog's face list must keep the order in which faces were added. Both lists
// are shared state, rebuilt through EnumFonts callbacks on a short-lived printer context made from
// HMEMPS1.
std::vector<std::string> FONTLIST;
std::vector<int16_t> SIZELIST;
// Printer pixels per vertical inch, set by GETFONTS and GET_LFHEIGHT but not by GETSIZES. One of
// them must have found a printer before sizes are listed, or ENUMSIZES stops at once and the list
// stays empty.
int32_t YLOGICALINCH = 0;

namespace {

// The dialog's working choice. It is reloaded from CONFIG on opening and written back only when OK
// finds both a face and a size.
std::string CURRENTFONTNAME;
int16_t CURRENTPOINTS = 0;
std::string SZLASTFACENAME;  // the scalable face whose standard sizes were added last

constexpr int16_t STANDARDSIZES[] = {6, 8, 10, 12, 14, 16, 18, 24, 32};

int ENUMNAMES(const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM) {
  // Returning 0 ends the enumeration, so faces beyond NFONTLIST are left out.
  if (FONTLIST.size() >= NFONTLIST) return 0;
  if (!CHECKFORFONT(lf->lfFaceName)) FONTLIST.push_back(lf->lfFaceName);
  return 1;
}

int ENUMSIZES(const LOGFONT* lf, const TEXTMETRIC* tm, int type, LPARAM data) {
  const std::string& face = *reinterpret_cast<const std::string*>(data);
  if (face != lf->lfFaceName) return 1;
  if (SIZELIST.size() >= NSIZELIST) return 0;
  if (YLOGICALINCH <= 0) return 0;
  // The character height without internal leading, in points and rounded down: a height of 56 with
  // leading 6 at 300 pixels per inch gives 50 * 72 / 300 = 12.
  auto points = static_cast<int16_t>(static_cast<int32_t>(tm->tmHeight - tm->tmInternalLeading) * 72 / YLOGICALINCH);
  // Only the entry added last is compared, so equal sizes are merged when they arrive one after
  // the other.
  if (!SIZELIST.empty() && SIZELIST.back() == points) return 1;
  if ((type & RASTER_FONTTYPE) && !(type & TRUETYPE_FONTTYPE)) {
    SIZELIST.push_back(points);
  } else if (SZLASTFACENAME != face) {
    // Any size prints: the usual ones are offered, once for the face.
    SZLASTFACENAME = face;
    for (int16_t s : STANDARDSIZES)
      if (SIZELIST.size() < NSIZELIST) SIZELIST.push_back(s);
  }
  return 1;
}

// Fills the size list for the face selected (none: empty) and selects select.
void LIST_SIZES(HWND dialog, int face, int select) {
  // Refills SIZELIST, replacing whatever an earlier call left there. A select of -1 leaves no size
  // selected.
  GETSIZES(face);
  HWND list = GetDlgItem(dialog, IDC_SIZES);
  SendMessage(list, WM_SETREDRAW, FALSE, 0);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  for (int16_t s : SIZELIST) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(s).c_str()));
  SendMessage(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(select), 0);
}

std::string SELECTED_TEXT(HWND dialog, int id) {
  int i = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0));
  if (i < 0) return {};
  int n = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
  // One byte more than the text for the terminator; a failed length query counts as zero length.
  std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
  SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

void WARN(HWND dialog, const char* text) { MessageBox(dialog, text, "Select Font", MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

int CHECKFORFONT(const std::string& name) {
  for (const std::string& f : FONTLIST)
    if (f == name) return 1;
  return 0;
}

void GETFONTS() {
  FONTLIST.clear();
  SIZELIST.clear();
  HDC dc = CREATEPRINTERDC(HMEMPS1);
  if (!dc) return;
  YLOGICALINCH = GetDeviceCaps(dc, LOGPIXELSY);
  EnumFonts(dc, nullptr, ENUMNAMES, 0);
  DeleteDC(dc);
}

void GETSIZES(int index) {
  // Forgetting the face lets ENUMSIZES offer the standard sizes again when the same face is listed
  // twice in a row.
  SZLASTFACENAME.clear();
  SIZELIST.clear();
  if (index < 0 || index >= static_cast<int>(FONTLIST.size())) return;
  HDC dc = CREATEPRINTERDC(HMEMPS1);
  if (!dc) return;
  // The callback gets this string's address, and it stays valid because EnumFonts returns only
  // after its last callback.
  std::string face = FONTLIST[static_cast<size_t>(index)];
  EnumFonts(dc, face.c_str(), ENUMSIZES, reinterpret_cast<LPARAM>(&face));
  DeleteDC(dc);
}

int32_t GET_LFHEIGHT(int points) {
  if (points == 0) return 0;
  HDC dc = CREATEPRINTERDC(HMEMPS1);
  if (!dc) return 0;
  YLOGICALINCH = GetDeviceCaps(dc, LOGPIXELSY);
  DeleteDC(dc);
  // 12 points at 300 pixels per inch give 12 * 300 / 72 = 50 pixels. The product is taken in 64
  // bits so that it cannot overflow.
  return static_cast<int32_t>(static_cast<int64_t>(points) * YLOGICALINCH / 72);
}

BOOL SELECTFONT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      CURRENTPOINTS = static_cast<int16_t>(CONFIG.prpoints);
      CURRENTFONTNAME = CONFIG.prfontname;
      GETFONTS();
      HWND faces = GetDlgItem(dialog, IDC_FACES);
      int chosen = -1;
      for (size_t i = 0; i < FONTLIST.size(); ++i) {
        SendMessage(faces, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FONTLIST[i].c_str()));
        if (chosen < 0 && FONTLIST[i] == CURRENTFONTNAME) chosen = static_cast<int>(i);
      }
      // Only when no face matches exactly is the configured name tried again without regard to
      // case.
      for (size_t i = 0; chosen < 0 && !CURRENTFONTNAME.empty() && i < FONTLIST.size(); ++i)
        if (strcasecmp(FONTLIST[i].c_str(), CURRENTFONTNAME.c_str()) == 0) chosen = static_cast<int>(i);
      SendMessage(faces, LB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
      // The sizes are needed here to find the configured one's index; LIST_SIZES builds the same
      // list again for display. Without a match size stays -1, and OK asks for a size.
      GETSIZES(chosen);
      int size = -1;
      for (size_t i = 0; i < SIZELIST.size(); ++i)
        if (SIZELIST[i] == CURRENTPOINTS) size = static_cast<int>(i);
      LIST_SIZES(dialog, chosen, size);
      SetFocus(faces);
      // FALSE keeps the focus set here from being replaced by the dialog's default.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_FACES:
          if (HIWORD(lParam) == LBN_SELCHANGE) {
            int face = static_cast<int>(SendDlgItemMessage(dialog, IDC_FACES, LB_GETCURSEL, 0, 0));
            if (face >= 0) {
              HCURSOR old = SetCursor(HHOURGLASS);
              // A size index of the old face means nothing for the new one, so the first size is
              // selected.
              LIST_SIZES(dialog, face, 0);
              SetCursor(old);
            }
          }
          return TRUE;
        case IDOK: {
          std::string face = SELECTED_TEXT(dialog, IDC_FACES);
          if (face.empty()) {
            WARN(dialog, "No font selected");
            return TRUE;
          }
          CURRENTFONTNAME = face;
          std::string size = SELECTED_TEXT(dialog, IDC_SIZES);
          if (size.empty()) {
            WARN(dialog, "No size selected");
            return TRUE;
          }
          CURRENTPOINTS = static_cast<int16_t>(ATOL(size.c_str()));
          // CONFIG changes only after both checks have passed; a refused OK or a Cancel leaves it
          // alone.
          CONFIG.prpoints = static_cast<uint16_t>(CURRENTPOINTS);
          CONFIG.prfontname = CURRENTFONTNAME;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 2);
          return TRUE;
        case 642:
          CONTEXT_HELP(110);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
