// The setup program: its globals, the steps of an installation, and the message boxes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win.h"

extern const char SZAPPNAME[];  // the caption of every message box
extern std::string SZSRCDIR;    // the distribution folder, ending in "/"
extern std::string SZDSTDIR;    // the destination, a full path (any length)
extern HINSTANCE HINST;

// How the program ends.
enum SETUPEXIT : int {
  SETUP_INSTALLED = 0,        // copied and added to the menus
  SETUP_INSTALLED_NOPM = 1,   // copied, but the menus could not be made
  SETUP_USAGE = 2,
  SETUP_SCRIPT_ENDED = 3,     // a headless run whose script ended while Setup waited
  SETUP_NOT_INSTALLED = 4,    // cancelled, refused or failed before the end
  SETUP_ALREADY_RUNNING = 5,
};

// The installation from the distribution folder that holds `program` (the setup program's own
// file, or any file in the folder). Gives a SETUPEXIT.
int WINMAIN(HINSTANCE inst, const std::string& program);

// Loads string id, formats it with the further arguments and shows it; the button pressed.
int MsgBox(HINSTANCE inst, HWND owner, UINT id, const char* caption, UINT style, ...);

// The destination as the user typed it: "~/" is the home directory, a relative name lies in
// the current directory; the result is a full path. Empty for an empty text.
std::string DESTINATION_PATH(const std::string& typed);
// The free space, in KB, of the file system that dir is on or would be made on (its nearest
// existing parent); false with errno set when it cannot be learnt.
bool FREE_SPACE_KB(const std::string& dir, uint64_t& kb);

// Makes SZDSTDIR (with its missing parents) and the [Dirs] directories below it, parents
// first, and makes SZDSTDIR current; 1 done, 0 failed (shown with message 1004).
int CREATEDSTDIRTREE(HWND status);

// Copies one file with its mode bits and times. 0 done, 1 no memory for the copy buffer,
// 2 the source cannot be opened, 3 the destination cannot be created, 4 a write or the close
// of the destination failed, 5 a read of the source failed; *error gets the errno.
enum : int { COPY_DONE = 0, COPY_NOMEM, COPY_NOSOURCE, COPY_NODEST, COPY_WRITE, COPY_READ };
int COPYFILE(const std::string& source, const std::string& destination, int* error = nullptr);
// Copies every file of the description with the status window showing each; 1 when all were
// copied or skipped, 0 when cancelled.
int COPYALLFILES(HWND status);
// SZDSTDIR (or SZSRCDIR), the directory name and the file name joined by "/".
std::string INSTALL_PATH(const std::string& top, const std::string& dirname, const std::string& file);

// The one running copy: an advisory lock in the user's runtime directory, held until the
// program ends. 1 taken, 0 another copy holds it, -1 it cannot be taken (why says so).
int SETUP_LOCK(std::string& why);
void SETUP_UNLOCK();
std::string SETUP_LOCK_PATH();

// The dialog procedures: the destination (dialog 1) and the status window (dialog 3).
BOOL WELCOMEDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
BOOL STATUSDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Whether the status window's Cancel has been confirmed (its button disabled).
bool COPY_CANCELLED(HWND status);
