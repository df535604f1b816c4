// The templates of dialogs 23 (the search), 24 (the list) and "GrepStatus" (2, modeless, while
// searching).
#pragma once
#include "platform/win.h"

constexpr UINT IDD_GREP = 23, IDD_FILELIST = 24, IDD_GREPSTATUS = 2;
inline constexpr char SZGREPSTATUS[] = "GrepStatus";
constexpr int IDC_GREPPATTERN = 601, IDC_GREPFILES = 631, IDC_GREPIGNORECASE = 632, IDC_GREPREGEXP = 633,
              IDC_GREPDIR = 634, IDC_GREPDIRS = 635, IDC_LISTPATTERN = 640, IDC_LISTFILES = 641,
              IDC_SEARCHING = 507, IDC_FOUNDLABEL = 794, IDC_FOUNDFILE = 795;

void REGISTER_GREPDLGS();
