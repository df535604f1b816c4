// Replacing: the Replace command, one replacement, all of them, and the modeless dialog that
// asks before each.
#pragma once
#include <cstdint>

#include "kel/kel.h"

extern char REPLACE_ARG[257];  // the replacement as typed
extern char REPLACE_PAT[257];  // the text inserted: REPLACE_ARG with its escapes converted for patterns
extern int16_t CONFIRM;        // ask before each replacement
extern int32_t NREPLACED;      // replacements made by the current Replace command
extern int16_t REPLACING;      // a run is going on: the confirmation dialog is open, or a replace-all

void REPLACE();
// Replaces every occurrence from the cursor on and reports the count; the cursor stays.
void REPLACE_ALL();
// Replaces the marked found text (or inserts at the cursor when nothing is marked) by
// REPLACE_PAT, the cursor ending behind it: gives the bytes inserted, or -1 when a primitive
// refused (the text is then as it was; the primitive has said why).
int REPLACE1();
// Copies src into dst (256 bytes) turning the escapes of patterns into their characters; 0 when
// the result with its NUL does not fit.
int CONVERT_PATTERN(char* dst, const char* src);
// The count message: "1 occurrence changed", "12 occurrences changed", after `before`.
void REPORT_REPLACED(const char* before = "");

// Ends a run that waits in the confirmation dialog (a view got the focus, a right click).
void END_REPLACING();

BOOL REPLDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL CONFIRMDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
void SET_PROMPT(HWND dlg);
void SAVE_REPLACE_ARG(const char* s);
void FILL_REPLACE_COMBOBOX(HWND dialog, int control);

// What the dialog and the command share: the search of a run, which passes over an empty match
// where the last replacement ended (so that a pattern matching the empty text inserts once per
// position and ends), and the found text it remembers.
int REPLACE_SEARCH();
// The current view's found text is still the one REPLACE_SEARCH found last.
bool STILL_LAST_MATCH();
