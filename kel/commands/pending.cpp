// Stand-ins for the commands and state of modules not written yet; see pending.h.
#include "kel/commands/pending.h"

#include <algorithm>
#include <vector>

// The command stand-ins: a command whose operation is listed here does nothing yet. None is
// left.
const std::vector<COMMANDPROC> STANDINS = {
};

int IS_STANDIN(COMMANDPROC run) {
  return std::find(STANDINS.begin(), STANDINS.end(), run) != STANDINS.end();
}
