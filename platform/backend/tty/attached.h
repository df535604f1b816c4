// Running a program in the foreground of the terminal, as a shell runs a job.
#pragma once
#include <string>
#include <vector>

namespace platform::tty {

// Starts argv (in dir, when given) on the terminal tty_fd / out_fd as a process group of its
// own in the terminal's foreground, with the default signal handling, and waits for it; a stop
// (Ctrl+Z) is continued, since nobody here could continue it later. The terminal's foreground
// is ours again afterwards. Gives the status (exit code, or 128 + the signal), or -1.
int run_in_foreground(int tty_fd, int out_fd, const std::vector<std::string>& argv, const std::string& dir);

}  // namespace platform::tty
