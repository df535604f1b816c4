// The setup program's resources: the string table, the dialogs and their controls.
#pragma once
#include "platform/win.h"

// Messages (the string table).
enum : UINT {
  IDS_NOMEMORY = 1001,
  IDS_NOINF = 1002,
  IDS_NOSPACE = 1003,
  IDS_NODIR = 1004,
  IDS_CANCELASK = 1005,
  IDS_NOTINSTALLED = 1006,
  IDS_INSTALLED = 1009,
  IDS_INSTALLEDNOPM = 1010,
  IDS_COPYNOMEM = 1011,
  IDS_COPYNOSRC = 1012,
  IDS_COPYNODST = 1013,
  IDS_BADINFLINE = 1014,   // the description file refused at a line
  IDS_BADINF = 1015,       // the description file refused as a whole
  IDS_BADDSTCHARS = 1016,  // a destination a Program Manager command cannot hold
  IDS_COPYWRITE = 1017,    // a write or close of the copy failed
  IDS_COPYREAD = 1018,     // a read of the copy failed
  IDS_NOSPACEINFO = 1019,  // the free space of the destination cannot be learnt
  IDS_NOLOCK = 1020,       // the lock against a second copy cannot be taken
  IDS_PMBADVALUE = 1025,   // a value a Program Manager command cannot hold
  // Why a description file is refused.
  IDS_INF_TOOBIG = 1030,
  IDS_INF_LONGLINE,
  IDS_INF_NOEQUALS,
  IDS_INF_NOGROUPCOMMA,
  IDS_INF_FILEFIELDS,
  IDS_INF_PMFIELDS,
  IDS_INF_LONGVALUE,
  IDS_INF_NUMBER,
  IDS_INF_TOOMANY,
  IDS_INF_ABSOLUTE,
  IDS_INF_DOTDOT,
  IDS_INF_BADFILENAME,
  IDS_INF_BADDIRNAME,
  IDS_INF_UNKNOWNDIR,
  IDS_INF_UNKNOWNDISK,
  IDS_INF_UNLISTEDFILE,
  IDS_INF_COMMANDCHARS,
  IDS_INF_CONTROL,
  IDS_INF_UNREADABLE,
  // Status texts.
  IDS_CREATINGDIR = 1060,
  IDS_COPYING = 1061,
};

// Dialog 1, the destination, and dialog 3, the status window.
constexpr UINT IDD_WELCOME = 1, IDD_STATUS = 3;
constexpr int IDC_DESTINATION = 101, IDC_STATUSTEXT = 103;

// Registers the string table, the dialog templates, or both.
void REGISTER_SETUP_STRINGS();
void REGISTER_SETUP_DIALOGS();
void REGISTER_SETUP_RESOURCES();
