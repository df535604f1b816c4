// Start-up in its order of steps, the main message loop, and the last clean-up.
#include "kel/core/startup.h"
#include "kel/files/autosave.h"
#include "kel/files/autosave_recover.h"

#include "kel/commands/bind.h"
#include "kel/core/cmdline.h"
#include "kel/core/handoff.h"
#include "kel/core/init.h"
#include "kel/files/file_open.h"
#include "kel/files/session.h"
#include "kel/print/print.h"
#include "kel/resources/resources.h"
#include "kel/screen/client.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"

// Brings the program up, runs it and clears up after it. WINMAIN goes step by step and gives 0 as
// soon as a check or a main window fails: the frame comes before the timer and the client, which
// need its handle, and the files named are opened only once the client exists. MESSAGELOOP then
// offers each message to the modeless dialog, the accelerators and the window procedure in turn,
// until the quit message or the script's end.
HWND HDLGMODELESS = 0;
std::function<bool()> SCRIPT_DONE;

namespace {

// 0x8000 stands for no stored place and becomes 0; other values are signed coordinates kept in
// unsigned fields, so 0xFFF6 gives -10.
int16_t FRAMEPLACE(uint16_t v) { return v == 0x8000 ? static_cast<int16_t>(0) : static_cast<int16_t>(v); }

bool WINDOWSMODE_OK() {
  // The low byte is the major version and the high byte the minor: 3.10 arrives as 0x0A03, passes
  // the test below and leaves F30 false.
  WWINVER = LOWORD(GetVersion());
  bool mode = (GetWinFlags() & (WF_STANDARD | WF_ENHANCED)) != 0;
  if (!mode || LOBYTE(WWINVER) < 3) {
    MessageBox(GetActiveWindow(),
               "This application requires Windows 3.0 or later running in Standard or 386 Enhanced Mode.",
               SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  F30 = LOBYTE(WWINVER) == 3 && HIBYTE(WWINVER) == 0;
  LONG units = GetDialogBaseUnits();
  NDIALOGBASEWIDTH = static_cast<int16_t>(LOWORD(static_cast<uint32_t>(units)));
  NDIALOGBASEHEIGHT = static_cast<int16_t>(HIWORD(static_cast<uint32_t>(units)));
  return true;
}

bool CREATE_FRAME(int show) {
  // With CW_USEDEFAULT for x or cx Windows ignores y or cy, so those two need no default of their
  // own.
  int x = CONFIG.framex == 0x8000 ? CW_USEDEFAULT : FRAMEPLACE(CONFIG.framex);
  int cx = CONFIG.framecx == 0x8000 ? CW_USEDEFAULT : FRAMEPLACE(CONFIG.framecx);
  HWNDFRAME = CreateWindow(SZFRAMECLASS, SZAPPNAME, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x,
                           FRAMEPLACE(CONFIG.framey), cx, FRAMEPLACE(CONFIG.framecy), 0, 0, HINST, nullptr);
  if (!HWNDFRAME) return false;
  if (show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE) FSTARTEDASICON = 1;
  if (show == SW_SHOWNORMAL && CONFIG.framezoomed) show = SW_SHOWMAXIMIZED;
  ShowWindow(HWNDFRAME, show);
  UpdateWindow(HWNDFRAME);
  HHOURGLASS = LoadCursor(0, IDC_WAIT);
  return true;
}

void FONTS() {
  SETDOCUMENTFONT();
  HSTATUSFONT = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
  GETFONTMETRICS();
  NSTATUSCOLS = static_cast<int16_t>(CXFRAME / std::max(NSTATUSCHARWIDTH, 1));
}

bool CREATE_CLIENT() {
  CLIENTCREATESTRUCT ccs;
  ccs.hWindowMenu = 0;
  ccs.idFirstChild = IDM_FIRSTCHILD;
  HWNDCLIENT = CreateWindow("MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE, 0,
                            0, CXFRAME, CYFRAME - CYSTATUS, HWNDFRAME, static_cast<HMENU>(1), HINST, &ccs);
  return HWNDCLIENT != 0;
}

}  // namespace

int WINMAIN(HINSTANCE instance, const std::vector<std::string>& args, int show) {
  if (!WINDOWSMODE_OK()) return 0;
  if (!INITAPPLICATION(instance) || !INITINSTANCE(instance)) return 0;
  RESTOREDEFAULTS();
  if (!CONFIG.startdir.empty()) change_directory(CONFIG.startdir);
  if (!CREATE_FRAME(show)) return 0;
  FONTS();
  if (!CONFIG.keyfile.empty()) LOADKEYMAP(CONFIG.keyfile.c_str(), 0);
  SETMENUACCEL();
  // Without a callback the timer arrives every ten seconds as WM_TIMER at the frame, through the
  // message loop.
  WTIMERID = SetTimer(HWNDFRAME, 1, 10000, nullptr);
  GETCOLORS();
  HMEMPS1 = SETUPDEFPRINTER();
  EnableMenuItem(HEDITMENU, IDM_PRINT, MF_BYCOMMAND | (HMEMPS1 ? MF_ENABLED : MF_GRAYED));
  if (!CREATE_CLIENT()) {
    DestroyWindow(HWNDFRAME);
    return 0;
  }
  SUBCLASS_CLIENT();
  HANDOFF_WATCH();
  OFFER_AUTOSAVES();
  if (!args.empty() || FBOOTSTDIN) {
    // OPEN_NAME offers to create a missing file only while this is set, so it is cleared again
    // after BOOT.
    FBOOTCREATE = 1;
    BOOT(args);
    FBOOTCREATE = 0;
  } else if (CONFIG.restoresession) {
    RESTORE_ALL_FILES();
  }
  // BOOT makes its own untitled buffer unless memory ran out, so this mainly serves a start with
  // neither names nor a session.
  if (Window::nCount == 0) {
    NEW_FILE();
    VIRGIN = 1;
  }
  return MESSAGELOOP();
}

// F10 with nothing bound to it goes to the window system, which opens the menu bar.
static bool F10_OPENS_MENU(const MSG& msg) {
  constexpr unsigned KEYF10 = 2309;
  return msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 && msg.mods == 0 && !KEY_HANDLER(KEYF10);
}

int MESSAGELOOP() {
  MSG msg;
  for (;;) {
    // The peek leaves the message queued for GetMessage, and the script is asked only when the
    // queue is empty.
    if (SCRIPT_DONE && !PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && SCRIPT_DONE()) return ENDED_BY_SCRIPT;
    try {
      if (!GetMessage(&msg, 0, 0, 0)) break;
    } catch (const platform::InputEnded&) {
      // The main loop waits for input the script no longer has: the run is over. A modal
      // loop that waits is another matter, and its exception goes on.
      if (SCRIPT_DONE && SCRIPT_DONE()) return ENDED_BY_SCRIPT;
      throw;
    }
    if (HDLGMODELESS && IsDialogMessage(HDLGMODELESS, &msg)) continue;
    // Accelerators come before TranslateMessage, so a key taken as a command yields no WM_CHAR.
    if (HACCELUSE && !F10_OPENS_MENU(msg) && TranslateAccelerator(HWNDFRAME, HACCELUSE, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void TIDY() {
  for (Window* w = Window::wheadp; w; w = w->wnextp) DELETE_AUTOSAVE(w->bp);
  // A menu still attached to a live frame is destroyed along with that window, so it must not be
  // destroyed here too.
  HMENU current = HWNDFRAME && IsWindow(HWNDFRAME) ? GetMenu(HWNDFRAME) : 0;
  for (HMENU* m : {&HNOFILEMENU1, &HNOFILEMENU2, &HEDITMENU1, &HEDITMENU2}) {
    if (*m && *m != current) DestroyMenu(*m);
    *m = 0;
  }
}
