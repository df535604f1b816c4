// The Print command: the printer and its font made ready, the job started with its cancel
// window, the lines printed, and everything given back however the job ends.
#include <cstdio>

#include "kel/core/error.h"
#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/options/status.h"
#include "kel/print/print.h"
#include "kel/screen/frame.h"

HWND HABORTDLGWND = 0;

namespace {

void WARN(HWND owner, const char* text) { MessageBox(owner, text, SZAPPNAME, MB_OK | MB_ICONEXCLAMATION); }

// The editor's windows, disabled while the job runs so that nothing changes the buffer: the
// modeless dialog of the moment too, whose buttons a click could press.
void ENABLE_EDITOR(BOOL on) {
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->hwnd && IsWindow(w->hwnd)) EnableWindow(w->hwnd, on);
  for (HWND h : {HWNDFRAME, HWNDCLIENT, HWNDSTATUS, HDLGMODELESS})
    if (h && IsWindow(h)) EnableWindow(h, on);
}

// The lines to print: the buffer's, or those the block touches (its end line only when the
// block reaches into it). False when there are none.
bool LINES_OF(Window* view, LINE*& first, LINE*& last) {
  if (!view->marked) {
    first = view->bp->firstp;
    last = nullptr;
    return first != nullptr;
  }
  view->SETBLOCK();
  first = view->startp;
  last = view->endp;
  if (view->endo == 0) {
    if (first == last) return false;
    last = last->prevp;
  }
  return first != nullptr;
}

}  // namespace

BOOL ABORTPROCEDURE(HDC, int) {
  MSG msg;
  while (!FABORT && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (HABORTDLGWND && IsDialogMessage(HABORTDLGWND, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !FABORT;
}

BOOL ABORTDLG(HWND dialog, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT r;
      GetWindowRect(dialog, &r);
      int w = r.right - r.left, h = r.bottom - r.top;
      MoveWindow(dialog, (CXFRAME - w) / 2, (CYFRAME - h) / 2, w, h, FALSE);
      const bool block = CURWP && CURWP->marked;
      SetDlgItemText(dialog, IDC_ABORTTEXT,
                     format("Sending %s to print spooler.", block ? "selected text" : "file").c_str());
      SetFocus(GetDlgItem(dialog, IDCANCEL));
      return FALSE;
    }
    case WM_COMMAND:
      FABORT = 1;
      return TRUE;
  }
  return FALSE;
}

void PRINT() {
  Window* view = CURWP;
  if (!view || !view->hwnd) return;
  HCURSOR old = SetCursor(HHOURGLASS);
  HPR = CREATEPRINTERDC(HMEMPS1);
  if (!HPR) {
    SetCursor(old);
    WARN(GetFocus(), "Unable to create device context.");
    return;
  }
  HPRINTFONT = 0;
  HGDIOBJ oldfont = 0;
  if (!CONFIG.prfontname.empty()) {
    LOGFONT lf;
    lf.lfHeight = GET_LFHEIGHT(CONFIG.prpoints);
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", CONFIG.prfontname.c_str());
    HPRINTFONT = CreateFontIndirect(&lf);
    if (HPRINTFONT) oldfont = SelectObject(HPR, HPRINTFONT);
  }
  SetAbortProc(HPR, ABORTPROCEDURE);
  const std::string& name = view->bp->fname;
  int started = Escape(HPR, STARTDOC, static_cast<int>(name.size()), name.c_str(), nullptr);
  if (started < 0) {
    SetCursor(old);
    // The user who declined to replace the output file has been asked already.
    if (started != SP_USERABORT) WARN(view->hwnd, "Unable to start print job");
  } else {
    FABORT = 0;
    if (!FindDialogResource(SZABORTDLG)) REGISTER_PRINT_DIALOGS();
    HABORTDLGWND = CreateDialog(HINST, SZABORTDLG, view->hwnd, ABORTDLG);
    if (!HABORTDLGWND) {
      SetCursor(old);
      NOMEM();
      SetFocus(view->hwnd);
    } else {
      ShowWindow(HABORTDLGWND, SW_SHOWNORMAL);
      ENABLE_EDITOR(FALSE);
      SetCursor(old);
      MEASURE_PAGE();
      LINE *first = nullptr, *last = nullptr;
      if (!LINES_OF(view, first, last)) first = last = nullptr;  // a page with only its header and footer
      if (PRINT_LINES(first, last, view->bp->tabsize)) JOB.IOSTATUS = Escape(HPR, ENDDOC, 0, nullptr, nullptr);
      ENABLE_EDITOR(TRUE);
      DestroyWindow(HABORTDLGWND);
      HABORTDLGWND = 0;
      // A job the user cancelled is simply gone; one the printer failed is reported.
      if (JOB.IOSTATUS < 0 && !FABORT && JOB.IOSTATUS != SP_APPABORT && JOB.IOSTATUS != SP_USERABORT)
        WARN(view->hwnd, "The printer reported an error; the print job was not finished.");
      if (IsWindow(view->hwnd)) SetFocus(view->hwnd);
    }
  }
  if (HPRINTFONT) {
    SelectObject(HPR, oldfont);
    DeleteObject(HPRINTFONT);
    HPRINTFONT = 0;
  }
  DeleteDC(HPR);  // a job not ended is abandoned with its context
  HPR = 0;
}
