// The templates of the Current Buffer and Window List dialogs, and their controls.
#pragma once
#include "platform/win.h"

constexpr UINT IDD_CURRENTBUFFER = 12, IDD_WINDOWLIST = 29;
constexpr int IDC_BUFFERFILE = 507, IDC_BUFFERSTATE = 660, IDC_TABSPACING = 683, IDC_EXPANDTABS = 682,
              IDC_WORDWRAP = 720, IDC_RIGHTMARGIN = 688, IDC_AUTOINDENT = 681, IDC_BUFFERREADONLY = 505;
constexpr int IDC_WINDOWS = 641, IDC_CLOSEWINDOW = 740, IDC_OPENWINDOW = 742, IDC_SAVEWINDOW = 710,
              IDC_SAVEALLWINDOWS = 741;

void REGISTER_STATUS_DIALOGS();
