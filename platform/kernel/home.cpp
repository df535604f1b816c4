// The program's own file, the editor's home directory, the environment.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

// Locates the running program and the editor's home directory, using /proc, the environment and
// the password database. home_path only computes the path; home_directory also creates it, while
// home_problem inspects it without creating anything and returns an empty string when it has no
// objection. Nothing is cached, so a changed environment shows in the next call.
std::string env_or_empty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string user_home() {
  std::string home = env_or_empty("HOME");
  if (!home.empty()) return home;
  std::vector<char> buf(16384);
  struct passwd pw{};
  struct passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry, so found must be checked. pw_dir points
  // into buf and is copied into the result before buf goes away.
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return current_directory();
}

// mkdir -p, each new directory private to the user.
void make_private_dirs(const std::string& dir) {
  // "/a/b" makes "/a", then "/a/b"; starting at 1 avoids an empty first part.
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string part = dir.substr(0, i);
    // Only a directory created here gets the chmod, so existing ones keep their mode.
    if (::mkdir(part.c_str(), 0700) == 0) ::chmod(part.c_str(), 0700);
  }
}

}  // namespace

std::string module_path() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    // readlink truncates silently, so a completely full buffer may hold a cut path and is doubled
    // for another try.
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

int GetModuleFileName(HMODULE, char* buf, int n) {
  if (!buf || n <= 0) return 0;
  std::string path = module_path();
  size_t len = std::min(path.size(), static_cast<size_t>(n - 1));
  std::memcpy(buf, path.data(), len);
  buf[len] = '\0';
  return static_cast<int>(len);
}

namespace {

std::string home_path() {
  std::string dir = env_or_empty("KEL_HOME");
  if (dir.empty()) {
    std::string xdg = env_or_empty("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    dir = (!xdg.empty() && xdg[0] == '/' ? xdg : user_home() + "/.config") + "/kel";
  }
  return full_path(dir);
}

}  // namespace

std::string home_problem() {
  std::string dir = home_path();
  struct stat st{};
  // A missing directory is no problem, since home_directory creates it.
  if (::stat(dir.c_str(), &st) != 0) return errno == ENOENT ? std::string() : dir + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "the editor's home " + dir + " is not a folder";
  if (st.st_uid != ::geteuid()) return "the editor's home " + dir + " belongs to another user";
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return "the editor's home " + dir + " can be written by others (chmod go-w it)";
  return {};
}

std::string home_directory() {
  std::string dir = home_path();
  make_private_dirs(dir);
  return dir == "/" ? dir : dir + "/";
}

const char* GetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }
