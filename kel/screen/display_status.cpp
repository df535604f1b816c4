// The one-line status message, shown by the status line window.
#include <cstring>

#include "kel/screen/display_status.h"

#include "kel/core/utf8.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"

HWND HWNDSTATUS = 0;
std::string SZSTATUS;
int32_t NSTATUSSHOWN = -1;

namespace {

void SHOW_NOW() {
  if (!HWNDSTATUS) return;
  InvalidateRect(HWNDSTATUS, nullptr, FALSE);
  UpdateWindow(HWNDSTATUS);
}

}  // namespace

void STATUS_OUT(const char* text, int now) {
  auto n = static_cast<uint32_t>(std::strlen(text));
  uint32_t o = 0;
  for (int chars = 0; o < n && chars < 126; ++chars) o = UTF8_NEXT(text, n, o);
  std::string out(1, ' ');
  out.append(text, o);
  SZSTATUS = std::move(out);
  NSTATUSSHOWN = static_cast<uint16_t>(NCOMMAND + 1);  // the number the input of this moment ends with
  if (now) SHOW_NOW();
}

void STATUS_CLEAR() {
  SZSTATUS.clear();
  SHOW_NOW();
}
