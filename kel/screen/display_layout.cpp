// Display columns and the row formatter: offsets of UTF-8 text against screen cells.
#include <algorithm>
#include <cstring>

#include "kel/core/line_numbers.h"
#include "kel/core/utf8.h"
#include "kel/screen/display.h"

LINEBUFFER SZLINEBUFFER;
int NOUT = 0;
int FNOXUPDATE = 0;

namespace {

constexpr uint32_t NOCOLUMN = UINT32_MAX;

uint32_t TABSIZE(uint32_t tabsize) { return tabsize ? tabsize : 8; }

uint32_t ADD(uint32_t col, uint32_t n) { return col > NOCOLUMN - n ? NOCOLUMN : col + n; }

// The cells of the character at o, and its length in *len; a tab gives 0 (callers step it).
int CELLS_AT(const LINE* lp, uint32_t o, uint32_t* len, char32_t* c) {
  auto b = static_cast<unsigned char>(lp->text[o]);
  if (b >= 0x20 && b < 0x7F) {
    *len = 1;
    *c = b;
    return 1;
  }
  *len = UTF8_DECODE(lp->text, lp->used, o, c);
  return *c == '\t' ? 0 : UTF8_CELLS(*c);
}

// How many bytes from o on, up to end, are printable ASCII, one cell each: eight at a time, so
// that the columns of a long line cost a fraction of a walk by characters.
uint32_t PLAIN_RUN(const LINE* lp, uint32_t o, uint32_t end) {
  constexpr uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
  uint32_t i = o;
  while (end - i >= 8) {
    uint64_t w;
    std::memcpy(&w, lp->text + i, 8);
    const uint64_t del = w ^ (ONES * 0x7F);
    // A byte at or above 0x80, below 0x20, or DEL: the word is looked at byte by byte.
    if ((w | ((w - ONES * 0x20) & ~w) | ((del - ONES) & ~del)) & HIGHS) break;
    i += 8;
  }
  while (i < end) {
    auto b = static_cast<unsigned char>(lp->text[i]);
    if (b < 0x20 || b >= 0x7F) break;
    ++i;
  }
  return i - o;
}

}  // namespace

int ZEROWIDTHAT(const LINE* lp, uint32_t o) {
  if (o >= lp->used || static_cast<unsigned char>(lp->text[o]) < 0x80) return 0;
  char32_t c;
  UTF8_DECODE(lp->text, lp->used, o, &c);
  return UTF8_CELLS(c) == 0;
}

uint32_t NEXTCOLUMN(uint32_t col, const LINE* lp, uint32_t* o, uint32_t tabsize) {
  char32_t c;
  uint32_t len;
  int cells = CELLS_AT(lp, *o, &len, &c);
  *o += len;
  if (c == '\t') {
    uint32_t ts = TABSIZE(tabsize);
    return ADD(col, ts - col % ts);
  }
  return ADD(col, static_cast<uint32_t>(cells));
}

uint32_t WHATCOL(const Window* view, const LINE* lp, uint32_t o) {
  uint32_t ts = view && view->bp ? view->bp->tabsize : 8;
  uint32_t col = 0;
  if (o > lp->used) o = lp->used;
  for (uint32_t i = 0; i < o;) {
    const uint32_t n = PLAIN_RUN(lp, i, o);  // the common case, without decoding
    col = ADD(col, n);
    i += n;
    if (i < o) col = NEXTCOLUMN(col, lp, &i, ts);
  }
  return col;
}

void XFINDGOAL(uint32_t goal) {
  Window* wp = CURWP;
  const LINE* lp = wp->dotp;
  uint32_t ts = wp->bp ? wp->bp->tabsize : 8;
  uint32_t i = 0, col = 0;
  while (col < goal && i < lp->used) col = NEXTCOLUMN(col, lp, &i, ts);
  // The marks that join the last character's cell belong with it.
  while (ZEROWIDTHAT(lp, i)) i = UTF8_NEXT(lp->text, lp->used, i);
  wp->doto = i;
  wp->col = col;
  FNOXUPDATE = 1;
}

int FORMAT_LINE(const LINE* lp, int width, uint32_t leftcol, int tabsize) {
  if (width > NLINEBUFFER - 1) width = NLINEBUFFER - 1;
  if (width < 0) width = 0;
  LINEBUFFER& lb = SZLINEBUFFER;
  lb.ncells = width;
  uint32_t nbytes = 0;
  int cell = 0;  // cells laid out so far
  auto blanks_to = [&](int upto) {
    while (cell < upto) {
      lb.at[cell++] = static_cast<uint16_t>(nbytes);
      lb.text[nbytes++] = ' ';
    }
  };
  if (!lp) {
    blanks_to(width);
    lb.at[width] = static_cast<uint16_t>(nbytes);
    NOUT = 0;
    return 0;
  }
  auto ts = static_cast<uint32_t>(tabsize > 0 ? tabsize : 8);
  uint32_t c = 0, o = 0;
  while (o < lp->used && c < leftcol) {
    const uint32_t n = std::min(PLAIN_RUN(lp, o, lp->used), leftcol - c);
    c += n, o += n;
    if (o < lp->used && c < leftcol) c = NEXTCOLUMN(c, lp, &o, ts);
  }

  uint32_t right = ADD(leftcol, static_cast<uint32_t>(width));
  int base = -1;      // the cell that combining marks join, -1 when they join none shown
  int basemarks = 0;  // marks it holds
  bool basewide = false;
  while (o < lp->used) {
    char32_t ch;
    uint32_t len;
    int w = CELLS_AT(lp, o, &len, &ch);
    if (ch == '\t') {
      if (c >= right) break;
      c = NEXTCOLUMN(c, lp, &o, ts);
      base = -1;
      continue;
    }
    if (w == 0) {
      if (base >= 0 && basemarks < NCELLMARKS) {
        std::memcpy(lb.text + nbytes, lp->text + o, len);
        nbytes += len;
        ++basemarks;
        if (basewide) lb.at[base + 1] = static_cast<uint16_t>(nbytes);  // the half stays empty
      }
      o += len;
      continue;
    }
    if (c >= right) break;
    if (c < leftcol || ADD(c, static_cast<uint32_t>(w)) > right) {
      base = -1;  // cut by an edge: its cells stay blank
    } else {
      blanks_to(static_cast<int>(c - leftcol));
      base = cell;
      basemarks = 0;
      basewide = w == 2;
      lb.at[cell++] = static_cast<uint16_t>(nbytes);
      if (ch == INVALIDCHAR) {
        nbytes += static_cast<uint32_t>(
            CODEPAGECHAR_UTF8(static_cast<unsigned char>(lp->text[o]), lb.text + nbytes));
      } else {
        std::memcpy(lb.text + nbytes, lp->text + o, len);
        nbytes += len;
      }
      if (basewide) lb.at[cell++] = static_cast<uint16_t>(nbytes);
    }
    c = ADD(c, static_cast<uint32_t>(w));
    o += len;
  }
  blanks_to(width);
  lb.at[width] = static_cast<uint16_t>(nbytes);
  // A line that ends left of leftcol produces nothing.
  uint32_t produced = c > leftcol ? c - leftcol : 0;
  NOUT = produced > INT32_MAX ? INT32_MAX : static_cast<int>(produced);
  return NOUT;
}

int BLOCKSPAN(const Window* view, const LINE* lp, uint32_t sc, uint32_t ec, uint32_t* from,
              uint32_t* to) {
  *from = *to = 0;
  if (!lp || !view->marked || !view->startp || !view->endp) return 0;
  uint32_t s = LINENUMBER(view->bp, view->startp), e = LINENUMBER(view->bp, view->endp),
           l = LINENUMBER(view->bp, lp);
  if (l < s || l > e) return 0;
  *from = l == s ? sc : 0;
  *to = l == e ? ec : NOCOLUMN;
  return *from < *to;
}
