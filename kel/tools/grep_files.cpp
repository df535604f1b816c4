// The files of a search and the test of one file: read whole, a plain text looked for in all
// of it at once (it cannot span a line end), a pattern matched line by line.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "kel/kel.h"
#include "kel/search/magic.h"
#include "kel/search/search.h"
#include "kel/tools/grep.h"

namespace {

std::string JOIN(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// One entry of a directory: its name and whether it is a folder (links to folders are not)
// or a file (links to files are).
struct ENTRY {
  std::string name;
  bool dir;
  bool file;
  bool operator<(const ENTRY& o) const { return name < o.name; }
};

// The entries of a directory, sorted, so that every search lists in the same order.
std::vector<ENTRY> ENTRIES(const std::string& dir) {
  std::vector<ENTRY> out;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      ENTRY en{e->d_name, e->d_type == DT_DIR, e->d_type == DT_REG};
      if (e->d_type == DT_UNKNOWN) en.dir = is_directory(JOIN(dir, en.name), false);
      if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) en.file = is_file(JOIN(dir, en.name));
      out.push_back(std::move(en));
    }
    ::closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The files of dir matching name, then those of each folder below when deep.
void WALK(const std::string& dir, const std::string& name, bool deep, std::vector<std::string>& out,
          std::unordered_set<std::string>& seen) {
  std::vector<std::string> below;
  for (const ENTRY& e : ENTRIES(dir)) {
    if (deep && e.dir) {
      below.push_back(JOIN(dir, e.name));
    } else if (e.file && wildcard_match(name, e.name)) {
      std::string p = JOIN(dir, e.name);
      if (seen.insert(p).second) out.push_back(std::move(p));
    }
  }
  for (const std::string& d : below) WALK(d, name, deep, out, seen);
}

char FOLD(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string PLAIN;    // the text, folded unless exact
bool EXACT = false;
bool MAGIC = false;

}  // namespace

std::vector<std::string> GREP_FILES(const std::string& specs) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  size_t p = 0;
  while (p < specs.size()) {
    while (p < specs.size() && (specs[p] == ' ' || specs[p] == '\t')) ++p;
    size_t e = p;
    while (e < specs.size() && specs[e] != ' ' && specs[e] != '\t') ++e;
    if (e == p) break;
    std::string spec = specs.substr(p, e - p);
    p = e;
    size_t slash = spec.rfind('/');
    std::string dir = slash == std::string::npos ? "" : spec.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? spec : spec.substr(slash + 1);
    bool deep = false;
    if (dir == "**/" || (dir.size() > 3 && dir.compare(dir.size() - 4, 4, "/**/") == 0)) {
      deep = true;
      dir.resize(dir.size() - 3);
    }
    std::string full = full_path(dir.empty() ? "." : dir);
    if (name.empty() || !is_directory(full)) continue;
    WALK(full, name, deep, out, seen);
  }
  return out;
}

int PREPARE_GREP() {
  EXACT = CONFIG.grepexact != 0;
  MAGIC = CONFIG.grepmagic != 0;
  SEARCH.exact = static_cast<int16_t>(EXACT);
  if (MAGIC) return MAKEPAT(GREP_ARG.c_str(), RE_PAT) != 0;
  PLAIN = GREP_ARG;
  if (!EXACT) std::transform(PLAIN.begin(), PLAIN.end(), PLAIN.begin(), FOLD);
  return !PLAIN.empty();
}

int SEARCHFILE(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  std::string data(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < data.size()) {
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0) {
      ::close(fd);
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  if (!MAGIC) {
    if (EXACT) return ::memmem(data.data(), data.size(), PLAIN.data(), PLAIN.size()) != nullptr;
    auto hash = [](char c) { return std::hash<char>()(FOLD(c)); };
    auto eq = [](char a, char b) { return FOLD(a) == b || FOLD(a) == FOLD(b); };
    std::boyer_moore_horspool_searcher s(PLAIN.begin(), PLAIN.end(), hash, eq);
    return std::search(data.begin(), data.end(), s) != data.end();
  }
  LINE after{0, 0, nullptr, nullptr, 0, 0, nullptr};  // so that the line tested is never the last
  for (size_t b = 0; b <= data.size();) {
    size_t nl = data.find('\n', b);
    size_t end = nl == std::string::npos ? data.size() : nl;
    size_t used = end > b && data[end - 1] == '\r' ? end - 1 - b : end - b;
    if (nl == std::string::npos && used == 0 && b > 0) break;
    LINE lp{0, 0, &after, nullptr, static_cast<uint32_t>(used), static_cast<uint32_t>(used), data.data() + b};
    if (MATCHLINE(&lp, 0, RE_PAT)) return 1;
    if (nl == std::string::npos) break;
    b = nl + 1;
  }
  return 0;
}

std::string SHORTENPATHNAME(const std::string& path, int width) {
  auto cells = [](const std::string& s, size_t from) {
    int n = 0;
    for (size_t i = from; i < s.size(); ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return n;
  };
  if (cells(path, 0) <= width) return path;
  int room = width - 3 - 3;
  if (room < 0 || path.size() < 4) return "";
  size_t cut = std::string::npos;
  for (size_t i = path.size() - 1; i > 3 && cells(path, i) < room; --i)
    if (path[i] == '/') cut = i;
  if (cut == std::string::npos) return path;
  return path.substr(0, 3) + "..." + path.substr(cut);
}
