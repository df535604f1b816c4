// The terminal backend: the window system shown in the user's terminal.
#pragma once
#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/tty/caps.h"

namespace platform {

// A backend on the process's terminal (stdin and stdout), set up from the environment; null
// when either is not a terminal.
std::unique_ptr<Backend> make_tty_backend();

// A backend on the terminal behind in_fd / out_fd, with the given capabilities.
std::unique_ptr<Backend> make_tty_backend(int in_fd, int out_fd, const tty::Caps& caps);

}  // namespace platform
