// Paths: full paths by lexical normalisation, the current directory, wildcards.
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

// The last directory seen, for when the current one has been removed under us.
std::mutex cwd_mutex;
std::string last_cwd = "/";

}  // namespace

std::string current_directory() {
  std::error_code ec;
  std::string dir = std::filesystem::current_path(ec).string();
  std::lock_guard lock(cwd_mutex);
  // A failed lookup, or a result that is not absolute, gives the last good directory, at first
  // "/".
  if (ec || dir.empty() || dir[0] != '/') return last_cwd;
  last_cwd = dir;
  return dir;
}

std::string system_path(const std::string& path) {
  // PATH_MAX counts the terminating null, so a path of exactly that many characters is already too
  // long.
  if (path.size() < PATH_MAX || path.empty() || path[0] != '/') return path;
  const std::string cwd = current_directory();
  // The slash check keeps "/home/ab" from passing as lying under "/home/a".
  if (cwd.size() > 1 && path.size() > cwd.size() + 1 && path.compare(0, cwd.size(), cwd) == 0 &&
      path[cwd.size()] == '/')
    return path.substr(cwd.size() + 1);
  return path;
}

bool change_directory(const std::string& dir) {
  if (dir.empty() || ::chdir(dir.c_str()) != 0) return false;
  // Called for its side effect: it records the new directory in last_cwd as the fallback.
  current_directory();
  return true;
}

// Works on the text alone, so links are not resolved: "/a/link/../b/./c" becomes "/a/b/c" wherever
// link points. A trailing slash is dropped, and the path need not exist.
std::string full_path(const std::string& name) {
  std::string source = !name.empty() && name[0] == '/' ? name : current_directory() + "/" + name;
  // These are views into source, which must stay unchanged until out is built.
  std::vector<std::string_view> parts;
  std::string_view rest = source;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();  // ".." of the root is the root
      continue;
    }
    parts.push_back(part);
  }
  if (parts.empty()) return "/";
  std::string out;
  for (auto part : parts) {
    out += '/';
    out += part;
  }
  return out;
}

bool wildcard_match(const std::string& pattern, const std::string& name) {
  // Also takes names without a dot and names starting with one; with other patterns FNM_PERIOD
  // wants a leading dot matched explicitly, so "*.c" does not match ".a.c".
  if (pattern == "*.*") return !name.empty();
  return ::fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0;
}

bool has_extension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.find('.', start) != std::string::npos;
}

bool is_file(const std::string& path) {
  struct stat st {};
  return ::stat(system_path(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& path, bool follow_links) {
  struct stat st {};
  std::string p = system_path(path);
  return (follow_links ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) == 0 && S_ISDIR(st.st_mode);
}
