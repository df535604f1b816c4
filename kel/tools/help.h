// Help: the editor's own help file, the topics of the dialogs' Help buttons, the system's manual
// (the SDK help of this system) and an alternate help file.
#pragma once
#include <string>

#include "kel/kel.h"

extern std::string SZHELPFILENAME;     // the editor's help file, found on first use
extern std::string SZSDKHELPFILENAME;  // "man:", the system's manual, once it was asked for
extern const char SZVALID[];           // the characters of an identifier

void HELP();                   // "editor_help": the index of the editor's help
void CONTEXT_HELP(int topic);  // the topic of a dialog's Help button
void SDK_HELP();               // "sdk_help": the index of the manual's sections 2 and 3
void SDK_FUNCTION_HELP();      // "sdk_function_help": the manual's page of the word at the cursor
void ALT_HELP();               // "alt_help": the alternate help file (or manual page) of the settings
// Closes the viewer of every help file used, as the frame goes.
void HELP_QUIT_ALL();

// The identifier at the cursor of the current view (letters, digits and '_', at most 79), or an
// empty text; the cursor does not move.
std::string GET_TOKEN();
