// Write Block: the current view's marked block to a file of its own, with the buffer's line
// end at each line break inside the block and none after its last line.
#include "kel/core/init.h"
#include "kel/files/file_identity.h"
#include "kel/files/file_save.h"
#include "kel/files/file_write.h"
#include "kel/files/filedlg_save.h"
#include "kel/screen/display_status.h"
#include "kel/resources/resources.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"

namespace {

constexpr char SZWRITEBLOCK[] = "Write Block";

}  // namespace

int WRITE_BLOCK(const char* name) {
  if (!CURWP || !CURBP || !CURWP->marked) return 0;
  CURWP->SETBLOCK();
  const LINE* sp = CURWP->startp;
  const LINE* ep = CURWP->endp;
  uint32_t so = CURWP->starto, eo = CURWP->endo;
  const char* end = CURBP->lineend == LINEEND_CRLF ? "\r\n" : CURBP->lineend == LINEEND_CR ? "\r" : "\n";
  size_t nend = CURBP->lineend == LINEEND_CRLF ? 2 : 1;
  auto write = [=](int fd) {
    if (sp == ep) return WRITE_ALL(fd, sp->text + so, eo - so);
    if (!WRITE_ALL(fd, sp->text + so, sp->used - so) || !WRITE_ALL(fd, end, nend)) return 0;
    for (const LINE* lp = sp->nextp; lp && lp != ep; lp = lp->nextp)
      if (!WRITE_ALL(fd, lp->text, lp->used) || !WRITE_ALL(fd, end, nend)) return 0;
    return WRITE_ALL(fd, ep->text, eo);
  };
  // The file agreed to in the dialog, or the one there now; a new one is made exclusively.
  FILEID expect = SAVEID.known ? SAVEID : FILE_IDENTITY(name);
  return REPLACE_FILE(name, write, 0, SZWRITEBLOCK, &expect) != REPLACE_FAILED;
}

void WRITEBLOCK() {
  if (!CURWP || !CURWP->marked) return;
  MODE = 1;
  SAVENAME.clear();
  REGISTER_SAVEAS_DIALOG();
  int r = DIALOGBOXINSTANCE(IDD_SAVEAS, SAVEASDLG, CURWP->hwnd, 0);
  if (r != IDOK || SAVENAME.empty() || !CURWP) return;
  HCURSOR cursor = SetCursor(HHOURGLASS);
  int ok = WRITE_BLOCK(full_path(SAVENAME).c_str());
  SAVEID = FILEID{};
  if (ok)
    STATUS_CLEAR();
  else
    STATUS_OUT("Write failed", 0);
  SetCursor(cursor);
}
