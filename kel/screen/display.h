// Line layout and painting of the views: display columns, the row formatter, reframing, the
// cursor's row and column, the display update after each command, the scroll bar, the caret,
// the colours and the status message.
#pragma once
#include <cstdint>

#include "kel/kel.h"
#include "kel/screen/display_status.h"

// One formatted row. Cell c of the row is drawn from text[at[c]] up to text[at[c + 1]]: a
// blank, or one character with the combining marks that join it. A cell without bytes is the
// right half of the wide character before it.
constexpr int NLINEBUFFER = 1024;  // cells, one of them the row's end
constexpr int NCELLMARKS = 2;      // combining marks kept on one cell; more are not drawn
constexpr int NCELLBYTES = 4 * (1 + NCELLMARKS);
struct LINEBUFFER {
  char text[NLINEBUFFER * NCELLBYTES];
  uint16_t at[NLINEBUFFER + 1];
  int ncells;  // the width of the row formatted last
};
extern LINEBUFFER SZLINEBUFFER;
extern int NOUT;  // result of the last FORMAT_LINE

// Cell geometry: one device unit is one cell.
extern int XORG, NCHARWIDTH, NCHARHEIGHT, CARETHEIGHT;
extern int NSTATUSCHARWIDTH, NSTATUSCHARHEIGHT, CYSTATUS;

extern int CURSOR_VISIBLE;   // the cursor line lies within the view's rows
extern int FNOXUPDATE;       // col holds the cursor's absolute column, left by XFINDGOAL
extern int FNEEDTOREFRAME;   // the view was scrolled away from the cursor (scroll bar)
extern int FSCROLLING;       // the status line is not refreshed after each update

extern COLORREF DWWINDOW, DWWINDOWTEXT, DWHIGHLIGHT, DWHIGHLIGHTTEXT;
extern HFONT HDOCUMENTFONT, HSTATUSFONT;
extern UINT WOLDCARETBLINKTIME;  // the system's blink time, given back at the end

// Display columns: a tab goes to its stop, a wide character takes 2 cells, a combining mark
// none, an invalid byte or a control character 1. Columns stop growing at UINT32_MAX.
uint32_t NEXTCOLUMN(uint32_t col, const LINE* lp, uint32_t* o, uint32_t tabsize);
// The character at o is a combining mark, which joins the cell before it.
int ZEROWIDTHAT(const LINE* lp, uint32_t o);
// The column of offset o (0 <= o <= used) in lp, with the tab size of the view's buffer.
uint32_t WHATCOL(const Window* view, const LINE* lp, uint32_t o);
// Puts CURWP's cursor on the first position of its line at column goal or beyond (or at the
// line's end), never between a character and its combining marks; leaves that column in col.
void XFINDGOAL(uint32_t goal);

// Lays columns leftcol .. leftcol + width - 1 of lp into SZLINEBUFFER (width at most 1023):
// tabs and the end of the line as blanks, a wide character cut by either edge as blanks, a byte
// that is not UTF-8 as its character in NCODEPAGE. Gives
// the columns produced past leftcol (NOUT); a null line gives blanks and 0.
int FORMAT_LINE(const LINE* lp, int width, uint32_t leftcol, int tabsize);

// The highlighted columns [*from, *to) of line lp for the view's block (SETBLOCK done), as
// absolute columns; 0 when the line shows no highlight. A block row other than the last
// is highlighted to its right edge (*to = UINT32_MAX).
int BLOCKSPAN(const Window* view, const LINE* lp, uint32_t sc, uint32_t ec, uint32_t* from,
              uint32_t* to);

// The view's cursor row and column, with sideways scrolling; sets CURSOR_VISIBLE.
void UPDPOS();
// Chooses a new top line when the cursor line is out of view, by the view's force hint.
void REFRAME();
void TO_CENTER();  // the cursor line in the middle row
void TO_TOP();     // ... in the top row
void TO_BOTTOM();  // ... in the last row

// Brings the current view, the other views of its buffer, the scroll bar, the caret and the
// status line up to date.
void UPDATE_DISPLAY();
void UPDATEVSCROLLBAR();
// Clears CURWP's WFRENUMBER: line numbers are kept exact as lines come and go (line_numbers.h).
void RENUMBER();
// The line numbered n of CURBP, or null when the buffer is shorter.
LINE* LINENUMBERTOLP(unsigned long n);

// Paints one formatted row (SZLINEBUFFER) of the view at row r; from/to as BLOCKSPAN gives,
// or from == to for none.
void PAINTROW(HDC dc, const Window* view, int r, uint32_t from, uint32_t to);
// For the view's own block: true when it shows one (the current view, marked), with the
// block set and its start and end columns.
bool BLOCKCOLUMNS(Window* view, uint32_t* sc, uint32_t* ec);
// Formats line lp (or a blank row for null) and paints it at row r of the view.
void PAINTLINE(HDC dc, Window* view, const LINE* lp, int r, bool block, uint32_t sc,
               uint32_t ec);

// Bytes that are not UTF-8 are shown as the characters of the document font's code page, one
// cell each: 1252 for the system and ANSI fonts, 437 for the OEM font.
extern int NCODEPAGE;
// The character byte b stands for in NCODEPAGE (bytes below 0x80 stand for themselves); one
// the code page leaves undefined is U+FFFD.
char32_t CODEPAGECHAR(unsigned char b);
// The same as UTF-8 into out (room for 4 bytes); gives its length.
int CODEPAGECHAR_UTF8(unsigned char b, char* out);
// Makes HDOCUMENTFONT the stock font of CONFIG.fontkind, and NCODEPAGE its code page.
void SETDOCUMENTFONT();

void GETCARET(HWND hwnd);  // the caret of a view that gets the focus, by the settings
void SETCARETSHAPE();      // the caret's shape and blinking, by the settings
void GETFONTMETRICS();
void GETCOLORS();
