// The private heap: a pointer bump in the newest block, or a first fit from the free list.
// Allocations have no header; the caller gives back the size it asked for.
#include "kel/core/memory.h"

#include <algorithm>
#include <cstdlib>

static_assert(sizeof(HEAPBLOCK) % HEAPALIGN == 0, "the data area follows the header aligned");
static_assert(sizeof(FREECHUNK) <= HEAPALIGN, "a free chunk's bookkeeping fits one granule");

namespace {

char* DATA(HEAPBLOCK* h) { return reinterpret_cast<char*>(h + 1); }

uint64_t GRANULES(uint32_t n) {
  uint64_t m = std::max<uint32_t>(n, 1);
  return (m + HEAPALIGN - 1) / HEAPALIGN * HEAPALIGN;
}

}  // namespace

void HEAPCHAIN_FREE::operator()(HEAPBLOCK* h) const {
  while (h) {
    HEAPBLOCK* older = h->nextp;
    std::free(h);
    h = older;
  }
}

long NXALLOCLEFT = -1;

void* XALLOC(BUFFER* b, uint32_t n) {
  if (NXALLOCLEFT == 0) return nullptr;
  if (NXALLOCLEFT > 0) --NXALLOCLEFT;
  uint64_t need = GRANULES(n);

  // A chunk given back is used from its start, which is aligned; its size need not be a
  // multiple of the granule, so it may serve a request it holds only just.
  for (FREECHUNK** pp = &b->freep; *pp; pp = &(*pp)->nextp) {
    FREECHUNK* c = *pp;
    if (c->size < std::max<uint32_t>(n, 1)) continue;
    *pp = c->nextp;
    if (c->size > need) XFREE(b, reinterpret_cast<char*>(c) + need, c->size - static_cast<uint32_t>(need));
    return c;
  }

  HEAPBLOCK* h = b->heapp.get();
  if (!h || h->used + need > h->size) {
    uint64_t size = std::max<uint64_t>(need, HEAPMINBLOCK);
    if (size > UINT32_MAX) return nullptr;
    auto* nb = static_cast<HEAPBLOCK*>(std::calloc(1, sizeof(HEAPBLOCK) + size));
    if (!nb) return nullptr;
    nb->size = static_cast<uint32_t>(size);
    if (h && size == need) {
      // A block that this request fills alone goes behind the newest, whose room stays in use.
      nb->used = nb->size;
      nb->nextp = h->nextp;
      h->nextp = nb;
      return DATA(nb);
    }
    nb->nextp = b->heapp.release();
    b->heapp.reset(nb);
    h = nb;
  }
  char* p = DATA(h) + h->used;
  h->used += static_cast<uint32_t>(need);
  return p;
}

void XFREE(BUFFER* b, void* p, uint32_t n) {
  if (!p) return;
  // Only the aligned part of the range can serve a later request; the rest is lost until the
  // heap is released.
  uintptr_t start = reinterpret_cast<uintptr_t>(p);
  uintptr_t end = start + n;
  start = (start + HEAPALIGN - 1) / HEAPALIGN * HEAPALIGN;
  if (end <= start || end - start < sizeof(FREECHUNK)) return;
  auto* c = reinterpret_cast<FREECHUNK*>(start);
  c->size = static_cast<uint32_t>(end - start);
  c->nextp = b->freep;
  b->freep = c;
}

int FREEPRIVATEHEAP(BUFFER* b) {
  b->heapp.reset();
  b->freep = nullptr;
  return 1;
}
