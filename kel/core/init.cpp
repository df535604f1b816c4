// Instance set-up: the window classes, the editor's home, the history lists, the About box.
#include "kel/core/init.h"

#include "kel/options/status.h"
#include "kel/resources/resources.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/search/history.h"

// Registers the resources and three window classes, then prepares the instance: its handle, home
// directory, message queue, history lists and saved caret blink time. Both set-up functions return
// 0 at the first checked step that fails. The globals defined here are shared: the hand-off code
// takes its socket's directory from SZPREFIX and tests HWNDFRAME before it opens names. The About
// box fills its fields once, on WM_INITDIALOG.
HINSTANCE HINST = 0;
std::string SZPREFIX;
WORD WWINVER = 0;
uint16_t F30 = 0;
int16_t NDIALOGBASEWIDTH = 4, NDIALOGBASEHEIGHT = 8;
HWND HWNDFRAME = 0, HWNDCLIENT = 0;
uint16_t FSTARTEDASICON = 0;
HCURSOR HHOURGLASS = 0;
int16_t NSTATUSCOLS = 0;
UINT WTIMERID = 0;
HGLOBAL HMEMPS1 = 0;

int INITAPPLICATION(HINSTANCE instance) {
  REGISTER_MENUS();
  REGISTER_ACCELERATORS();
  REGISTER_DIALOGS();

  WNDCLASS wc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, 7);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpfnWndProc = FRAMEWNDPROC;
  wc.hbrBackground = COLOR_APPWORKSPACE + 1;
  wc.lpszClassName = SZFRAMECLASS;
  if (!RegisterClass(&wc)) return 0;

  // One structure serves all three classes, so a field not set again keeps its earlier value: here
  // the instance and the icon.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DOCUMENTWNDPROC;
  wc.cbWndExtra = sizeof(void*);  // the view
  wc.hCursor = LoadCursor(0, IDC_IBEAM);
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = SZDOCUMENTCLASS;
  if (!RegisterClass(&wc)) return 0;

  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = STATUSWNDPROC;
  wc.cbWndExtra = 0;
  wc.hIcon = 0;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = SZSTATUSCLASS;
  return RegisterClass(&wc) != 0;
}

void GET_PREFIX() { SZPREFIX = home_directory(); }

std::string SHIPPEDFILE(const std::string& name) {
  std::string dir = module_path();
  dir.erase(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
  std::string beside = dir + "/" + name, shared = dir + "/../share/kel/" + name;
  // For a program at /usr/bin/kel and the name a.txt, /usr/bin/a.txt wins when present, then
  // /usr/bin/../share/kel/a.txt; when neither exists, the path beside the program is returned.
  return !is_file(beside) && is_file(shared) ? shared : beside;
}

int INITINSTANCE(HINSTANCE instance) {
  HINST = instance;
  GET_PREFIX();
  // A smaller queue is tried only when the larger one is refused; refusal of 16 too ends the
  // set-up.
  if (!SetMessageQueue(64) && !SetMessageQueue(32) && !SetMessageQueue(16)) return 0;
  if (!MAKE_HISTORYLISTS()) return 0;
  WOLDCARETBLINKTIME = GetCaretBlinkTime();
  return 1;
}

// A negative figure makes the About box leave its resources line blank.
int GETSYSTEMRESOURCES() { return -1; }

BOOL ABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetDlgItemText(dialog, 802, SZVERSION);
      SetDlgItemText(dialog, 801, SZBUILDDATE);
      SetDlgItemText(dialog, 790, (GetWinFlags() & WF_ENHANCED) ? "386 Enhanced Mode" : "Standard Mode");
      // The system's own figure, whole (a 32-bit one stops at 4 GB), or no line.
      uint64_t avail = available_memory();
      // The shift by 10 turns bytes into K: 8589934592 shows as 8388608K.
      SetDlgItemText(dialog, 791, avail ? format("Free memory: %luK", static_cast<unsigned long>(avail >> 10)).c_str() : "");
      int resources = GETSYSTEMRESOURCES();
      SetDlgItemText(dialog, 792, resources < 0 ? "" : format("Free system resources: %d%c", resources, '%').c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
