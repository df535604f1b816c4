// System information: metrics in cells, the system colours, version and mode, the bell.
#include "platform/wnd.h"

using namespace platform;

namespace {

// A classic light scheme.
std::vector<COLORREF>& colours() {
  auto& c = state().sys_colors;
  // The table lives in the shared state and is filled on first use: an empty vector means the
  // scheme has yet to be built, and later calls return the entries as they stand.
  if (c.empty()) {
    // An index without an assignment of its own below stays white.
    c.assign(COLOR_COUNT, RGB(255, 255, 255));
    c[COLOR_SCROLLBAR] = RGB(192, 192, 192);
    c[COLOR_BACKGROUND] = RGB(0, 128, 128);
    c[COLOR_ACTIVECAPTION] = RGB(0, 0, 128);
    c[COLOR_INACTIVECAPTION] = RGB(255, 255, 255);
    c[COLOR_MENU] = RGB(192, 192, 192);
    c[COLOR_WINDOW] = RGB(255, 255, 255);
    c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
    c[COLOR_MENUTEXT] = RGB(0, 0, 0);
    c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    c[COLOR_CAPTIONTEXT] = RGB(255, 255, 255);
    c[COLOR_ACTIVEBORDER] = RGB(192, 192, 192);
    c[COLOR_INACTIVEBORDER] = RGB(192, 192, 192);
    c[COLOR_APPWORKSPACE] = RGB(128, 128, 128);
    c[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
    c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    c[COLOR_BTNFACE] = RGB(192, 192, 192);
    c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    c[COLOR_BTNTEXT] = RGB(0, 0, 0);
    c[COLOR_INACTIVECAPTIONTEXT] = RGB(0, 0, 0);
    c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
  }
  return c;
}

}  // namespace

COLORREF GetSysColor(int index) {
  auto& c = colours();
  // An index outside 0 to COLOR_COUNT - 1 gives 0, which is also black, so a caller cannot tell a
  // bad index from a black entry.
  return index >= 0 && index < COLOR_COUNT ? c[static_cast<size_t>(index)] : 0;
}

int GetSystemMetrics(int index) {
  // Without a backend the metrics assume 80 columns by 25 rows.
  int w = has_backend() ? backend().width() : 80, h = has_backend() ? backend().height() : 25;
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return w;
    case SM_CYSCREEN: return h;
    // One row less than the screen, as much as a caption takes: 25 rows give 24. The width loses
    // nothing.
    case SM_CYFULLSCREEN: return h - 1;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 1;
    case SM_CYCAPTION: return 1;
    case SM_CXBORDER: case SM_CYBORDER: return 0;  // borders are drawn in the frame cells
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: case SM_CXFRAME: case SM_CYFRAME: return 1;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 1;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 1;
    case SM_CYMENU: return 1;
    case SM_MOUSEPRESENT: return 1;
    case SM_CXSIZE: return 3;
    case SM_CYSIZE: return 1;
    case SM_CXMIN: case SM_CXMINTRACK: return 8;
    case SM_CYMIN: case SM_CYMINTRACK: return 3;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 1;
  }
  // An index not listed gives 0, the same answer as for the borders.
  return 0;
}

// MAKELONG puts 4 in the low word and 8 in the high one: 0x00080004.
LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(4, 8)); }
DWORD GetVersion() { return 0x0A03; }  // 3.10: major in the low byte
DWORD GetWinFlags() { return WF_PMODE | WF_CPU386 | WF_ENHANCED; }

void MessageBeep(UINT) {
  if (has_backend()) backend().beep();
}
