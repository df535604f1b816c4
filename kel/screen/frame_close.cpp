// The questions before modified buffers are closed.
#include "kel/files/file_save.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "kel/screen/misc.h"

int QUERYCLOSEBUFFER(BUFFER* buffer) {
  if (!buffer || !(buffer->flags & BF_MODIFIED)) return 1;
  Window* view = nullptr;
  if (buffer->fname.empty()) {
    // An untitled buffer is shown, so that the question says which one it is.
    view = FINDWINDOW(buffer);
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
