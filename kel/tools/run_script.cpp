// The script of a run: the steps of the command processor's batch file, written for /bin/sh.
#include "kel/tools/run_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win.h"

std::string SHELL_QUOTE(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string RUN_SCRIPT(const std::string& dir, const std::string& command, const std::string& tmp,
                       const std::string& out) {
  std::string s = "cd " + SHELL_QUOTE(dir) + " || exit\n";
  if (out.empty()) {
    // The command has the terminal; the screen is cleared first, and the user reads what it
    // wrote before the editor takes the screen back.
    s += "printf '\\033[H\\033[2J'\n";
    // Ctrl+C ends the whole command (a subshell), and the script goes on to its pause.
    s += "trap : INT\n";
    s += "(\n" + command + "\n)\n";
    s += "printf '\\nPress Enter to return to the editor. '\n";
    s += "read kel_pause\n";
    return s;
  }
  // A subshell, so that an exit in the command still leaves its output.
  s += "(\n" + command + "\n) >" + SHELL_QUOTE(tmp) + " 2>&1\n";
  s += "mv -f " + SHELL_QUOTE(tmp) + " " + SHELL_QUOTE(out) + "\n";
  return s;
}

std::string MAKE_RUN_TEMPFILE(const std::string& out) {
  size_t slash = out.rfind('/');
  if (slash == std::string::npos) return {};
  std::string dir = out.substr(0, slash + 1);
  uint32_t t = GetTickCount();
  // Eight characters of "~" and digits: consecutive counts may give one name, but the leading
  // digits change every ten steps, so the search ends.
  for (int tries = 0; tries < 100000; ++tries) {
    std::string name = "~" + std::to_string(++t);
    if (name.size() > 8) name.resize(8);
    std::string path = dir + name + ".tmp";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

int WRITE_RUN_SCRIPT(const std::string& path, const std::string& script) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  bool ok = ::fchmod(fd, 0600) == 0;
  for (size_t done = 0; ok && done < script.size();) {
    ssize_t n = ::write(fd, script.data() + done, script.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  return ok ? 1 : 0;
}

std::string RUN_SHELL() {
  const char* comspec = GetEnv("COMSPEC");
  struct stat st {};
  if (comspec && *comspec == '/' && ::stat(comspec, &st) == 0 && S_ISREG(st.st_mode) &&
      ::access(comspec, X_OK) == 0)
    return comspec;
  return "/bin/sh";
}
