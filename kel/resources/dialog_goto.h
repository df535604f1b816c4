// The Goto Line dialog's template.
#pragma once
#include "platform/win.h"

constexpr UINT IDD_GOTOLINE = 18;
constexpr int IDC_LINENUMBER = 408;

void REGISTER_GOTODLG();
