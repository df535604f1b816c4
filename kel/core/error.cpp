// The out-of-memory report.
#include "kel/core/error.h"

#include "kel/kel.h"

// Sets the flag before the message box opens; nothing here clears it.
uint16_t MEM_ERROR = 0;

void NOMEM() {
  MEM_ERROR = 1;
  MessageBox(GetFocus(), "Insufficient memory.", SZAPPNAME, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
}
