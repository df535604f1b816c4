// The questions before a document window or buffers are closed.
#include "kel/files/file_open.h"
#include "kel/files/file_save.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/misc.h"

// Decides whether a window or buffer may go, asking only when modified text would be lost. Yes
// lets it go only if the save returns nonzero, No lets it go unsaved, and Cancel refuses. The walk
// over all buffers stops at the first refusal, but saves made before it stand.
int ASK_SAVE(const BUFFER* buffer) {
  std::string text = BUFFER_NAME(buffer) + " has been changed.  Save before closing?";
  return MessageBox(GetFocus(), text.c_str(), SZAPPNAME, MB_YESNOCANCEL | MB_ICONQUESTION);
}

int QUERYCLOSECHILD(HWND hwnd) {
  Window* view = VIEW_OF(hwnd);
  BUFFER* b = view ? view->bp : nullptr;
  // While another view still shows the buffer, closing this one loses nothing, so only the last
  // view asks.
  if (!b || !(b->flags & BF_MODIFIED) || b->nwindows > 1) return 1;
  if (b->fname.empty() && GetFocus() != hwnd) BRING_FORWARD(hwnd);
  switch (ASK_SAVE(b)) {
    case IDYES: return (b->fname.empty() ? SAVEAS(hwnd) : SAVEFILE(hwnd)) != 0;
    case IDNO: return 1;
    default: return 0;
  }
}

int QUERYCLOSEBUFFER(BUFFER* buffer) {
  if (!buffer || !(buffer->flags & BF_MODIFIED)) return 1;
  Window* view = nullptr;
  if (buffer->fname.empty()) {
    // An untitled buffer is shown, so that the question says which one it is.
    view = FINDWINDOW(buffer);
    // SAVEAS needs a window, so an untitled buffer without one refuses the close.
    if (!view || !view->hwnd) return 0;
    if (GetFocus() != view->hwnd) SetFocus(view->hwnd);
  }
  switch (ASK_SAVE(buffer)) {
    case IDYES: return (view ? SAVEAS(view->hwnd) : SAVEBUFFER(buffer)) != 0;
    case IDNO: return 1;
    default: return 0;
  }
}

int QUERYCLOSEALLBUFFERS() {
  for (BUFFER* b = BHEADP; b; b = b->bnextp)
    if (!QUERYCLOSEBUFFER(b)) return 0;
  return 1;
}
