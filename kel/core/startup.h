// Start-up, the main message loop and the last clean-up of the program.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kel/kel.h"

// The one modeless dialog of the moment; the main loop gives it its messages.
extern HWND HDLGMODELESS;

// The program: sets up the windows in their order, opens the files named (or the last
// session's), runs the message loop. Gives the quit message's wParam; 0 on an early exit;
// ENDED_BY_SCRIPT when a headless run's script is used up in the main loop.
constexpr int ENDED_BY_SCRIPT = -1;
int WINMAIN(HINSTANCE instance, const std::vector<std::string>& args, int show);

// A scripted run: asked when the main loop finds nothing to do; true ends the loop (the script
// is used up). Unset in a terminal.
extern std::function<bool()> SCRIPT_DONE;
int MESSAGELOOP();

// Opens the files that a command line names: wildcards open every matching file; names are
// opened once. Without any document window afterwards an untitled one is made. Stops at the
// first lack of memory.
void BOOT(const std::vector<std::string>& words);
// Opens one file name of a command line, with the default extension.
void BOOT1(const std::string& name);
// Opens the names a second copy handed over, with their places and read-only as it asked,
// and notes in it the buffers shown for them and the names that showed nothing.
struct HANDOFF;
void BOOT_HANDED(HANDOFF& h);

// The last clean-up: autosave files of the remaining buffers deleted, menus not in use
// destroyed.
void TIDY();
