// The printing dialogs' templates: 3 "AbortDlg" (the cancel window), 7 "PrinterSetup",
// 13 (Page Setup) and 14 (the printer font).
#pragma once
#include "platform/win.h"

constexpr UINT IDD_ABORT = 3, IDD_PRINTERSETUP = 7, IDD_PAGESETUP = 13, IDD_PRINTERFONT = 14;
inline constexpr char SZABORTDLG[] = "AbortDlg", SZPRINTERSETUPDLG[] = "PrinterSetup";
constexpr int IDC_ABORTTEXT = 650;
constexpr int IDC_PRINTERS = 797, IDC_PRINTERSETUP = 798;
constexpr int IDC_HEADER = 780, IDC_FOOTER = 781, IDC_LEFT = 782, IDC_RIGHT = 783, IDC_TOP = 784,
              IDC_BOTTOM = 785, IDC_PRINTFONT = 788;
constexpr int IDC_FACES = 1002, IDC_SIZES = 1001;

void REGISTER_PRINT_DIALOGS();
