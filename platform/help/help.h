// The help engine: a viewer of our own over the frame, showing topics of help files in the
// format of docs/HELPFILES.md, or pages of the system's manual (a file named "man:").
#pragma once
#include "platform/types.h"

constexpr UINT HELP_CONTEXT = 0x0001, HELP_QUIT = 0x0002, HELP_INDEX = 0x0003, HELP_KEY = 0x0101,
               HELP_PARTIALKEY = 0x0105;

// Shows the index, the topic of a context number, the topic of a keyword (HELP_KEY: exact,
// HELP_PARTIALKEY: the topics whose keywords begin with it; data points to the text), or ends
// the viewer of that file (HELP_QUIT). The viewer is owned by owner and is not modal. FALSE
// when the file cannot be read or has no such topic; a file that cannot be read is reported at
// each call, a malformed one once.
BOOL WinHelp(HWND owner, const char* file, UINT command, uintptr_t data);
