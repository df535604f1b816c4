// Dialog 10: the name to save under (Save As) or to write the block to.
#pragma once
#include "kel/kel.h"

BOOL SAVEASDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
