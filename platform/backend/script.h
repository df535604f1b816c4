// Key scripts for the headless backend. Text stands for itself (a line break is Enter); a key or
// an action goes in angle brackets, and `<<` is a literal `<`; inside brackets `\>` is a `>`
// that does not end the step (`<Alt+\>>`, `<Ctrl+Shift+\>>`), and `<>>` is the > key:
//   <Ctrl+S> <Gray +> <Enter>   a key as the editor's key table names it
//   <wait 10000>                the clock moves on by that many milliseconds
//   <screen>                    the screen is printed at this point
//   <click X Y> <dblclick X Y> <drag X0 Y0 X1 Y1> <wheel up|down X Y>   the mouse, in screen cells
//   <paste TEXT>                a bracketed paste (\n in TEXT is a line break)
//   <answer YES>                the next message box's answer (OK CANCEL YES NO RETRY ABORT IGNORE)
//   <resize W H> <hangup>
#pragma once
#include <functional>
#include <string>

#include "platform/backend/headless.h"

namespace platform {

// Queues the steps of a script; false with a message naming the place it cannot read.
bool load_script(HeadlessBackend& hb, const std::string& script, std::string& error);

}  // namespace platform
