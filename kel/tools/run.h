// The Run command: a shell command line run in the current directory from a script in the
// editor's home, its output captured into a file that is offered when the command has ended.
#pragma once
#include <cstdint>
#include <string>

#include "kel/resources/dialog_run.h"
#include "platform/win.h"

extern std::string RUN_ARG;         // the command line last accepted (at most 127 bytes)
extern uint16_t REDIRECT;           // "Redirect output" is on
extern std::string RUN_OUTPUTFILE;  // the output file, a full path after the dialog's OK
// The output file and the directory of the last run that captured its output.
extern std::string SZRUNOUTPUT, SZRUNDIR;

constexpr int NRUNFIELD = 127;  // bytes of a command line or an output name

void RUN();  // the "run" command
BOOL RUNDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The poll for the output file of a captured run, every 250 ms.
void RUN_TIMERPROC(HWND hwnd, UINT message, UINT id, DWORD time);
void SAVE_RUN_ARG(const char* text);
void FILL_RUN_COMBOBOX(HWND dialog, int control);
