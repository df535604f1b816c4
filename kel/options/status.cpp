// The status line window.
#include "kel/options/status.h"

HWND HWNDSTATUS = 0;
