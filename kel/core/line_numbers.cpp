// Line numbers kept by runs: see line_numbers.h.
#include "kel/core/line_numbers.h"

#include <algorithm>

namespace {

// Enough runs for a few places of editing; a run beyond that is forgotten, which costs a walk
// later and never a wrong number.
constexpr size_t NMAXRUNS = 32;

uint32_t NUMBER_IN(const NUMRUN& r, uint32_t kept) {
  return static_cast<uint32_t>(static_cast<int64_t>(kept) + r.delta);
}

// The index of the run lp belongs to, or -1.
long RUNOF(const LINENUMBERS& ns, const LINE* lp) {
  if (!lp->nstamp) return -1;
  const auto& r = ns.runs;
  auto it = std::upper_bound(r.begin(), r.end(), lp, [](const LINE* l, const NUMRUN& x) {
    return l->nstamp < x.stamp || (l->nstamp == x.stamp && l->nkept < x.lo);
  });
  if (it == r.begin()) return -1;
  --it;
  if (it->stamp != lp->nstamp || lp->nkept > it->hi) return -1;
  return it - r.begin();
}

bool KNOWN(const LINENUMBERS& ns, const LINE* lp, uint32_t* n) {
  long i = RUNOF(ns, lp);
  if (i < 0) return false;
  *n = NUMBER_IN(ns.runs[static_cast<size_t>(i)], lp->nkept);
  return true;
}

void FORGET_RUN(LINENUMBERS& ns, size_t i) {
  if (ns.runs[i].stamp == ns.grow) ns.grow = 0;
  ns.runs.erase(ns.runs.begin() + static_cast<long>(i));
}

// Keeps the number of runs small: the shortest goes, but never the one just made (the last).
void TRIM(LINENUMBERS& ns) {
  if (ns.runs.size() <= NMAXRUNS) return;
  size_t worst = 0;
  for (size_t i = 1; i + 1 < ns.runs.size(); ++i)
    if (ns.runs[i].hi - ns.runs[i].lo < ns.runs[worst].hi - ns.runs[worst].lo) worst = i;
  FORGET_RUN(ns, worst);
}

// Makes the count lines from `from` on, numbered first and up, a run: the end of the run that
// may grow when it ends just before them, else a new one.
void NUMBER_SPAN(BUFFER* bp, const LINE* from, uint32_t first, uint32_t count) {
  LINENUMBERS& ns = bp->numbers;
  if (ns.nextstamp == UINT32_MAX) {
    NUMBER_ALL(bp);
    return;
  }
  long before = from->prevp ? RUNOF(ns, from->prevp) : -1;
  if (before >= 0 && ns.runs[static_cast<size_t>(before)].stamp == ns.grow &&
      from->prevp->nkept == ns.runs[static_cast<size_t>(before)].hi) {
    NUMRUN& r = ns.runs[static_cast<size_t>(before)];
    for (uint32_t i = 0; i < count; ++i, from = from->nextp) {
      from->nstamp = r.stamp;
      from->nkept = ++r.hi;
    }
    return;
  }
  uint32_t stamp = ns.nextstamp++;
  for (uint32_t i = 0; i < count; ++i, from = from->nextp) {
    from->nstamp = stamp;
    from->nkept = first + i;
  }
  ns.runs.push_back({stamp, first, first + count - 1, 0});  // the newest stamp sorts last
  ns.grow = stamp;
  TRIM(ns);
}

// Every run that starts after the line numbered n moves by d.
void SHIFT_AFTER(LINENUMBERS& ns, uint32_t n, int64_t d) {
  for (NUMRUN& r : ns.runs)
    if (NUMBER_IN(r, r.lo) > n) r.delta += d;
}

}  // namespace

uint32_t LINENUMBER(BUFFER* bp, const LINE* lp) {
  LINENUMBERS& ns = bp->numbers;
  uint32_t n = 0;
  if (KNOWN(ns, lp, &n)) return n;
  if (!lp->prevp) return 0;
  // Both ways at once, to the nearest line with a number or the nearest end.
  const LINE* b = lp;
  const LINE* f = lp;
  for (uint32_t k = 1;; ++k) {
    if (b) {
      const LINE* next = b->prevp;
      if (!next) {
        NUMBER_SPAN(bp, b, 0, k);
        return k - 1;
      }
      b = next;
      if (KNOWN(ns, b, &n)) {
        NUMBER_SPAN(bp, b->nextp, n + 1, k);
        return n + k;
      }
    }
    if (f) {
      const LINE* next = f->nextp;
      if (!next) {
        ns.lastp = const_cast<LINE*>(f);
        NUMBER_SPAN(bp, lp, bp->nlines - k, k);
        return bp->nlines - k;
      }
      f = next;
      if (KNOWN(ns, f, &n)) {
        NUMBER_SPAN(bp, lp, n - k, k);
        return n - k;
      }
    }
  }
}

LINE* LASTLINE(BUFFER* bp) {
  LINE* lp = bp->numbers.lastp ? bp->numbers.lastp : bp->firstp;
  if (!lp) return nullptr;
  while (lp->nextp) lp = lp->nextp;
  return bp->numbers.lastp = lp;
}

LINE* NUMBERED_LINE(BUFFER* bp, uint64_t n, const LINE* near) {
  if (!bp->firstp) return nullptr;
  if (bp->nlines == 0 || n + 1 >= bp->nlines) return LASTLINE(bp);
  auto target = static_cast<uint32_t>(n);
  LINE* lp = bp->firstp;
  uint32_t at = 0;
  uint32_t dist = target;
  if (bp->nlines - 1 - target < dist) {
    lp = LASTLINE(bp);
    at = bp->nlines - 1;
    dist = at - target;
  }
  if (near) {
    uint32_t m = LINENUMBER(bp, near);
    uint32_t d = m > target ? m - target : target - m;
    if (d < dist) {
      lp = const_cast<LINE*>(near);
      at = m;
    }
  }
  while (at < target && lp->nextp) {
    lp = lp->nextp;
    ++at;
  }
  while (at > target && lp->prevp) {
    lp = lp->prevp;
    --at;
  }
  return lp;
}

void NUMBERS_CLEAR(BUFFER* bp) {
  bp->numbers.runs.clear();
  bp->numbers.nextstamp = NUMBERS_READSTAMP + 1;
  bp->numbers.grow = 0;
  bp->numbers.lastp = nullptr;
}

void NUMBERS_READ(BUFFER* bp, uint32_t n, LINE* last) {
  NUMBERS_CLEAR(bp);
  if (n) bp->numbers.runs.push_back({NUMBERS_READSTAMP, 0, n - 1, 0});
  bp->numbers.lastp = last;
}

void NUMBER_ALL(BUFFER* bp) {
  uint32_t n = 0;
  LINE* last = nullptr;
  for (LINE* lp = bp->firstp; lp; last = lp, lp = lp->nextp) {
    lp->nstamp = NUMBERS_READSTAMP;
    lp->nkept = n++;
  }
  bp->nlines = n;
  NUMBERS_READ(bp, n, last);
}

void NUMBERS_INSERTING(BUFFER* bp, const LINE* after, uint32_t count) {
  LINENUMBERS& ns = bp->numbers;
  uint32_t y = LINENUMBER(bp, after);
  SHIFT_AFTER(ns, y, count);
  long i = RUNOF(ns, after);
  if (i < 0) return;
  NUMRUN& r = ns.runs[static_cast<size_t>(i)];
  if (after->nkept == r.hi) return;
  // The new lines come between the two halves.
  NUMRUN upper{r.stamp, after->nkept + 1, r.hi, r.delta + count};
  r.hi = after->nkept;
  if (r.stamp == ns.grow) ns.grow = 0;
  ns.runs.insert(ns.runs.begin() + i + 1, upper);
  TRIM(ns);
}

void NUMBERS_REMOVING(BUFFER* bp, const LINE* lp) {
  LINENUMBERS& ns = bp->numbers;
  uint32_t d = LINENUMBER(bp, lp);
  if (ns.lastp == lp) ns.lastp = lp->prevp;
  SHIFT_AFTER(ns, d, -1);
  long i = RUNOF(ns, lp);
  if (i < 0) return;
  NUMRUN& r = ns.runs[static_cast<size_t>(i)];
  if (r.lo == r.hi) {
    FORGET_RUN(ns, static_cast<size_t>(i));
  } else if (lp->nkept == r.lo) {
    ++r.lo;
    --r.delta;
  } else if (lp->nkept == r.hi) {
    --r.hi;
  } else {
    NUMRUN upper{r.stamp, lp->nkept + 1, r.hi, r.delta - 1};
    r.hi = lp->nkept - 1;
    if (r.stamp == ns.grow) ns.grow = 0;
    ns.runs.insert(ns.runs.begin() + i + 1, upper);
    TRIM(ns);
  }
  lp->nstamp = 0;
}
