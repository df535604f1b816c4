// The Options menu's dialogs: the defaults of new buffers, the file defaults and the
// preferences, each editing the settings record in memory (the session writes it out).
#pragma once
#include <string>

#include "platform/win.h"

void SETEDITOPTIONS();
void SETFILEOPTIONS();
void SETDISPLAYOPTIONS();

BOOL EDITOPTIONSDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL FILEOPTIONSDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL PREFERENCESDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// Stores a typed default extension ("c", ".c", ".txt") without its dot, as typed; an empty
// text, one longer than 4 characters, or 4 characters without a leading dot are ignored.
void SET_EXTENSION(const std::string& text);

// Shared by the dialogs: a check box as 0 or 1, and a warning owned by the dialog.
uint16_t CHECKED(HWND dlg, int id);
void OPTIONS_WARNING(HWND dlg, const char* text);
void SHOWCHECK(HWND dlg, int id, uint16_t on);
// Cancel and Help (with this help topic) of an options dialog: TRUE when id was one of them.
BOOL CANCEL_OR_HELP(HWND dlg, int id, int topic);
// Runs options dialog template id, owned by the focus window; the dialog's result.
int RUN_OPTIONS(UINT id, DLGPROC proc);
// Selects the whole text of field id and gives it the focus.
void REFOCUS(HWND dlg, int id);
