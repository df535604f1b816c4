// The compare: the two views opened and placed, the steps from difference to match and back,
// each shown as the highlighted lines of both views.
#include "kel/core/line_numbers.h"
#include "kel/tools/compare.h"

#include <cstring>

#include "kel/core/init.h"
#include "kel/core/startup.h"
#include "kel/core/window.h"
#include "kel/editing/undo.h"
#include "kel/files/file.h"
#include "kel/files/file_open.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/misc.h"
#include "kel/screen/move.h"

// Steps through two line lists together and alternates between the first place where they differ
// and the next place where they agree, marking each in both views. COMPARE sets up the views and
// the starting line numbers; after that COMPAREFROMHERE and RESYNC take turns, each starting from
// LINENUM1 and LINENUM2 and leaving them at the place it found. A step that finds nothing leaves
// those numbers alone and returns 0. Clearing the window handles is what switches the compare off,
// since both steps test them first.
std::string FILE1, FILE2;
uint16_t LINE1 = 1, LINE2 = 1;
uint16_t ORIENTATION = IDC_HORIZONTAL;
HWND HWNDFILE1 = 0, HWNDFILE2 = 0;
Window *WP1 = nullptr, *WP2 = nullptr;
LINE *DOTP1 = nullptr, *DOTP2 = nullptr;
LINE *MARKP1 = nullptr, *MARKP2 = nullptr;
uint32_t MARKO1 = 0, MARKO2 = 0;
uint32_t LINENUM1 = 0, LINENUM2 = 0;
std::string SZCOMPAREMSG;
uint16_t FCOMPARING = 0;

namespace {

// Line n of the view's buffer, or null past its end.
LINE* LINE_AT(const Window* w, uint32_t n) {
  // n is 0-based. The walk starts at the head of the buffer on each call, so no step relies on a
  // line pointer kept from an earlier one.
  LINE* lp = w->bp->firstp;
  while (lp && n--) lp = lp->nextp;
  return lp;
}

// A view can be closed while its handle is still held here, so the handles are tested with
// IsWindow too. WP1 and WP2 are followed only after this holds.
bool WINDOWS_THERE() { return HWNDFILE1 && HWNDFILE2 && IsWindow(HWNDFILE1) && IsWindow(HWNDFILE2); }

// The mark of a whole differing line: the start of the next line, or the end of the last.
void WHOLE_LINE(LINE* lp, LINE** markp, uint32_t* marko) {
  *markp = lp && lp->nextp ? lp->nextp : lp;
  *marko = lp && !lp->nextp ? lp->used : 0;
}

void SHOW(Window* w, LINE* dotp, LINE* markp, uint32_t marko) {
  // Comes first because RENUMBER below takes no window and so needs the right one to be current.
  SETCURRENTWINDOW(w);
  if (dotp) {
    w->dotp = dotp;
    w->doto = 0;
    w->markp = markp;
    w->marko = marko;
    w->marked = 1;
  } else {
    // The file has ended: the cursor at its end, nothing highlighted.
    LINE* last = w->bp->firstp;
    while (last->nextp) last = last->nextp;
    // Cursor and mark coincide, so no text lies between them.
    w->dotp = w->markp = last;
    w->doto = w->marko = last->used;
    w->marked = 0;
  }
  if (w->flags & WFRENUMBER) RENUMBER();
  w->SETBLOCK();
  w->TOCENTER();
  if (w->hwnd) {
    InvalidateRect(w->hwnd, nullptr, FALSE);
    w->PAINT();
  }
}

// Numbers are held 0-based and shown 1-based: 4 and 6 give "5 (7)", while 4 and 4 give just "5".
std::string AT(const char* what) {
  if (LINENUM1 == LINENUM2) return format("%s %lu", what, static_cast<unsigned long>(LINENUM1) + 1);
  return format("%s %lu (%lu)", what, static_cast<unsigned long>(LINENUM1) + 1, static_cast<unsigned long>(LINENUM2) + 1);
}

// Opens or brings forward the file at the 0-based line; the second range of one file gets a
// view of its own.
Window* OPEN_VIEW(const std::string& path, uint16_t line, const Window* other) {
  if (other && other->bp->fname == path) {
    Window* second = nullptr;
    // A view already open on the same buffer is reused, so repeated compares of one file do not
    // pile up windows.
    for (Window* w = Window::wheadp; w; w = w->wnextp)
      if (w != other && w->bp == other->bp && w->hwnd) second = w;
    if (second) {
      BRING_FORWARD(second->hwnd);
      SETCURRENTWINDOW(second);
    } else {
      SETCURRENTWINDOW(const_cast<Window*>(other));
      if (!NEW_WINDOW()) return nullptr;
    }
    // Saved before GOTOLINE moves the cursor, while the old place is still there to record.
    SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
    // The start line must be at least 1, or the subtraction would wrap; START_LINE in the dialog
    // sees to that.
    GOTOLINE(line - 1u);
    CURWP->doto = 0;
    return CURWP;
  }
  if (!XOPEN_FILE(path.c_str(), line - 1u)) return nullptr;
  return CURWP;
}

}  // namespace

int EQUAL(const LINE* l1, const LINE* l2) {
  // Two ended files count as equal, one ended file against a line does not.
  if (!l1 || !l2) return !l1 && !l2;
  // The lengths are compared first, so memcmp never reads past the shorter line. Case and blanks
  // count.
  return l1->used == l2->used && std::memcmp(l1->text, l2->text, l1->used) == 0;
}

void SPLITSCREEN() {
  RECT r{};
  GetClientRect(HWNDCLIENT, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (ORIENTATION == IDC_VERTICAL) {
    // The second view takes what the halving leaves: a width of 801 gives 400 and 401, with no gap
    // at the edge.
    MoveWindow(HWNDFILE1, 0, 0, w / 2, h, TRUE);
    MoveWindow(HWNDFILE2, w / 2, 0, w - w / 2, h, TRUE);
  } else {
    MoveWindow(HWNDFILE1, 0, 0, w, h / 2, TRUE);
    MoveWindow(HWNDFILE2, 0, h / 2, w, h - h / 2, TRUE);
  }
  BringWindowToTop(HWNDFILE2);
  BringWindowToTop(HWNDFILE1);
}

void DISPLAY_DIFF() {
  // SHOW changes the current window, so the user's own is remembered here and put back below.
  Window* was = CURWP;
  SHOW(WP1, DOTP1, MARKP1, MARKO1);
  SHOW(WP2, DOTP2, MARKP2, MARKO2);
  UPDATEVSCROLLBAR();
  SETCURRENTWINDOW(was);
  if (HWNDSTATUS) InvalidateRect(HWNDSTATUS, nullptr, FALSE);
}

int COMPAREFROMHERE() {
  if (!WINDOWS_THERE()) return 0;
  LINE* l1 = LINE_AT(WP1, LINENUM1);
  LINE* l2 = LINE_AT(WP2, LINENUM2);
  uint32_t n1 = LINENUM1, n2 = LINENUM2;
  while (l1 && l2 && EQUAL(l1, l2)) {
    l1 = l1->nextp;
    l2 = l2->nextp;
    ++n1;
    ++n2;
  }
  // Both files ended together, so there is no difference and the old position stays. If only one
  // has ended, its null line against the other's next line is itself the difference.
  if (!l1 && !l2) return 0;
  DOTP1 = l1;
  DOTP2 = l2;
  LINENUM1 = n1;
  LINENUM2 = n2;
  WHOLE_LINE(l1, &MARKP1, &MARKO1);
  WHOLE_LINE(l2, &MARKP2, &MARKO2);
  DISPLAY_DIFF();
  // AT reads LINENUM1 and LINENUM2, so the message is built after they are set.
  SZCOMPAREMSG = AT("Files differ at line");
  return 1;
}

LINE* MATCHINWINDOW(LINE* l1, LINE* l2, int count, uint32_t* k) {
  if (!l1) return nullptr;
  LINE* b = l2;
  for (int i = 0; i < count && b; ++i, b = b->nextp) {
    LINE *a2 = l1->nextp, *b2 = b->nextp;
    // One equal line is not enough, as a blank line or a lone brace would match almost anywhere;
    // the line after it must agree too.
    if (!EQUAL(l1, b) || !a2 || !b2 || !EQUAL(a2, b2)) continue;
    if (a2->nextp && b2->nextp) {
      // The mark goes to the start of the third line, so the two matching lines are highlighted
      // whole.
      MARKP1 = a2->nextp;
      MARKP2 = b2->nextp;
      MARKO1 = MARKO2 = 0;
    } else if (!a2->nextp && !b2->nextp) {
      MARKP1 = a2;
      MARKP2 = b2;
      // The two last lines are equal, so one length serves both marks.
      MARKO1 = MARKO2 = a2->used;
    } else {
      continue;
    }
    *k = static_cast<uint32_t>(i);
    return b;
  }
  return nullptr;
}

int RESYNC() {
  if (!WINDOWS_THERE()) return 0;
  LINE* a = LINE_AT(WP1, LINENUM1);
  LINE* l2 = LINE_AT(WP2, LINENUM2);
  // The smallest advance in file 1 wins: a match 0 lines on in file 1 and 40 in file 2 is taken
  // before one at 1 and 1. Both files are searched 50 lines deep at most.
  for (uint32_t i = 0; i < 50 && a; ++i, a = a->nextp) {
    uint32_t k = 0;
    if (LINE* b = MATCHINWINDOW(a, l2, 50, &k)) {
      DOTP1 = a;
      DOTP2 = b;
      // From 10 and 10, a match at i = 2 and k = 5 moves the position to 12 and 15.
      LINENUM1 += i;
      LINENUM2 += k;
      DISPLAY_DIFF();
      SZCOMPAREMSG = AT("Match found at line");
      return 1;
    }
  }
  return 0;
}

void END_COMPARE() {
  for (HWND h : {HWNDFILE1, HWNDFILE2})
    if (h && IsWindow(h))
      if (Window* w = VIEW_OF(h)) {
        w->marked = 0;
        w->flags |= WFHARD;
        InvalidateRect(h, nullptr, FALSE);
      }
  // HDLGMODELESS is shared with other modeless windows; FCOMPARING tells that it holds the
  // compare's own.
  HWND dlg = FCOMPARING ? HDLGMODELESS : HWND{};
  if (dlg) HDLGMODELESS = 0;
  HWNDFILE1 = HWNDFILE2 = 0;
  WP1 = WP2 = nullptr;
  FCOMPARING = 0;
  // Destroyed last, when the shared state is already cleared, so a call that comes back in here
  // meanwhile finds nothing left to end.
  if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
}

void COMPARE() {
  // An earlier compare still open ends through this message, which takes its highlights away and
  // frees HDLGMODELESS.
  if (HDLGMODELESS) SendMessage(HDLGMODELESS, WM_CLOSE, 0, 0);
  if (!FindDialogResource(IDD_COMPARE)) REGISTER_COMPAREDLGS();
  if (DIALOGBOXINSTANCE(IDD_COMPARE, COMPDLG, HWNDFRAME, 0) != IDOK) return;
  std::string p1 = full_path(FILE1), p2 = full_path(FILE2);
  // Both files are checked before either is opened, so a wrong second name leaves the windows as
  // they were.
  for (const std::string& p : {p1, p2})
    if (!CAN_OPEN(p)) {
      FILE_NOT_FOUND(p);
      return;
    }
  if (HWNDACTIVE && IsZoomed(HWNDACTIVE)) SendMessage(HWNDCLIENT, WM_MDIRESTORE, static_cast<WPARAM>(HWNDACTIVE), 0);
  SendMessage(HWNDFRAME, WM_SETREDRAW, FALSE, 0);
  Window* w1 = OPEN_VIEW(p1, LINE1, nullptr);
  if (w1) RENUMBER();
  // Taken from the cursor, not from LINE1, so the compare begins at the line where the view really
  // stands.
  uint32_t n1 = w1 ? LINENUMBER(w1->bp, w1->dotp) : 0;
  Window* w2 = w1 ? OPEN_VIEW(p2, LINE2, w1) : nullptr;
  if (w2) RENUMBER();
  SendMessage(HWNDFRAME, WM_SETREDRAW, TRUE, 0);
  // A file that did not open has been reported; the frame draws again either way.
  if (!w1 || !w2) {
    InvalidateRect(HWNDFRAME, nullptr, FALSE);
    return;
  }
  WP1 = w1;
  WP2 = w2;
  HWNDFILE1 = w1->hwnd;
  HWNDFILE2 = w2->hwnd;
  LINENUM1 = n1;
  LINENUM2 = LINENUMBER(w2->bp, w2->dotp);
  SPLITSCREEN();
  UpdateWindow(HWNDFILE2);
  BRING_FORWARD(HWNDFILE1);
  if (COMPAREFROMHERE()) {
    // SZCOMPAREMSG is already set by COMPAREFROMHERE, and DIFFDLG shows it as the window is
    // created.
    if (!HDLGMODELESS) HDLGMODELESS = CreateDialog(HINST, SZDIFF2, HWNDFRAME, DIFFDLG);
  } else {
    // Nothing has been highlighted on this path, so dropping the handles is enough to end the
    // compare.
    HWNDFILE1 = HWNDFILE2 = 0;
    MessageBox(GetFocus(), "No differences found.", "Compare", MB_OK | MB_ICONEXCLAMATION);
  }
}
