// Throwing a buffer's changes away: the file read again into the buffer of a view.
#include <string>

#include "kel/core/error.h"
#include "kel/files/file_read.h"
#include "kel/screen/display_status.h"
#include "kel/screen/document.h"
#include "platform/win.h"

// A window with no view, or a buffer with no name, gives 0 without a message.
int REREAD(HWND w) {
  Window* v = VIEW_OF(w);
  if (!v || v->bp->fname.empty()) return 0;
  BUFFER* b = v->bp;
  if (REREAD_BUFFER(b)) return 1;
  // The 0 from REREAD_BUFFER does not say why it failed; this flag picks the message.
  if (FREADNOMEM) {
    NOMEM();
  } else {
    MessageBox(GetFocus(), format("Can't open %s.", b->fname.c_str()).c_str(), "Revert",
               MB_OK | MB_ICONEXCLAMATION);
  }
  return 0;
}

// An unmodified buffer is read again without a question, which brings in what other programs wrote
// to the file.
void REVERT() {
  if (!CURWP) return;
  BUFFER* b = CURBP;
  if (b->flags & BF_MODIFIED) {
    std::string question = format("Abandon changes to %s?", b->fname.c_str());
    // Any answer but OK leaves the buffer and its changes as they are.
    if (MessageBox(GetFocus(), question.c_str(), "Revert", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      STATUS_OUT("Command cancelled", 0);
      return;
    }
  }
  REREAD(CURWP->hwnd);
}
