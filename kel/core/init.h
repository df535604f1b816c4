// The running copy's program-wide handles and figures, its window classes, and the About box.
#pragma once
#include <cstdint>
#include <string>

#include "kel/kel.h"

inline constexpr char SZVERSION[] = "Version 1.00.16";
inline constexpr char SZBUILDDATE[] = "September 30, 1991";
inline constexpr char SZFRAMECLASS[] = "EditFrame";
inline constexpr char SZDOCUMENTCLASS[] = "EditDocument";
inline constexpr char SZSTATUSCLASS[] = "EditStatus";

extern HINSTANCE HINST;
extern std::string SZPREFIX;  // the editor's home directory, ending with '/'
extern WORD WWINVER;          // low byte major, high byte minor version of the window system
extern uint16_t F30;          // running on version 3.0 exactly
extern int16_t NDIALOGBASEWIDTH, NDIALOGBASEHEIGHT;
extern HWND HWNDFRAME, HWNDCLIENT;
extern uint16_t FSTARTEDASICON;
extern HCURSOR HHOURGLASS;
extern int16_t NSTATUSCOLS;  // width of the status line in characters
extern UINT WTIMERID;        // the frame's timer 1
extern HGLOBAL HMEMPS1;      // the default printer record; 0 when there is none

// Registers the frame, document and status line classes (and the resources); 0 on failure.
int INITAPPLICATION(HINSTANCE instance);
// The instance handle, SZPREFIX, the history lists and the caret blink time; 0 on failure.
int INITINSTANCE(HINSTANCE instance);
void GET_PREFIX();
// A file shipped with the editor (the help file, the key maps): beside the program, or in the
// share folder of an installed one (../share/kel). The path beside the program when neither
// holds it.
std::string SHIPPEDFILE(const std::string& name);

// Free system resources in percent; -1 when they cannot be found out (always, here: the
// system has no such figure).
int GETSYSTEMRESOURCES();
BOOL ABOUTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
