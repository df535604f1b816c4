// Automatic indentation of new lines.
#include "kel/core/line.h"
#include "kel/core/typing.h"
#include "kel/core/typing_cursor.h"
#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/screen/display.h"

using namespace typing;

std::string SZINDENT;

int SETINDENT() {
  const LINE* lp = CURWP->dotp;
  uint32_t n = 0;
  while (BLANKAT(lp, n)) ++n;
  SZINDENT.assign(lp->text, n);
  return static_cast<int>(n);
}

int AUTOINDENT() {
  if (REFUSED()) return 0;
  int n = SETINDENT();
  // The break and the indentation are recorded apart, each once it stands: an indentation the
  // line cannot take must not be undone as if it had been inserted.
  SAVEUNDOINFO(UNDO_NEWLINE, nullptr, 0);
  if (!INSERTCR()) return 0;
  if (n > 0) {
    uint32_t start = CURWP->doto;
    if (!INSERTTEXT(SZINDENT.data(), static_cast<uint32_t>(n))) return 0;
    uint32_t end = CURWP->doto;
    CURWP->doto = start;
    SAVEUNDOINFO(UNDO_INSERTED, nullptr, static_cast<unsigned long>(n));
    CURWP->doto = end;
  }
  DELETE_SPACE_RIGHT();
  return 1;
}

void DELETE_SPACE_RIGHT() {
  LINE* lp = CURWP->dotp;
  uint32_t end = CURWP->doto;
  while (BLANKAT(lp, end)) ++end;
  if (end == CURWP->doto || REFUSED()) return;
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->MOVEANCHOR();
  CURWP->doto = end;
  DELETE_BLOCK();
}
