// Running a peer tool for the benchmarks: the best wall time of several runs and what it wrote,
// started with posix_spawn so that copying a large benchmark process does not count against it.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/timing.h"

namespace bench {

// Best of `runs`: seconds, and the tool's standard output (to /dev/null when discard). The
// tool runs in the C locale.
inline std::pair<double, std::string> TOOL(std::vector<std::string> args, int runs = 3, bool discard = false) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  char lc[] = "LC_ALL=C";
  char* envp[] = {lc, nullptr};
  double best = 1e9;
  std::string out;
  for (int run = 0; run < runs; run++) {
    int fd[2];
    if (pipe(fd) != 0) return {-1, ""};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (discard)
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    else
      posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    const auto t0 = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp) != 0) return {-1, ""};
    close(fd[1]);
    out.clear();
    char buf[4096];
    for (ssize_t n; (n = read(fd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    best = std::min(best, SECONDS(t0));
    close(fd[0]);
    posix_spawn_file_actions_destroy(&actions);
  }
  return {best, out};
}

}  // namespace bench
