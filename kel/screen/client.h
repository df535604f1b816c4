// The MDI client's subclass.
#pragma once
#include "kel/kel.h"

// Installs CLIENTWNDPROC on the MDI client.
void SUBCLASS_CLIENT();
LRESULT CLIENTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
