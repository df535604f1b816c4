// A program given the terminal for a while: the backend lends it, and the screen is shown
// whole again once the program has ended.
#include "platform/backend/backend.h"
#include "platform/wnd.h"

int run_in_terminal(const std::vector<std::string>& argv, const std::string& dir) {
  int status = platform::backend().run_attached(argv, dir);
  if (status == -2) {
    const int pid = start_program(argv, dir);
    if (pid <= 0) return -1;
    wait_program(pid, &status, true);
  }
  platform::backend().invalidate();
  platform::flush();
  return status;
}
