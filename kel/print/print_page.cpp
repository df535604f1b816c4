// The page loop: lines laid out as on the screen, one printer line each, cut at the right
// margin, pages broken when the next line would not fit or at a form feed, each page with its
// header and footer.
#include <algorithm>
#include <string>

#include "kel/core/utf8.h"
#include "kel/print/print.h"
#include "kel/screen/display.h"

HDC HPR = 0;
HFONT HPRINTFONT = 0;
PRINTJOB JOB;

namespace {

int32_t PIXELS(int32_t per_inch, int32_t twips) {
  return static_cast<int32_t>(static_cast<int64_t>(per_inch) * twips / 1440);
}

bool STOPPED() { return JOB.IOSTATUS < 0 || FABORT; }

// The height the text lines of a page may fill.
int32_t TEXTHEIGHT() { return JOB.PAGELENGTH - JOB.TOPMARGIN - JOB.BOTTOMMARGIN; }

// The width of the first n bytes of text on the printer.
int32_t WIDTH(const std::string& text, size_t n) {
  return LOWORD(GetTextExtent(HPR, text.data(), static_cast<int>(n)));
}

}  // namespace

void MEASURE_PAGE() {
  TEXTMETRIC tm;
  GetTextMetrics(HPR, &tm);
  JOB.DY = std::max(1, tm.tmHeight + tm.tmExternalLeading);
  JOB.PAGELENGTH = GetDeviceCaps(HPR, VERTRES);
  JOB.PAGEWIDTH = GetDeviceCaps(HPR, HORZRES);
  const int32_t px = GetDeviceCaps(HPR, LOGPIXELSX), py = GetDeviceCaps(HPR, LOGPIXELSY);
  JOB.LEFTMARGIN = PIXELS(px, static_cast<int16_t>(CONFIG.prleft));
  JOB.RIGHTMARGIN = PIXELS(px, static_cast<int16_t>(CONFIG.prright));
  JOB.TOPMARGIN = PIXELS(py, static_cast<int16_t>(CONFIG.prtop));
  JOB.BOTTOMMARGIN = PIXELS(py, static_cast<int16_t>(CONFIG.prbottom));
  JOB.HEADER_Y = (JOB.TOPMARGIN - JOB.DY) / 2;
  if (JOB.HEADER_Y < 0 || JOB.HEADER_Y > JOB.TOPMARGIN) JOB.HEADER_Y = 0;
  JOB.FOOTER_Y = JOB.PAGELENGTH - JOB.BOTTOMMARGIN / 2 - JOB.DY / 2;
  // A bottom margin smaller than a line puts the footer on the page's last line.
  if (JOB.FOOTER_Y > JOB.PAGELENGTH - JOB.DY) JOB.FOOTER_Y = std::max(0, JOB.PAGELENGTH - JOB.DY);
  // Margins too small for the header or footer give the text less room instead of printing
  // it under them.
  if (!CONFIG.prheader.empty()) JOB.TOPMARGIN = std::max(JOB.TOPMARGIN, JOB.HEADER_Y + JOB.DY);
  if (!CONFIG.prfooter.empty()) JOB.BOTTOMMARGIN = std::max(JOB.BOTTOMMARGIN, JOB.PAGELENGTH - JOB.FOOTER_Y);
}

void NEW_PAGE() {
  PRINTHEADER(HPR, JOB.FOOTER_Y, JOB.CURRENTPAGE, CONFIG.prfooter);
  ++JOB.CURRENTPAGE;
  JOB.YEXTSOFAR = 0;
  JOB.IOSTATUS = Escape(HPR, NEWFRAME, 0, nullptr, nullptr);
  if (STOPPED()) return;
  if (HPRINTFONT) SelectObject(HPR, HPRINTFONT);  // a new page starts in the default font
  PRINTHEADER(HPR, JOB.HEADER_Y, JOB.CURRENTPAGE, CONFIG.prheader);
}

void PRINT_LINE(const LINE* line, int tabsize) {
  int n = FORMAT_LINE(line, NLINEBUFFER - 1, 0, tabsize);
  std::string text(SZLINEBUFFER.text, SZLINEBUFFER.at[n]);
  if (size_t ff = text.find('\f'); ff != std::string::npos) {
    // The line goes to the top of a new page, unless it is already there.
    if (JOB.YEXTSOFAR > 0) {
      NEW_PAGE();
      if (STOPPED()) return;
    }
    text.erase(ff, 1);
  }
  const int32_t room = JOB.PAGEWIDTH - JOB.LEFTMARGIN - JOB.RIGHTMARGIN;
  if (text.empty() || room <= 0) return;
  // The character starts, and the longest run of whole characters that fits: widths grow with
  // the run, so a bisection finds it.
  std::vector<size_t> ends;
  for (uint32_t o = 0, size = static_cast<uint32_t>(text.size()); o < size;) {
    o = UTF8_NEXT(text.data(), size, o);
    ends.push_back(o);
  }
  // A printer's extent wider than 16 bits reads as the widest, so it never seems to fit.
  size_t lo = 0, hi = ends.size();
  if (WIDTH(text, ends[hi - 1]) <= room) lo = hi;  // most lines fit whole
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (WIDTH(text, ends[mid - 1]) <= room) lo = mid;
    else hi = mid - 1;
  }
  if (lo == 0) return;
  TextOut(HPR, JOB.LEFTMARGIN, JOB.TOPMARGIN + JOB.YEXTSOFAR, text.data(), static_cast<int>(ends[lo - 1]));
}

int PRINT_LINES(LINE* first, LINE* last, int tabsize) {
  JOB.YEXTSOFAR = 0;
  JOB.CURRENTPAGE = 1;
  JOB.IOSTATUS = 0;
  PRINTHEADER(HPR, JOB.HEADER_Y, 1, CONFIG.prheader);
  for (LINE* lp = first; lp; lp = lp == last ? nullptr : lp->nextp) {
    // The page breaks before a line that would not fit, so a text that fills its last page
    // exactly ends there.
    if (JOB.YEXTSOFAR > 0 && JOB.YEXTSOFAR + JOB.DY > TEXTHEIGHT()) {
      NEW_PAGE();
      if (STOPPED()) return 0;
    }
    PRINT_LINE(lp, tabsize);
    if (STOPPED()) return 0;
    JOB.YEXTSOFAR += JOB.DY;
  }
  PRINTHEADER(HPR, JOB.FOOTER_Y, JOB.CURRENTPAGE, CONFIG.prfooter);
  JOB.IOSTATUS = Escape(HPR, NEWFRAME, 0, nullptr, nullptr);
  return !STOPPED();
}
