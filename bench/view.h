// A buffer in a view of its own, current, holding the given text (lines split at '\n').
#pragma once
#include <algorithm>
#include <string>

#include "kel/core/buffer.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/memory.h"
#include "kel/core/window.h"
#include "kel/screen/display.h"

namespace bench {

inline Window* VIEW(const std::string& text = "") {
  BUFFER* b = BFIND();
  auto* w = new Window;
  w->bp = b;
  b->nwindows = 1;
  SETCURRENTWINDOW(w);
  auto* lp = static_cast<LINE*>(XALLOC(b, sizeof(LINE)));
  *lp = LINE{};
  b->firstp = w->linep = w->dotp = w->markp = lp;
  b->nlines = 1;
  for (size_t o = 0; o < text.size();) {
    size_t e = std::min(text.find('\n', o), text.size());
    INSERTTEXT(text.data() + o, static_cast<uint32_t>(e - o));
    if (e < text.size()) INSERTCR();
    o = e + 1;
  }
  RENUMBER();
  w->dotp = w->linep = b->firstp;
  w->doto = 0;
  return w;
}

}  // namespace bench
