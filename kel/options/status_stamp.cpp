// The date stamp, and the save state of the current buffer in the same form of date and time.
#include <sys/stat.h>

#include <ctime>

#include "kel/editing/block.h"
#include "kel/editing/undo.h"
#include "kel/editing/undo_store.h"
#include "kel/options/status.h"
#include "kel/screen/move.h"

std::string FORMAT_STAMP(int year, int month, int day, int hour, int minute) {
  // Two digits of the year, from 2000 on too: "01-01-00", "12-21-26".
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  return format("%02d-%02d-%02d %d:%02d%cm", month, day, ((year % 100) + 100) % 100, h12, minute, hour < 12 ? 'a' : 'p');
}

std::string STAMP_TEXT(int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  if (!::localtime_r(&t, &tm)) return {};
  return FORMAT_STAMP(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

std::string GET_STAMP() { return STAMP_TEXT(static_cast<int64_t>(::time(nullptr))); }

std::string STATUS_STRING() {
  if (!CURBP) return {};
  std::string s = CURBP->flags & BF_MODIFIED ? "Modified; " : "Not modified; ";
  struct stat st {};
  if (CURBP->fname.empty() || ::stat(CURBP->fname.c_str(), &st) != 0) return s + "new file";
  return s + "last saved " + STAMP_TEXT(st.st_mtim.tv_sec);
}

void STAMP() {
  if (!CURWP) return;
  if (CURBP->mode & MODE_READONLY) {
    MessageBeep(0);
    return;
  }
  if (CURWP->marked) {
    if (CONFIG.typereplaces) {
      DELETE_BLOCK();
    } else {
      BEGINNING_OF_BLOCK();
    }
  }
  const std::string stamp = GET_STAMP();
  const bool was_modified = CURBP->flags & BF_MODIFIED;
  const unsigned long n = INSERT_STRING(stamp.c_str());
  if (!n) return;
  SAVEUNDOINFO(UNDO_INSERTED, nullptr, n);
  // Written after the insertion, the record holds the modified bit of after it: undo of a stamp
  // into a saved buffer leaves it unmodified.
  if (UNDORECORD* r = CURBP->undotailp; r && r->kind == UNDO_INSERTED && !was_modified)
    r->flags &= static_cast<uint8_t>(~UF_MODIFIED);
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  CURWP->doto += static_cast<uint32_t>(n);  // behind the stamp, which has no line break
  ++CURBP->nchanges;
}
