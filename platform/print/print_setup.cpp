// The drivers' setup dialogs (being written).
#include "platform/print/print_impl.h"

namespace platform::print {
int file_setup(HWND, const char*, DEVMODE*, bool) { return IDCANCEL; }
bool paper_size(short paper, int* width, int* length) {
  switch (paper) {
    case DMPAPER_LETTER: *width = 21590, *length = 27940; return true;
    case DMPAPER_LEGAL: *width = 21590, *length = 35560; return true;
    case DMPAPER_A4: *width = 21000, *length = 29700; return true;
    case DMPAPER_A5: *width = 14800, *length = 21000; return true;
    default: return false;
  }
}
}  // namespace platform::print
