// The template of dialog 19, "Goto Tag".
#pragma once
#include "platform/win.h"

constexpr UINT IDD_GOTOTAG = 19;
constexpr int IDC_TAGNAME = 775, IDC_TAGFILE = 776, IDC_TAGIGNORECASE = 602, IDC_TAGHELP = 642;

void REGISTER_TAGDLG();
