// The Key Assignments dialog.
#pragma once
#include "platform/win.h"

void ASSIGNKEY();
BOOL ASSIGNKEYDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Fill and refresh the dialog's lists: every command and key; the keys of the chosen
// command; the command of the chosen key.
void INIT_COMBOBOXES(HWND dlg);
void SHOW_CURRENT_KEYS(HWND dlg);
void SHOW_CURRENT_FUNCTION(HWND dlg);
// Forgets the file name the dialog keeps between openings (a new run of the editor).
void FORGET_KEYFILE();
