// Stand-ins for the commands and state of modules not written yet; see pending.h.
#include "kel/commands/pending.h"

#include <algorithm>
#include <iterator>

void HELP() {}
void ALT_HELP() {}
void SDK_HELP() {}
void SDK_FUNCTION_HELP() {}
void SETEDITOPTIONS() {}
void SETFILEOPTIONS() {}
void SETDISPLAYOPTIONS() {}
void FILE_STATUS() {}
void STAMP() {}
void WINDOW_LIST() {}
void ASSIGNKEY() {}
void PRINT() {}
void PAGE_SETUP() {}
void PRINTER_SETUP() {}
void CONTEXT_HELP(int) {}

// Every command stand-in above: a command whose operation is listed here does nothing yet.
const COMMANDPROC STANDINS[] = {
    HELP, ALT_HELP, SDK_HELP,
    SDK_FUNCTION_HELP, SETEDITOPTIONS, SETFILEOPTIONS, SETDISPLAYOPTIONS, FILE_STATUS, STAMP,
    WINDOW_LIST, ASSIGNKEY, PRINT, PAGE_SETUP, PRINTER_SETUP,
};

int IS_STANDIN(COMMANDPROC run) {
  return std::find(std::begin(STANDINS), std::end(STANDINS), run) != std::end(STANDINS);
}
