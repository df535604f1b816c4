// The texts of undo records: a header (total size, number of pieces), the byte length of each
// piece, then the pieces' bytes. Pieces are the parts of the text between line breaks, so any
// byte of a line is kept as it is, NUL and line feed included.
#include <cstring>

#include "kel/core/memory.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"

namespace {

constexpr uint32_t NHEAD = 2 * sizeof(uint32_t);

uint32_t GET32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void PUT32(char* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }

// A text of npieces pieces and nbytes bytes, its header filled; null when it cannot be had.
char* NEWTEXT(uint64_t npieces, uint64_t nbytes) {
  uint64_t size = NHEAD + npieces * sizeof(uint32_t) + nbytes;
  if (size > UINT32_MAX) return nullptr;
  auto* t = static_cast<char*>(XALLOC(CURBP, static_cast<uint32_t>(size)));
  if (!t) return nullptr;
  PUT32(t, static_cast<uint32_t>(size));
  PUT32(t + sizeof(uint32_t), static_cast<uint32_t>(npieces));
  return t;
}

}  // namespace

char* UNDOTEXT_OF_BLOCK(const LINE* sp, uint32_t so, const LINE* ep, uint32_t eo) {
  uint64_t npieces = 1, nbytes = 0;
  for (const LINE* lp = sp;; lp = lp->nextp, ++npieces) {
    nbytes += (lp == ep ? eo : lp->used) - (lp == sp ? so : 0);
    if (lp == ep) break;
  }
  char* t = NEWTEXT(npieces, nbytes);
  if (!t) return nullptr;
  char* len = t + NHEAD;
  char* at = len + npieces * sizeof(uint32_t);
  for (const LINE* lp = sp;; lp = lp->nextp, len += sizeof(uint32_t)) {
    uint32_t from = lp == sp ? so : 0, to = lp == ep ? eo : lp->used;
    PUT32(len, to - from);
    if (to > from) std::memcpy(at, lp->text + from, to - from);
    at += to - from;
    if (lp == ep) break;
  }
  return t;
}

char* UNDOTEXT(const char* s, uint32_t n) {
  char* t = NEWTEXT(1, n);
  if (!t) return nullptr;
  PUT32(t + NHEAD, n);
  if (n) std::memcpy(t + NHEAD + sizeof(uint32_t), s, n);
  return t;
}

int INSERT_UNDOTEXT(const char* text) {
  if (!text) return 1;
  uint32_t npieces = GET32(text + sizeof(uint32_t));
  if (npieces == 0) return 1;
  const char* len = text + NHEAD;
  const char* at = len + uint64_t{npieces} * sizeof(uint32_t);
  unsigned long want = npieces - 1;
  for (uint32_t i = 0; i < npieces; ++i) want += GET32(len + i * sizeof(uint32_t));
  unsigned long got = INSERT_LINES(npieces - 1, [&] {
    std::string_view piece(at, GET32(len));
    at += piece.size();
    len += sizeof(uint32_t);
    return piece;
  });
  return got == want;
}

void FREE_UNDOTEXT(BUFFER* bp, char* text) {
  if (text) XFREE(bp, text, GET32(text));
}
