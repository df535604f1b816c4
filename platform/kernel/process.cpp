// Starting programs from an argument list, without a shell, and collecting their ends.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>

#include "platform/dde/dde.h"
#include "platform/kernel/kernel.h"

extern char** environ;

namespace {

// Children of WinExec, whose ends nobody asks for; reaped on the next start.
std::mutex detached_mutex;
std::vector<int> detached;

void reap_detached() {
  std::lock_guard lock(detached_mutex);
  std::erase_if(detached, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// A posix_spawn object with its init and destroy calls tied to a scope.
template <class T, int (*Init)(T*), int (*Destroy)(T*)>
struct Scoped {
  T a;
  Scoped() { Init(&a); }
  ~Scoped() { Destroy(&a); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;
};
using SpawnActions = Scoped<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                            posix_spawn_file_actions_destroy>;
using SpawnAttr = Scoped<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

}  // namespace

int start_program(const std::vector<std::string>& argv, const std::string& dir) {
  reap_detached();
  if (argv.empty() || argv[0].empty()) {
    errno = ENOENT;
    return 0;
  }
  std::vector<char*> args;
  for (const auto& s : argv) args.push_back(const_cast<char*>(s.c_str()));
  args.push_back(nullptr);

  // The terminal belongs to the editor: the child gets /dev/null and a session of its own.
  SpawnActions actions;
  posix_spawn_file_actions_addopen(&actions.a, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions.a, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions.a, 1, 2);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions.a, dir.c_str());

  // Ignored or blocked signals of the editor would otherwise pass on to the child.
  SpawnAttr attr;
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr.a, &all);
  posix_spawnattr_setsigmask(&attr.a, &none);
  posix_spawnattr_setflags(&attr.a, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions.a, &attr.a, args.data(), environ);
  if (rc != 0) {
    errno = rc;
    return 0;
  }
  return pid;
}

int wait_program(int pid, int* status, bool block) {
  if (pid <= 0) return -1;
  int st = 0;
  pid_t r;
  do {
    r = ::waitpid(pid, &st, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r <= 0) return r;
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : WIFSIGNALED(st) ? 128 + WTERMSIG(st) : st;
  return r;
}

std::vector<std::string> split_command_line(const std::string& cmdline) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : cmdline) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

void release_program(int pid) {
  if (pid <= 0) return;
  std::lock_guard lock(detached_mutex);
  detached.push_back(pid);
}

UINT WinExec(const char* cmdline, int show) {
  std::vector<std::string> words = split_command_line(cmdline ? cmdline : "");
  // The platform's own programs go by their names, never by a file of that name on $PATH.
  if (int r = platform::start_builtin_program(words, show); r >= 0) return static_cast<UINT>(r);
  int pid = start_program(words);
  if (pid > 0) {
    std::lock_guard lock(detached_mutex);
    detached.push_back(pid);
    return 33;
  }
  switch (errno) {
    case ENOMEM:
    case EAGAIN: return 0;
    case ENOTDIR: return 3;
    case EACCES:
    case ENOEXEC: return 11;
    default: return 2;
  }
}
