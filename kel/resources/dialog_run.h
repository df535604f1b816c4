// The template of the Run dialog (17).
#pragma once
#include "platform/win.h"

constexpr UINT IDD_RUN = 17;
constexpr int IDC_RUNDIR = 503, IDC_RUNCOMMAND = 670, IDC_REDIRECT = 671, IDC_OUTPUTFILE = 507,
              IDC_SAVERUN = 741;

void REGISTER_RUNDLG();
