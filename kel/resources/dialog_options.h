// The templates of the Editing Defaults (25), File Defaults (26) and Preferences (27) dialogs.
#pragma once
#include "platform/win.h"

constexpr UINT IDD_EDITOPTIONS = 25, IDD_FILEOPTIONS = 26, IDD_PREFERENCES = 27;

// Preferences.
constexpr int IDC_SYSTEMFONT = 620, IDC_ANSIFONT = 621, IDC_OEMFONT = 622, IDC_BLOCK = 623,
              IDC_UNDERLINE = 624, IDC_BAR = 625, IDC_BLINK = 626, IDC_TYPEREPLACES = 684,
              IDC_CUTLINE = 689, IDC_RESTORESESSION = 687, IDC_UNDOLEVELS = 690;
// Editing Defaults.
constexpr int IDC_AUTOINDENT = 681, IDC_EXPANDTABS = 682, IDC_TABSIZE = 683, IDC_RMARGIN = 688;
// File Defaults.
constexpr int IDC_DEFEXT = 680, IDC_BACKUP = 685, IDC_STRIPTRAILING = 686, IDC_STARTDIR = 692,
              IDC_ASMINUTES = 693, IDC_ASCHANGES = 694, IDC_LOCKING = 695, IDC_ALTHELP = 696,
              IDC_KEYFILE = 706, IDC_DEFTAGFILE = 776;
constexpr int IDC_OPTIONSHELP = 642;

// Registers the three templates unless they are registered already.
void REGISTER_OPTIONSDLGS();
