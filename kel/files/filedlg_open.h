// The Open File and Insert File dialogs and their commands.
#pragma once
#include <string>

#include "kel/kel.h"

// The "&Read only" box of the Open File dialog as it was left; it applies to the file opened
// from the dialog only.
extern uint16_t READONLY;
extern std::string FILEOPENNAME;    // the name typed or chosen in the dialog
extern std::string DEFSPEC;         // the file pattern of the dialog's file list
extern std::string OPEN_EXTENSION;  // the dialog's default extension, once a file pattern set one
extern uint16_t BSTAMP;             // the stamp line shows a file's size and time

int OPEN_FILE();    // "open_file": 1 when a file was opened or brought forward
void INSERTFILE();  // inserts a file's text at the cursor
// Runs dialog 9 (Open File) or, for insert, dialog 11, and gives the chosen full path, or an
// empty text.
std::string GETFILENAME(bool insert);
BOOL OPENDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Open dialog's history.
void SAVE_OPEN_ARG(const char* text);
void FILL_OPEN_COMBOBOX(HWND dialog, int control);
