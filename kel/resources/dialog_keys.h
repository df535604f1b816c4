// The template of the Key Assignments dialog (28).
#pragma once
#include "platform/win.h"

constexpr UINT IDD_ASSIGNKEY = 28;
constexpr int IDC_FUNCTION = 701, IDC_CURRENTKEYS = 702, IDC_KEY = 703, IDC_CURRENTFUNCTION = 704,
              IDC_MENUACCEL = 705, IDC_KEYMAPNAME = 706, IDC_ASSIGN = 707, IDC_UNASSIGN = 708,
              IDC_LOADKEYS = 709, IDC_SAVEKEYS = 710, IDC_KEYSHELP = 642;

// Registers the template unless it is registered already.
void REGISTER_ASSIGNKEYDLG();
