// Stand-in for saving, to be replaced by the real one: it refuses, and says so.
#include "kel/files/filesave.h"

#include "kel/core/init.h"

namespace {

int REFUSE() {
  MessageBox(GetFocus(), "Saving is not available in this version.", SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

}  // namespace

int SAVEBUFFER(BUFFER* b) { return (b->flags & BF_MODIFIED) ? REFUSE() : 1; }
int SAVEFILE(HWND) { return REFUSE(); }
int SAVEAS(HWND) { return REFUSE(); }
