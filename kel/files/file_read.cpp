// Reading files into buffers. A file is read whole into one allocation of the buffer's heap and
// its lines point into it; their records are carved from a few large allocations, numbered and
// linked by their place. A big file is read and split by several threads, each its own stretch:
// most of the time goes to the system giving out fresh memory, which goes faster in parallel.
// Line ends: LF, or CR LF when every LF follows a CR, or CR in a file without any LF.
#include "kel/files/file_read.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <thread>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "kel/core/error.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/files/file.h"
#include "kel/files/file_identity.h"

// Big enough that a read costs little beside the splitting, small enough to stay in the cache.
uint32_t NREADCHUNK = 1 << 20;
int NREADTHREADS = 8;  // more gain little: the threads then wait on one another in the system
uint64_t NREADSTRETCH = 0;

namespace {

constexpr uint32_t NLINESPERBLOCK = 1 << 20;  // line records per allocation (40 MB)

uint32_t STRIPPED(const char* s, uint32_t n) {
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return n;
}

// For each byte of cs: the bits of the bytes equal to it among the 64 from p (fewer before
// end), bit i for p[i].
template <int K>
void MASKS(const char* p, const char* end, const char (&cs)[K], uint64_t (&masks)[K]) {
  for (uint64_t& m : masks) m = 0;
#ifdef __SSE2__
  if (end - p >= 64) {
    for (int i = 0; i < 4; ++i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      for (int k = 0; k < K; ++k) {
        auto bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(cs[k]))));
        masks[k] |= uint64_t{bits} << (16 * i);
      }
    }
    return;
  }
#endif
  auto n = static_cast<int>(std::min<ptrdiff_t>(end - p, 64));
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < K; ++k)
      if (p[i] == cs[k]) masks[k] |= uint64_t{1} << i;
}

// The bits set in x, without a call where the machine has no instruction for it.
int BITS(uint64_t x) {
#ifdef __POPCNT__
  return std::popcount(x);
#else
  x -= (x >> 1) & 0x5555555555555555;
  x = (x & 0x3333333333333333) + ((x >> 2) & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
#endif
}

// The places of one byte in [from, end), one after another; end when there are no more.
class FINDER {
 public:
  FINDER(const char* from, const char* end, char c) : blk_(from), end_(end), c_{c} { LOAD(); }
  const char* NEXT() {
    while (!bits_) {
      blk_ += 64;
      if (blk_ >= end_) return end_;
      LOAD();
    }
    const char* p = blk_ + std::countr_zero(bits_);
    bits_ &= bits_ - 1;
    return p;
  }

 private:
  void LOAD() {
    uint64_t m[1];
    MASKS(blk_, end_, c_, m);
    bits_ = m[0];
  }
  const char* blk_;
  const char* end_;
  const char c_[1];
  uint64_t bits_ = 0;
};

// Runs f(0) … f(n - 1): here and, while they can be had, on up to one thread a core, each
// taking the next part not yet taken. The threads take no signals: those stay with the editor's
// own thread.
template <class F>
void ON_THREADS(int n, const F& f) {
  std::atomic<int> next{0};
  auto work = [&] {
    for (int t; (t = next.fetch_add(1)) < n;) f(t);
  };
  int helpers = std::min(n, static_cast<int>(std::thread::hardware_concurrency())) - 1;
  std::vector<std::thread> threads;
  if (helpers > 0) {
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    try {
      threads.reserve(static_cast<size_t>(helpers));
      while (static_cast<int>(threads.size()) < helpers) threads.emplace_back(work);
    } catch (const std::exception&) {
      // No more threads: the parts are shared among those there are.
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }
  work();
  for (std::thread& t : threads) t.join();
}

// One stretch of the file, read and split by one thread.
struct PART {
  uint64_t start = 0, end = 0;
  uint64_t nlf = 0, ncr = 0;  // its line feeds and carriage returns
  bool bare = false;          // an LF after its first byte follows no CR
  bool ok = true;             // read whole
  uint64_t nseps = 0;         // its line ends
  uint64_t first = 0;         // the index of its first line
  uint64_t count = 0;         // the lines that begin in it
};

struct Reader {
  Reader(BUFFER* buffer, bool stripping) : b(buffer), strip(stripping) {}
  BUFFER* b;
  bool strip;
  int kind = LINEEND_LF;
  bool ended = false;  // the file ends with a line end
  bool empty = false;
  bool nomem = false;

  char* text = nullptr;
  const char* source = nullptr;  // the bytes when they are in memory already
  uint64_t len = 0;
  uint64_t piece = std::max<uint32_t>(NREADCHUNK, 1);  // bytes of one read
  char sep = '\n';
  std::vector<LINE*> blocks;  // the line records, NLINESPERBLOCK a block
  uint64_t nlines = 0;

  LINE* REC(uint64_t i) const { return blocks[i / NLINESPERBLOCK] + i % NLINESPERBLOCK; }

  // Reads the part's bytes a piece at a time and counts its line ends while the piece is in
  // the cache. Whether its first byte follows a CR is looked at when every part is in.
  void COUNT(HFILE fh, PART& pt) const {
    static constexpr char ends[2] = {'\n', '\r'};
    uint64_t carry = pt.start == 0 ? 0 : 1;  // the last byte looked at was a CR
    for (uint64_t at = pt.start; at < pt.end;) {
      auto n = static_cast<uint32_t>(std::min(piece, pt.end - at));
      if (source) {
        std::memcpy(text + at, source + at, n);
      } else if (_lreadat(fh, text + at, n, static_cast<LONG>(at)) != n) {
        pt.ok = false;  // a failed read, or the file shrank meanwhile
        return;
      }
      const char* end = text + at + n;
      for (const char* p = text + at; p < end; p += 64) {
        uint64_t m[2];
        MASKS(p, end, ends, m);
        pt.nlf += static_cast<uint64_t>(BITS(m[0]));
        pt.ncr += static_cast<uint64_t>(BITS(m[1]));
        pt.bare |= (m[0] & ~((m[1] << 1) | carry)) != 0;
        carry = (m[1] >> (std::min<ptrdiff_t>(end - p, 64) - 1)) & 1;
      }
      at += n;
    }
  }

  // Makes the records of the lines that begin in the part: the first line of the file, and
  // each line after a line end of the part. Its last line may reach into the next part.
  void SPLIT(const PART& pt) const {
    if (pt.count == 0) return;
    const char* end = text + len;
    const char* begin = text;
    if (pt.start > 0) begin = FINDER(text + pt.start, end, sep).NEXT() + 1;
    bool crlf = kind == LINEEND_CRLF;
    FINDER seps(begin, end, sep);
    LINE* lp = REC(pt.first);
    LINE* prev = pt.first > 0 ? REC(pt.first - 1) : nullptr;
    for (uint64_t i = pt.first;; ++i) {
      LINE* next = i + 1 == nlines ? nullptr : (i + 1) % NLINESPERBLOCK ? lp + 1 : REC(i + 1);
      const char* q = seps.NEXT();
      auto used = static_cast<uint32_t>(q - begin);
      lp->text = const_cast<char*>(begin);
      lp->size = q == end ? used : used + 1;
      if (q != end && crlf) --used;
      lp->used = strip ? STRIPPED(begin, used) : used;
      lp->nkept = static_cast<uint32_t>(i);
      lp->nstamp = NUMBERS_READSTAMP;
      lp->prevp = prev;
      lp->nextp = next;
      if (q == end || static_cast<uint64_t>(q - text) >= pt.end || q + 1 == end) return;
      begin = q + 1;
      prev = lp;
      lp = next;
    }
  }

  // The kind of line ends from the counts, and where each part's lines go.
  void ARRANGE(std::vector<PART>& parts) {
    uint64_t nlf = 0, ncr = 0;
    bool bare = false;
    for (PART& pt : parts) {
      if (pt.start > 0 && text[pt.start] == '\n' && text[pt.start - 1] != '\r') pt.bare = true;
      nlf += pt.nlf;
      ncr += pt.ncr;
      bare |= pt.bare;
    }
    sep = nlf || !ncr ? '\n' : '\r';
    kind = nlf ? (bare ? LINEEND_LF : LINEEND_CRLF) : ncr ? LINEEND_CR : LINEEND_LF;
    ended = text[len - 1] == sep;
    nlines = 0;
    for (PART& pt : parts) {
      pt.nseps = sep == '\n' ? pt.nlf : pt.ncr;
      pt.first = nlines;
      pt.count = (pt.start == 0) + pt.nseps - (ended && pt.end == len);
      nlines += pt.count;
    }
  }

  bool RECORDS() {
    for (uint64_t i = 0; i < nlines; i += NLINESPERBLOCK) {
      auto n = static_cast<uint32_t>(std::min<uint64_t>(NLINESPERBLOCK, nlines - i));
      auto* blk = static_cast<LINE*>(XALLOC(b, n * static_cast<uint32_t>(sizeof(LINE))));
      if (!blk) {
        nomem = true;
        return false;
      }
      blocks.push_back(blk);
    }
    return true;
  }

  bool EMPTY_LINE() {
    auto* text = static_cast<char*>(XALLOC(b, 16));
    auto* lp = text ? static_cast<LINE*>(XALLOC(b, sizeof(LINE))) : nullptr;
    if (!lp) {
      nomem = true;
      return false;
    }
    *lp = LINE{0, NUMBERS_READSTAMP, nullptr, nullptr, 0, 0, text};
    b->firstp = lp;
    b->nlines = 1;
    NUMBERS_READ(b, 1, lp);
    return true;
  }

  bool READ(HFILE fh) {
    LONG flen = _llseek(fh, 0, SEEK_END_);
    if (flen < 0) return false;
    len = static_cast<uint64_t>(flen);
    return LOAD(fh);
  }

  // Text in memory, taken as a file of those bytes is.
  bool READ(const std::string& bytes) {
    source = bytes.data();
    len = bytes.size();
    return LOAD(HFILE_ERROR);
  }

  bool LOAD(HFILE fh) {
    b->firstp = nullptr;
    b->nlines = 0;
    if (len > UINT32_MAX) {
      nomem = true;
      return false;
    }
    empty = len == 0;
    if (empty) return EMPTY_LINE();
    text = static_cast<char*>(XALLOC(b, static_cast<uint32_t>(len)));
    if (!text) {
      nomem = true;
      return false;
    }

    int n = static_cast<int>(std::clamp<uint64_t>(len / (4 * piece), 1, std::max(1, NREADTHREADS)));
    std::vector<PART> parts(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
      parts[t].start = len * static_cast<uint64_t>(t) / static_cast<uint64_t>(n);
      parts[t].end = len * static_cast<uint64_t>(t + 1) / static_cast<uint64_t>(n);
    }
    if (NREADSTRETCH > 0 && NREADSTRETCH < len) {
      n = 2;
      parts.assign(2, PART{});
      parts[0].end = parts[1].start = NREADSTRETCH;
      parts[1].end = len;
    }
    ON_THREADS(n, [&](int t) { COUNT(fh, parts[t]); });
    for (const PART& pt : parts)
      if (!pt.ok) return false;
    ARRANGE(parts);
    if (!RECORDS()) return false;  // nlines fits 32 bits: a file is under 2 GB
    ON_THREADS(n, [&](int t) { SPLIT(parts[t]); });
    b->firstp = REC(0);
    b->nlines = static_cast<uint32_t>(nlines);
    NUMBERS_READ(b, b->nlines, REC(nlines - 1));
    return true;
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
    NUMBERS_CLEAR(b);
    return 0;
  }
  b->lineend = static_cast<LINEEND>(r.kind);
  b->fileid = FILE_IDENTITY(path, file_descriptor(fh));
  b->lockfh = 0;
  LOCKERROR = 0;
  if (_lclose(fh) != 0) MessageBox(0, "File close error", "ReadFile", MB_OK);
  // An empty file is never kept locked; the lock needs a descriptor opened for writing.
  if (CONFIG.locking && !r.empty) b->lockfh = LOCK_PATH(path);
  return 1;
}

namespace {

// b's text, lines and undo store replaced by those fresh was read into.
void TAKE_STORAGE(BUFFER* b, BUFFER& fresh) {
  RESETUNDO(b);  // its records live in the heap that goes now
  b->heapp = std::move(fresh.heapp);
  b->freep = fresh.freep;
  b->firstp = fresh.firstp;
  b->nlines = fresh.nlines;
  b->numbers = std::move(fresh.numbers);
  b->lineend = fresh.lineend;
  b->lockfh = fresh.lockfh;
  b->fileid = fresh.fileid;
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
}

}  // namespace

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
    if (lock > 0) b->lockfh = LOCK_PATH(b->fname);
    return 0;
  }
  TAKE_STORAGE(b, fresh);
  return 1;
}

int READTEXT(BUFFER* b, const std::string& bytes) {
  FREADNOMEM = 0;
  BUFFER fresh{};
  Reader r{&fresh, CONFIG.striptrailing != 0};
  if (!r.READ(bytes)) {
    FREADNOMEM = r.nomem;
    return 0;
  }
  fresh.lineend = static_cast<LINEEND>(r.kind);
  TAKE_STORAGE(b, fresh);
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
