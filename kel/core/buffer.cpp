// The buffer list.
#include "kel/core/buffer.h"

#include <unistd.h>

#include <new>

#include "kel/core/handoff.h"
#include "kel/core/memory.h"

// Keeps the buffers in a singly linked list from BHEADP: BFIND appends to it, and BDISCARD unlinks
// a buffer, releases what it holds and deletes it, after which no pointer to it may be used.
BUFFER* BHEADP = nullptr;
BUFFER* CURBP = nullptr;

BUFFER* BFIND() {
  auto* b = new (std::nothrow) BUFFER{};
  if (!b) return nullptr;
  if (CONFIG.autoindent) b->mode |= MODE_AUTOINDENT;
  if (CONFIG.expandtabs) b->mode |= MODE_EXPANDTABS;
  b->tabsize = CONFIG.tabsize;
  b->rmargin = CONFIG.rmargin;
  b->astime = GetTickCount();
  BUFFER** pp = &BHEADP;
  while (*pp) pp = &(*pp)->bnextp;
  *pp = b;
  return b;
}

void BDISCARD(BUFFER* b) {
  if (b->lockfh > 0) _lclose(b->lockfh);
  if (b->asfd >= 0) ::close(b->asfd);
  for (BUFFER** pp = &BHEADP; *pp; pp = &(*pp)->bnextp) {
    if (*pp == b) {
      *pp = b->bnextp;
      break;
    }
  }
  FREEPRIVATEHEAP(b);
  // CURBP becomes null, not a neighbour; choosing another buffer is left to the caller.
  if (CURBP == b) CURBP = nullptr;
  HANDOFF_BUFFER_GONE(b);
  delete b;
}
