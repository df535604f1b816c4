// Stand-ins for the commands and state of modules not written yet; see pending.h.
#include "kel/commands/pending.h"

#include <algorithm>
#include <iterator>



void PRINT() {}
void PAGE_SETUP() {}
void PRINTER_SETUP() {}

// Every command stand-in above: a command whose operation is listed here does nothing yet.
const COMMANDPROC STANDINS[] = {
    PRINT, PAGE_SETUP, PRINTER_SETUP,
};

int IS_STANDIN(COMMANDPROC run) {
  return std::find(std::begin(STANDINS), std::end(STANDINS), run) != std::end(STANDINS);
}
