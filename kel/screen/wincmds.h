// The window management commands: arranging, closing, ending the editor, the insert toggle,
// the About box; the system menus of document windows and the recent files of the File menu.
#pragma once
#include "kel/kel.h"

void ABOUT();
void RESTORE_WINDOW();
void ZOOM_WINDOW();
void CASCADE();
void TILE();
void NEXT_WINDOW();  // activates the view after CURWP in the view list, wrapping around
void PREV_WINDOW();
void CLOSE_WINDOW();
void SAVE_FILE_CLOSE_WINDOW();
void EXIT();
void EXIT_WINDOWS();
void SAVE_ALL_EXIT();
void SAVE_ALL_EXIT_WINDOWS();
void TOGGLE_INSERT();

// Closes one document window after the close question; non-zero when it was closed.
int CLOSEWINDOW(HWND window);
// Labels a document window's system menu with the keys of its commands.
void FIX_SYSTEM_MENU(HWND window);
// Brings the recent-files items of the File menu in use up to date.
void APPEND_FILES_TO_MENU();
