// Comparing two files, or two ranges of one file, line by line: the first difference shown
// in both views, then alternately the next place where they agree again and the next one where
// they differ, from a small modeless window.
#pragma once
#include <cstdint>
#include <string>

#include "kel/kel.h"
#include "kel/resources/dialog_compare.h"
#include "platform/win.h"

extern std::string FILE1, FILE2;
extern uint16_t LINE1, LINE2;  // 1-based start lines
extern uint16_t ORIENTATION;   // IDC_HORIZONTAL: one above the other; IDC_VERTICAL: side by side
extern HWND HWNDFILE1, HWNDFILE2;
extern Window *WP1, *WP2;
// The current position in each file; null for a file that has ended while the other goes on,
// whose number is then one past its last line.
extern LINE *DOTP1, *DOTP2;
extern LINE *MARKP1, *MARKP2;
extern uint32_t MARKO1, MARKO2;
extern uint32_t LINENUM1, LINENUM2;
extern std::string SZCOMPAREMSG;
extern uint16_t FCOMPARING;

void COMPARE();
int COMPAREFROMHERE();
int RESYNC();
// The line of file 2 (at most count lines from l2) where a match with l1 begins, k its
// distance from l2; the region to highlight recorded. Null when there is none.
LINE* MATCHINWINDOW(LINE* l1, LINE* l2, int count, uint32_t* k);
int EQUAL(const LINE* l1, const LINE* l2);
void DISPLAY_DIFF();
void SPLITSCREEN();
// Ends the compare: highlights taken away, the compare window destroyed.
void END_COMPARE();

BOOL COMPDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL DIFFDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
