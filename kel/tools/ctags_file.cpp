// Reading tag files: the name's line (by bisection where the file says it is sorted), the
// file and definition a line names in either format, and where the tag file and the sources are.

#include <filesystem>

#include "kel/tools/ctags.h"

namespace {

char FOLD(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The name field of the line starting at p: up to the first blank or tab.
std::string_view NAME_AT(std::string_view tags, size_t p) {
  size_t e = p;
  while (e < tags.size() && tags[e] != '\t' && tags[e] != ' ' && tags[e] != '\n' && tags[e] != '\r') ++e;
  return tags.substr(p, e - p);
}

int COMPARE(std::string_view a, std::string_view b, bool fold) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(fold ? FOLD(a[i]) : a[i]);
    unsigned char y = static_cast<unsigned char>(fold ? FOLD(b[i]) : b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

size_t LINE_END(std::string_view tags, size_t p) {
  size_t e = tags.find('\n', p);
  return e == std::string_view::npos ? tags.size() : e;
}

// 0: not sorted; 1: sorted by bytes; 2: sorted with A-Z folded. Read from the header lines.
int SORTED(std::string_view tags) {
  static constexpr std::string_view kKey = "!_TAG_FILE_SORTED\t";
  for (size_t p = 0; p < tags.size() && tags[p] == '!'; p = LINE_END(tags, p) + 1)
    if (tags.substr(p, kKey.size()) == kKey && p + kKey.size() < tags.size()) {
      char c = tags[p + kKey.size()];
      return c == '1' ? 1 : c == '2' ? 2 : 0;
    }
  return 0;
}

// The rest of the line at p when it defines name, else false.
bool DEFINES(std::string_view tags, size_t p, std::string_view name, int exact, std::string* rest) {
  size_t e = LINE_END(tags, p);
  std::string_view line = tags.substr(p, e - p);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.substr(0, 6) == "!_TAG_") return false;
  if (line.size() <= name.size() || (line[name.size()] != ' ' && line[name.size()] != '\t')) return false;
  if (COMPARE(line.substr(0, name.size()), name, !exact) != 0) return false;
  rest->assign(line.substr(name.size() + 1));
  return true;
}

// The start of the first line at or after lo whose name is not below name, for lines sorted
// in that order from lo on.
size_t LOWER_BOUND(std::string_view tags, size_t lo, std::string_view name, bool fold) {
  size_t hi = tags.size();
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    size_t ls = mid;
    while (ls > lo && tags[ls - 1] != '\n') --ls;
    if (COMPARE(NAME_AT(tags, ls), name, fold) < 0)
      lo = std::min(LINE_END(tags, ls) + 1, tags.size());
    else
      hi = ls;
  }
  return lo;
}

// Text between delimiters d starting after p, with "\d" and "\\" unescaped; the position
// behind the closing delimiter in *end (npos when there is none).
std::string DELIMITED(std::string_view s, size_t p, char d, size_t* end) {
  std::string out;
  for (; p < s.size(); ++p) {
    if (s[p] == '\\' && p + 1 < s.size() && (s[p + 1] == d || s[p + 1] == '\\')) {
      out += s[++p];
    } else if (s[p] == d) {
      *end = p + 1;
      return out;
    } else {
      out += s[p];
    }
  }
  *end = std::string_view::npos;
  return out;
}

bool BLANK(char c) { return c == ' ' || c == '\t'; }

// "name<TAB>file<TAB>address[;"...]" as tag generators write it: the address a pattern between
// slashes or question marks, or a line number.
bool PARSE_GENERATED(std::string_view rest, TAGENTRY* out) {
  size_t tab = rest.find('\t');
  if (tab == 0 || tab == std::string_view::npos || tab + 1 >= rest.size()) return false;
  std::string_view addr = rest.substr(tab + 1);
  TAGENTRY e;
  e.file = std::string(rest.substr(0, tab));
  size_t end = 0;
  if (addr[0] == '/' || addr[0] == '?') {
    e.text = DELIMITED(addr, 1, addr[0], &end);
    if (end == std::string_view::npos) return false;
    e.anchored_start = !e.text.empty() && e.text[0] == '^';
    if (e.anchored_start) e.text.erase(0, 1);
    // A "$" that ends the text anchors it; one written "\$" is the character.
    e.anchored_end = !e.text.empty() && e.text.back() == '$' &&
                     !(e.text.size() >= 2 && e.text[e.text.size() - 2] == '\\');
    if (e.anchored_end) e.text.pop_back();
  } else if (addr[0] >= '0' && addr[0] <= '9') {
    while (end < addr.size() && addr[end] >= '0' && addr[end] <= '9')
      e.lineno = std::min(e.lineno * 10 + static_cast<unsigned long>(addr[end++] - '0'), 0xFFFFFFFFul);
    if (e.lineno == 0) return false;
  } else {
    return false;
  }
  std::string_view after = addr.substr(end);
  if (!after.empty() && after.substr(0, 2) != ";\"") return false;
  *out = std::move(e);
  return true;
}

// The editor's own format: blanks, the file name, blanks, the defining line, written whole or
// between "?^" and "$?".
bool PARSE_OWN(std::string_view rest, TAGENTRY* out) {
  size_t p = 0;
  while (p < rest.size() && BLANK(rest[p])) ++p;
  size_t f = p;
  while (p < rest.size() && static_cast<unsigned char>(rest[p]) > 32 && rest[p] != 127) ++p;
  if (p == f) return false;
  TAGENTRY e;
  e.file = std::string(rest.substr(f, p - f));
  while (p < rest.size() && BLANK(rest[p])) ++p;
  std::string_view t = rest.substr(p);
  if (!t.empty() && t[0] == '?') {
    t.remove_prefix(1);
    if (!t.empty() && t[0] == '^') t.remove_prefix(1);
  } else if (!t.empty() && t[0] == '^') {
    t.remove_prefix(1);
  }
  if (!t.empty() && t.back() == '?') {
    t.remove_suffix(1);
    if (!t.empty() && t.back() == '$') t.remove_suffix(1);
  }
  while (!t.empty() && BLANK(t.back())) t.remove_suffix(1);
  e.text = std::string(t);
  *out = std::move(e);
  return true;
}

}  // namespace

int FIND_TAG_LINE(std::string_view tags, std::string_view name, int exact, std::string* rest) {
  rest->clear();
  if (name.empty()) return 0;
  int sorted = SORTED(tags);
  size_t p = 0;
  if (sorted == 2 || (sorted == 1 && exact)) {
    bool fold = sorted == 2;
    p = LOWER_BOUND(tags, 0, name, fold);
    for (; p < tags.size() && COMPARE(NAME_AT(tags, p), name, fold) == 0; p = LINE_END(tags, p) + 1)
      if (DEFINES(tags, p, name, exact, rest)) return 1;
    return 0;
  }
  for (; p < tags.size(); p = LINE_END(tags, p) + 1)
    if (DEFINES(tags, p, name, exact, rest)) return 1;
  return 0;
}

int PARSE_TAG_REST(std::string_view rest, TAGENTRY* out) {
  return PARSE_GENERATED(rest, out) || PARSE_OWN(rest, out);
}

std::string LOCATE_TAG_FILE(const std::string& name) {
  namespace fs = std::filesystem;
  if (name.empty()) return "";
  fs::path p(name);
  if (p.is_absolute()) return is_file(name) ? name : "";
  for (fs::path dir = current_directory(); !dir.empty(); dir = dir.parent_path()) {
    fs::path candidate = dir / p;
    if (is_file(candidate.string())) return candidate.string();
    if (dir == dir.root_path()) break;
  }
  return "";
}

std::string TAG_SOURCE_PATH(const std::string& file, const std::string& tagfile) {
  namespace fs = std::filesystem;
  fs::path p(file);
  if (p.is_absolute() || is_file(file)) return file;
  fs::path beside = fs::path(tagfile).parent_path() / p;
  return is_file(beside.string()) ? beside.lexically_normal().string() : file;
}

int TAG_LINE_MATCHES(const TAGENTRY& e, const char* text, size_t n) {
  std::string_view line(text, n);
  std::string_view want(e.text);
  if (e.anchored_end) {
    while (!line.empty() && BLANK(line.back())) line.remove_suffix(1);
    while (!want.empty() && BLANK(want.back())) want.remove_suffix(1);
  }
  if (e.anchored_start && e.anchored_end) return line == want;
  if (e.anchored_start) return line.substr(0, want.size()) == want;
  if (e.anchored_end) return line.size() >= want.size() && line.substr(line.size() - want.size()) == want;
  return line.find(want) != std::string_view::npos;
}
