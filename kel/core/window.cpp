// The view list.
#include "kel/core/window.h"

#include "kel/core/buffer.h"

Window* Window::wheadp = nullptr;
int Window::nCount = 0;
Window* CURWP = nullptr;

Window::Window() {
  Window** pp = &wheadp;
  while (*pp) pp = &(*pp)->wnextp;
  *pp = this;
}

Window::~Window() {
  if (bp && bp->nwindows > 0 && --bp->nwindows == 0) BDISCARD(bp);
  for (Window** pp = &wheadp; *pp; pp = &(*pp)->wnextp) {
    if (*pp == this) {
      *pp = wnextp;
      break;
    }
  }
  // A destroyed view must not stay current until another window is activated.
  if (CURWP == this) CURWP = nullptr;
}

void SETCURRENTWINDOW(Window* w) {
  CURWP = w;
  if (w) CURBP = w->bp;
}
