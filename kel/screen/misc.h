// Services of window management: titles, finding the view of a buffer or file, the recent
// files, and dialogs centred on the frame.
#pragma once
#include <string>

#include "kel/kel.h"

inline constexpr char SZUNTITLED[] = "Untitled";

// The name a buffer goes by: its file name, or Untitled-n.
std::string BUFFER_NAME(const BUFFER* buffer);

// Retitles every view of the buffer: its file name or Untitled-n, with ":k" for the k-th of
// several views.
void SET_TITLES(BUFFER* buffer);
// The first view (in the view list) of the buffer, or of the file named exactly so; null when
// none.
Window* FINDWINDOW(const BUFFER* buffer);
Window* FINDWINDOW(const char* name);

// Puts the name at the head of the recent files; the list never holds a name twice.
void SAVE_FILENAME(const char* name);

// The modal dialog being shown, if any; cleared when DIALOGBOXINSTANCE ends.
extern HWND HWNDDIALOG;
// Runs dialog template `id` centred on the frame's client area; the dialog's result, or -1
// when there is no such template.
int DIALOGBOXINSTANCE(uintptr_t id, DLGPROC proc, HWND owner, LPARAM value);
