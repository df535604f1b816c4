// The private heap: a pointer bump in the newest block, or a fit from the free lists.
// Allocations have no header; the caller gives back the size it asked for.
#include "kel/core/memory.h"

#include <algorithm>
#include <cstdlib>

#include "kel/core/line_numbers.h"

static_assert(sizeof(HEAPBLOCK) % HEAPALIGN == 0, "the data area follows the header aligned");
static_assert(sizeof(FREECHUNK) <= HEAPALIGN, "a free chunk's bookkeeping fits one granule");

namespace {

char* DATA(HEAPBLOCK* h) { return reinterpret_cast<char*>(h + 1); }

uint64_t GRANULES(uint32_t n) {
  uint64_t m = std::max<uint32_t>(n, 1);
  return (m + HEAPALIGN - 1) / HEAPALIGN * HEAPALIGN;
}

// The list for chunks of s bytes.
int LIST(uint64_t s) {
  if (s < 1024) return static_cast<int>(s / 16);
  int log2 = 63 - __builtin_clzll(s);
  return std::min(64 + log2 - 10, NFREELISTS - 1);
}

void MARK(FREELISTS& f, int i) {
  if (f.heads[i])
    f.nonempty[i / 64] |= uint64_t{1} << (i % 64);
  else
    f.nonempty[i / 64] &= ~(uint64_t{1} << (i % 64));
}

// The first list from i on that holds a chunk, or -1.
int FIRST_FROM(const FREELISTS& f, int i) {
  for (int w = i / 64; w < 2; ++w) {
    uint64_t bits = f.nonempty[w];
    if (w == i / 64) bits &= ~uint64_t{0} << (i % 64);
    if (bits) return w * 64 + __builtin_ctzll(bits);
  }
  return -1;
}

// A chunk of at least m bytes from the free lists, or null. Only the list that m falls in
// may hold chunks too small for it, and only a few of those are looked at; every chunk of a
// later list is big enough.
FREECHUNK* TAKE(FREELISTS& f, uint32_t m) {
  int i = LIST(m);
  FREECHUNK** pp = &f.heads[i];
  for (int looked = 0; *pp && looked < 8; ++looked, pp = &(*pp)->nextp) {
    if ((*pp)->size >= m) {
      FREECHUNK* c = *pp;
      *pp = c->nextp;
      MARK(f, i);
      return c;
    }
  }
  int j = i + 1 < NFREELISTS ? FIRST_FROM(f, i + 1) : -1;
  if (j < 0) return nullptr;
  FREECHUNK* c = f.heads[j];
  f.heads[j] = c->nextp;
  MARK(f, j);
  return c;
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
  if (FREECHUNK* c = TAKE(b->freep, std::max<uint32_t>(n, 1))) {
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
  int i = LIST(c->size);
  c->nextp = b->freep.heads[i];
  b->freep.heads[i] = c;
  MARK(b->freep, i);
}

int FREEPRIVATEHEAP(BUFFER* b) {
  b->heapp.reset();
  b->freep = FREELISTS{};
  NUMBERS_CLEAR(b);
  return 1;
}
