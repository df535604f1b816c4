// The templates of the Compare dialog (16) and of the modeless window "Diff2" (4).
#pragma once
#include "platform/win.h"

constexpr UINT IDD_COMPARE = 16, IDD_DIFF = 4;
inline constexpr char SZDIFF2[] = "Diff2";
constexpr int IDC_FILE1 = 730, IDC_FILE2 = 731, IDC_LINE1 = 732, IDC_LINE2 = 733, IDC_HORIZONTAL = 760,
              IDC_VERTICAL = 761, IDC_DIFFSTEP = 770, IDC_DIFFTEXT = 771;

void REGISTER_COMPAREDLGS();
