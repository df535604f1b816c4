// The status message. To be replaced by the status line module: it keeps the text only, the
// status window that paints it does not exist yet.
#include "kel/options/status.h"

#include <cstring>

#include "kel/core/utf8.h"

std::string SZSTATUS;

void STATUS_OUT(const char* text, int) {
  auto n = static_cast<uint32_t>(std::strlen(text));
  uint32_t o = 0;
  for (int chars = 0; o < n && chars < 126; ++chars) o = UTF8_NEXT(text, n, o);
  std::string out(1, ' ');
  out.append(text, o);
  SZSTATUS = std::move(out);
}

void STATUS_CLEAR() { SZSTATUS.clear(); }
