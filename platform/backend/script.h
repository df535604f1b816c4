// Key scripts for the headless backend, one step a line:
//   key NAME        a key as the editor's key table names it ("Ctrl+Shift+Left", "Gray +")
//   type TEXT       the text, a key press for each character
//   paste TEXT      a bracketed paste (\n in TEXT stands for a line break)
//   click X Y       press and release of the left button at a screen cell
//   dblclick X Y    two clicks in quick succession
//   drag X0 Y0 X1 Y1
//   wheel up|down X Y
//   wait MS         the clock moves on
//   resize W H
//   answer ID       the next message box's answer: OK, CANCEL, YES, NO, RETRY, ABORT, IGNORE
//   hangup
// Blank lines and lines starting with # are skipped.
#pragma once
#include <istream>
#include <string>

#include "platform/backend/headless.h"

namespace platform {

// Queues the steps of a script; false with a message naming the line for a step it cannot read.
bool load_script(HeadlessBackend& hb, std::istream& in, std::string& error);

}  // namespace platform
