#include "kel/files/autosave.h"

void DELETE_AUTOSAVE(BUFFER* b) {
  if (!b || b->asname.empty()) return;
  if (platform::session_ending() && (b->flags & BF_MODIFIED)) return;
  OFSTRUCT of;
  OpenFile(b->asname.c_str(), &of, OF_DELETE);
  b->asname.clear();
}
