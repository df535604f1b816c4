// Titles, view lookups, the recent-files list and centred dialogs.
#include "kel/screen/misc.h"

#include <algorithm>

#include "kel/core/init.h"
#include "kel/screen/frame.h"

HWND HWNDDIALOG = 0;

std::string BUFFER_NAME(const BUFFER* buffer) {
  return buffer->fname.empty() ? format("%s-%d", SZUNTITLED, buffer->untitled) : buffer->fname;
}

void SET_TITLES(BUFFER* buffer) {
  int k = 0;
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (w->bp != buffer) continue;
    ++k;
    w->title = BUFFER_NAME(buffer);
    if (buffer->nwindows > 1) w->title += format(":%d", k);
    if (w->hwnd) SetWindowText(w->hwnd, w->title.c_str());
  }
}

Window* FINDWINDOW(const BUFFER* buffer) {
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->bp == buffer) return w;
  return nullptr;
}

Window* FINDWINDOW(const char* name) {
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    if (w->bp && w->bp->fname == name) return w;
  return nullptr;
}

void SAVE_FILENAME(const char* name) {
  auto& list = CONFIG.recentfiles;
  auto found = std::find(list.begin(), list.end(), name);
  auto last = found != list.end() ? found : list.end() - 1;
  std::move_backward(list.begin(), last, last + 1);
  list[0] = name;
}

int DIALOGBOXINSTANCE(uintptr_t id, DLGPROC proc, HWND owner, LPARAM value) {
  const DialogTemplate* found = FindDialogResource(id);
  if (!found) return -1;
  DialogTemplate t = *found;
  // Centred on the frame's client area, in dialog units, placed on the screen so that the
  // owner's own position does not matter; never off the frame's left or top edge.
  POINT origin;
  if (HWNDFRAME) ClientToScreen(HWNDFRAME, &origin);
  int x = (CXFRAME * 4 / std::max<int>(NDIALOGBASEWIDTH, 1) - t.cx) / 2;
  int y = (CYFRAME * 8 / std::max<int>(NDIALOGBASEHEIGHT, 1) - t.cy) / 2;
  t.x = origin.x + std::max(x, 0);
  t.y = origin.y + std::max(y, 0);
  t.style |= DS_ABSALIGN;
  int r = DialogBoxIndirectParam(HINST, &t, owner, proc, value);
  HWNDDIALOG = 0;
  return r;
}
