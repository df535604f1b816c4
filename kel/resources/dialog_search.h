// The templates of the Find (20) and Replace (21) dialogs and of the replace confirmation,
// which is found by its name "ConfirmReplace" (and by number 1).
#pragma once
#include "platform/win.h"

constexpr UINT IDD_FIND = 20, IDD_REPLACE = 21, IDD_CONFIRMREPLACE = 1;
inline constexpr char SZCONFIRMREPLACE[] = "ConfirmReplace";

constexpr int IDC_PATTERN = 601, IDC_IGNORECASE = 602, IDC_REGEXP = 603, IDC_PREVIOUS = 604,
              IDC_REPLACEMENT = 610, IDC_CONFIRM = 611, IDC_QUESTION = 750, IDC_HELP = 642;

// Registers the three templates unless they are registered already.
void REGISTER_SEARCHDLGS();
