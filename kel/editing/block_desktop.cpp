// Reading the desktop's clipboard through wl-paste or xclip, and choosing between its text and
// the editor's own.
#include "kel/editing/block_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "kel/editing/block.h"
#include "platform/win.h"

extern char** environ;

namespace {

// Long enough for a local clipboard tool, short enough that a stuck one never holds the
// editor up noticeably.
constexpr auto NREADTIME = std::chrono::milliseconds(250);

std::string SZSNAPSHOT;   // the desktop's text when the editor last copied
bool FSNAPSHOT = false;   // SZSNAPSHOT was taken

}  // namespace

std::string FIND_PROGRAM(const std::string& name) {
  const char* path = GetEnv("PATH");
  std::string dirs = path ? path : "";
  size_t from = 0;
  while (from <= dirs.size()) {
    size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    std::string dir = dirs.substr(from, to - from);
    from = to + 1;
    // An empty or relative entry would run a program of the folder the editor stands in.
    if (dir.empty() || dir[0] != '/') continue;
    std::string file = dir + "/" + name;
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0) return file;
  }
  return {};
}

namespace {

// Runs argv (its program a full path, no shell) with its output into *out. 1 when it ended well
// in time; a program still running at the deadline is killed.
int RUN_READER(std::vector<const char*> argv, std::string* out) {
  argv.push_back(nullptr);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  // A session of its own: it never reads the terminal the editor owns.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, &attr, const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return 0;
  }

  using clock = std::chrono::steady_clock;
  auto deadline = clock::now() + NREADTIME;
  auto left = [&] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
  };
  bool ended = false, fits = true;
  char buf[16384];
  while (int ms = left()) {
    pollfd p{fds[0], POLLIN, 0};
    int r = poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    ssize_t k = read(fds[0], buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      ended = true;
      break;
    }
    if (out->size() + static_cast<size_t>(k) >= NMAXBLOCK) {
      fits = false;
      break;
    }
    out->append(buf, static_cast<size_t>(k));
  }
  close(fds[0]);

  int status = 0;
  pid_t w;
  while ((w = waitpid(pid, &status, WNOHANG)) == 0 && left() > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (w == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return 0;
  }
  return ended && fits && w == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int DEFAULT_READER(std::string* out) {
  if (!platform::has_backend() || !platform::backend().has_desktop())
    return 0;
  return READ_DESKTOP_CLIPBOARD(out);
}

// The text as the desktop keeps it: CR LF pairs become LF, as the clipboard's offer makes them.
std::string DESKTOP_FORM(const char* s, size_t n) {
  std::string t;
  t.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (!(s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')) t += s[i];
  return t;
}

}  // namespace

int (*DESKTOPREADER)(std::string* out) = DEFAULT_READER;

int READ_DESKTOP_CLIPBOARD(std::string* out) {
  out->clear();
  std::string program;
  if (GetEnv("WAYLAND_DISPLAY") && !(program = FIND_PROGRAM("wl-paste")).empty())
    return RUN_READER({program.c_str(), "--no-newline", "--type", "text"}, out);
  if (GetEnv("DISPLAY") && !(program = FIND_PROGRAM("xclip")).empty())
    return RUN_READER({program.c_str(), "-o", "-selection", "clipboard"}, out);
  return 0;
}

void DESKTOP_COPIED() {
  SZSNAPSHOT.clear();
  if (!DESKTOPREADER) return;
  // An empty or unreadable desktop clipboard counts as empty: any text there later is newer.
  if (!DESKTOPREADER(&SZSNAPSHOT)) SZSNAPSHOT.clear();
  FSNAPSHOT = true;
}

int DESKTOP_NEWER(const char* ours, size_t n, std::string* out) {
  std::string now;
  if (!DESKTOPREADER || !DESKTOPREADER(&now) || now.empty()) return 0;
  if (ours && now == DESKTOP_FORM(ours, n)) return 0;
  if (FSNAPSHOT && now == SZSNAPSHOT) return 0;
  *out = std::move(now);
  return 1;
}
