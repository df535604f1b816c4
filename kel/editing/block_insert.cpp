// Inserting a text of several lines at the cursor.
#include <cstring>

#include "kel/core/line.h"
#include "kel/editing/block.h"

unsigned long INSERT_LINES(size_t nbreaks, const std::function<std::string_view()>& next) {
  Window* w = CURWP;
  LINE* lp = w->dotp;
  uint32_t o = w->doto;
  bool was_modified = CURBP->flags & BF_MODIFIED;
  unsigned long count = 0;
  bool ok = true;
  // The lines are broken first, so that each line is filled to its final length and none is
  // ever longer on the way: a text that fits line by line is never refused as too long.
  for (size_t i = 0; i < nbreaks && ok; ++i) {
    ok = INSERTCR();
    if (ok) ++count;
  }
  LINE* line = lp;
  for (size_t i = 0; i <= nbreaks && ok; ++i, line = line->nextp) {
    std::string_view piece = next();
    w->dotp = line;
    w->doto = i == 0 ? o : 0;
    ok = INSERTTEXT(piece.data(), static_cast<uint32_t>(piece.size()));
    if (ok) count += piece.size();
  }
  w->dotp = lp;
  w->doto = o;
  // What was inserted lies in one run from the cursor on, so a refusal can take it out again.
  if (!ok && count && LDELETE(count)) {
    count = 0;
    if (!was_modified) CURBP->flags &= static_cast<uint8_t>(~BF_MODIFIED);
  }
  w->dotp = lp;
  w->doto = o;
  if (count) LCHANGE(WFHARD);
  return count;
}

unsigned long INSERT_STRING(const char* s) { return s ? INSERT_STRING(s, std::strlen(s)) : 0; }

unsigned long INSERT_STRING(const char* s, size_t n) {
  if (!s) return 0;
  auto is_break = [](char c) { return c == '\r' || c == '\n'; };
  // The end of the line break that starts at i.
  auto after_break = [&](size_t i) { return i + (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n' ? 2 : 1); };
  size_t nbreaks = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!is_break(s[i])) continue;
    ++nbreaks;
    i = after_break(i) - 1;
  }
  size_t at = 0;
  return INSERT_LINES(nbreaks, [&] {
    size_t from = at;
    while (at < n && !is_break(s[at])) ++at;
    std::string_view piece(s + from, at - from);
    if (at < n) at = after_break(at);
    return piece;
  });
}
