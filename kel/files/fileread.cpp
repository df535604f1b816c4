// Reading files into buffers. A file is read in chunks into the buffer's heap and its lines
// point into the chunks; a chunk ends after its last line feed, and the cut-off line begins
// the next chunk. Line ends: LF, or CR LF when every LF follows a CR, or CR in a file without
// any LF.
#include "kel/files/fileread.h"

#include <algorithm>
#include <cstring>

#include "kel/core/error.h"
#include "kel/core/line.h"
#include "kel/core/memory.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"

// Big enough that a read costs little beside the splitting, small beside a big file.
uint32_t NREADCHUNK = 1 << 20;

namespace {

constexpr int KIND_UNKNOWN = -1;
constexpr uint32_t KEEP_TAIL = 1024;  // a cut-off tail at least this long goes back to the heap

uint32_t STRIPPED(const char* s, uint32_t n) {
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return n;
}

struct Reader {
  BUFFER* b;
  bool strip;
  LINE* LASTLP = nullptr;
  int kind = KIND_UNKNOWN;
  bool ended = false;  // the file ends with a line end
  bool empty = false;
  bool nomem = false;

  bool ADD(char* text, uint32_t used, uint32_t size) {
    auto* lp = static_cast<LINE*>(XALLOC(b, sizeof(LINE)));
    if (!lp) {
      nomem = true;
      return false;
    }
    lp->text = text;
    lp->used = strip ? STRIPPED(text, used) : used;
    lp->size = size;
    lp->nextp = nullptr;
    lp->prevp = LASTLP;
    if (LASTLP)
      LASTLP->nextp = lp;
    else
      b->firstp = lp;
    LASTLP = lp;
    lp->number = b->nlines++;
    return true;
  }

  // A bare LF after CR LF ones: the file is an LF file, and the CRs so far are text.
  void TO_LF() {
    kind = LINEEND_LF;
    for (LINE* lp = b->firstp; lp; lp = lp->nextp)
      lp->used = strip ? STRIPPED(lp->text, lp->size - 1) : lp->size - 1;
  }

  // Splits [c, c + n) at line feeds. The range ends after a line feed, or at the file's end.
  bool SPLIT_LF(char* c, uint32_t n) {
    char* end = c + n;
    for (char* p = c; p < end;) {
      auto* q = static_cast<char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      uint32_t size, used;
      if (q) {
        size = static_cast<uint32_t>(q + 1 - p);
        used = size - 1;
        bool cr = used > 0 && p[used - 1] == '\r';
        if (kind == KIND_UNKNOWN)
          kind = cr ? LINEEND_CRLF : LINEEND_LF;
        else if (kind == LINEEND_CRLF && !cr)
          TO_LF();
        if (kind == LINEEND_CRLF) --used;
        ended = q + 1 == end;
      } else {
        size = used = static_cast<uint32_t>(end - p);
        ended = false;
      }
      if (!ADD(p, used, size)) return false;
      p += size;
    }
    return true;
  }

  // The whole of a file without line feeds, split at carriage returns.
  bool SPLIT_CR(char* c, uint32_t n) {
    kind = std::memchr(c, '\r', n) ? LINEEND_CR : LINEEND_LF;
    char* end = c + n;
    for (char* p = c; p < end;) {
      auto* q = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
      uint32_t used = static_cast<uint32_t>((q ? q : end) - p);
      uint32_t size = q ? used + 1 : used;
      ended = q && q + 1 == end;
      if (!ADD(p, used, size)) return false;
      p += size;
    }
    return true;
  }

  bool EMPTY_LINE() {
    auto* text = static_cast<char*>(XALLOC(b, 16));
    if (!text) {
      nomem = true;
      return false;
    }
    return ADD(text, 0, 0);
  }

  bool READ(HFILE fh) {
    LONG len = _llseek(fh, 0, SEEK_END_);
    if (len < 0 || _llseek(fh, 0, SEEK_BEGIN) != 0) return false;
    b->firstp = nullptr;
    b->nlines = 0;
    empty = len == 0;
    if (empty) return EMPTY_LINE();

    uint64_t unread = static_cast<uint64_t>(len);
    uint64_t cap = NREADCHUNK;
    char* carry = nullptr;  // the start of the cut-off line, read already
    uint32_t t = 0;         // its length
    uint32_t carry_chunk = 0;  // when the carry is a whole chunk: that chunk's size
    for (;;) {
      auto want = static_cast<uint32_t>(std::min<uint64_t>(t + unread, cap));
      auto* c = static_cast<char*>(XALLOC(b, want));
      if (!c) {
        nomem = true;
        return false;
      }
      if (t) std::memcpy(c, carry, t);
      if (carry_chunk)
        XFREE(b, carry, carry_chunk);
      else if (t >= KEEP_TAIL)
        XFREE(b, carry, t);
      UINT got = _lread(fh, c + t, want - t);
      if (got != want - t) return false;  // a failed read, or the file shrank meanwhile
      unread -= got;
      uint32_t have = want;
      if (unread == 0) return kind == KIND_UNKNOWN && !std::memchr(c, '\n', have) ? SPLIT_CR(c, have)
                                                                                : SPLIT_LF(c, have);
      auto* lf = static_cast<char*>(memrchr(c, '\n', have));
      if (!lf) {
        // The line does not fit: the next chunk is twice as big and starts with it.
        carry = c;
        t = have;
        carry_chunk = want;
        cap *= 2;
        continue;
      }
      auto k = static_cast<uint32_t>(lf + 1 - c);
      if (!SPLIT_LF(c, k)) return false;
      carry = c + k;
      t = have - k;
      carry_chunk = 0;
      cap = std::max<uint64_t>(NREADCHUNK, uint64_t{t} * 2);
    }
  }
};

}  // namespace

int FREADNOMEM = 0;

int READFILE(BUFFER* b, const char* path) {
  FREADNOMEM = 0;
  HFILE fh = _lopen(path, READ | OF_SHARE_EXCLUSIVE);
  if (fh == HFILE_ERROR) return 0;
  Reader r{b, CONFIG.striptrailing != 0};
  if (!r.READ(fh)) {
    FREADNOMEM = r.nomem;
    _lclose(fh);
    b->firstp = nullptr;
    b->nlines = 0;
    return 0;
  }
  b->lineend = r.kind == KIND_UNKNOWN ? LINEEND_LF : static_cast<LINEEND>(r.kind);
  // An empty file is never kept locked.
  if (CONFIG.locking && !r.empty) {
    b->lockfh = static_cast<int16_t>(fh);
  } else {
    b->lockfh = 0;
    if (_lclose(fh) != 0) MessageBox(0, "File close error", "ReadFile", MB_OK);
  }
  return 1;
}

int REREAD_BUFFER(BUFFER* b) {
  if (b->fname.empty()) return 0;
  // The buffer's own lock would refuse the exclusive open.
  int16_t lock = b->lockfh;
  if (lock > 0) {
    _lclose(lock);
    b->lockfh = 0;
  }
  BUFFER fresh{};
  if (!READFILE(&fresh, b->fname.c_str())) {
    if (lock > 0) {
      HFILE h = _lopen(b->fname.c_str(), READ | OF_SHARE_EXCLUSIVE);
      b->lockfh = static_cast<int16_t>(h > 0 ? h : 0);
    }
    return 0;
  }
  RESETUNDO(b);  // its records live in the heap that goes now
  b->heapp = std::move(fresh.heapp);
  b->freep = fresh.freep;
  b->firstp = fresh.firstp;
  b->nlines = fresh.nlines;
  b->lineend = fresh.lineend;
  b->lockfh = fresh.lockfh;
  b->flags &= static_cast<uint8_t>(~BF_MODIFIED);
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (w->bp != b) continue;
    w->linep = w->dotp = w->markp = w->startp = w->endp = b->firstp;
    w->doto = w->marko = w->starto = w->endo = 0;
    w->flags |= WFREFRAME | WFHARD | WFSCROLL;
    if (w == CURWP) {
      UNMARK();
    } else if (w->marked) {
      w->marked = 0;
      w->flags |= WFHARD;
    }
  }
  return 1;
}

unsigned long INSERT_FILE(const char* path) {
  HFILE fh = _lopen(path, READ);
  if (fh == HFILE_ERROR) return 0;
  BUFFER work{};
  Reader r{&work, false};
  bool ok = r.READ(fh);
  _lclose(fh);
  if (!ok) {
    if (r.nomem) NOMEM();
    return 0;
  }
  unsigned long count = 0;
  for (LINE* lp = work.firstp; lp; lp = lp->nextp) {
    if (!INSERTTEXT(lp->text, lp->used)) break;
    count += lp->used;
    if (!lp->nextp && !r.ended) break;
    if (!INSERTCR()) break;
    ++count;
  }
  return count;
}
