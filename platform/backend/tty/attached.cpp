/*
 * Runs a child program as the terminal's foreground job and blocks until it ends.
 * run_in_foreground() prepares the child's descriptors and signal state, spawns it, passes the
 * terminal to its process group through foreground() and then loops on waitpid(). Once the spawn
 * has succeeded, each way out of the loop leads to the last foreground() call, which returns the
 * terminal to our own group.
 */
#include "platform/backend/tty/attached.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform::tty {

namespace {

// Gives the terminal's foreground to group pgrp; ignoring SIGTTOU meanwhile, which a process
// in the background would get for asking.
void foreground(int tty_fd, pid_t pgrp) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  // Changes the mask of the calling thread alone; the saved mask is put back right after the call.
  pthread_sigmask(SIG_BLOCK, &ttou, &old);
  (void)::tcsetpgrp(tty_fd, pgrp);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

int run_in_foreground(int tty_fd, int out_fd, const std::vector<std::string>& argv, const std::string& dir) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which outlive the spawn call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tty_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_adddup2(&actions, out_fd, 2);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // Ignored signals and the signal mask are inherited by a new program, so both are reset for the
  // child.
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  // Group 0 means a new group numbered like the child's pid, which is why pid also serves as the
  // group below.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err != 0) {
    // posix_spawnp() returns its error instead of setting errno, so it is copied there for the
    // caller.
    errno = err;
    return -1;
  }
  const pid_t ours = ::getpgrp();
  foreground(tty_fd, pid);
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WUNTRACED);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      status = -1;
      break;
    }
    if (WIFSTOPPED(status)) {
      // Stopped by Ctrl+Z, or by reading before it had the foreground.
      foreground(tty_fd, pid);
      ::kill(-pid, SIGCONT);
      continue;
    }
    // A child ended by SIGINT, signal 2, gives 130.
    status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    break;
  }
  foreground(tty_fd, ours);
  return status;
}

}  // namespace platform::tty
