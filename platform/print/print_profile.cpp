// The system's settings file: "win.ini" in the editor's home, with the system's own entries
// beneath what the file says.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/kernel/kernel.h"
#include "platform/print/print_impl.h"

namespace platform::print {

namespace {

// Reads and writes settings in sections of key=value lines, falling back on the system's entries
// where the file has none. The file is read afresh for each request and its contents are not kept
// between calls; only the overriding path is held, in the static here. Reading goes through
// profile_string or profile_keys to file_section and then to the system's entries. Writing loads
// the lines, edits the list and replaces the file as a whole, so comments and unrecognised lines
// outside a deleted section survive.
std::string& path_override() {
  static std::string p;
  return p;
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// Section and key names compare without regard to case. The casts are needed because tolower is
// undefined for negative char values.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string> read_lines() {
  std::vector<std::string> lines;
  // A file that cannot be opened simply gives no lines, so a missing file reads as an empty one.
  std::ifstream in(profile_path());
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// A section header's name, or false.
bool header(const std::string& line, std::string& name) {
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  name = trim(std::string_view(t).substr(1, t.size() - 2));
  return true;
}

// A "key=value" line.
bool entry(const std::string& line, std::string& key, std::string& value) {
  std::string t = trim(line);
  if (t.empty() || t[0] == ';') return false;
  // The first equals sign splits the line, so "a = b=c" gives the key "a" and the value "b=c".
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = trim(std::string_view(t).substr(0, eq));
  value = trim(std::string_view(t).substr(eq + 1));
  return !key.empty();
}

struct FileEntries {
  std::vector<std::pair<std::string, std::string>> entries;
};

// Sections that repeat a name are read as one. A repeated key keeps its first place in the order
// but takes its last value.
FileEntries file_section(const std::string& section) {
  FileEntries f;
  bool in = false;
  std::string name, key, value;
  for (const std::string& l : read_lines()) {
    if (header(l, name)) {
      in = same(name, section);
      continue;
    }
    if (!in || !entry(l, key, value)) continue;
    auto it = std::find_if(f.entries.begin(), f.entries.end(), [&](auto& e) { return same(e.first, key); });
    if (it == f.entries.end()) f.entries.emplace_back(key, value);
    else it->second = value;  // the last one counts
  }
  return f;
}

bool lookup(const std::string& section, const std::string& key, std::string& value) {
  // An entry in the file wins even when its value is empty, so "key=" hides the system's value. An
  // empty system value, by contrast, counts as not found.
  for (auto& e : file_section(section).entries)
    if (same(e.first, key)) {
      value = e.second;
      return true;
    }
  std::string s = system_profile(section, key);
  if (s.empty()) return false;
  value = s;
  return true;
}

bool write_lines(const std::vector<std::string>& lines) {
  std::string path = profile_path();
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  // The temporary file lies beside the real one, so the rename stays within one file system and
  // the old contents remain in place until it happens.
  std::string tmp = path + ".XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // The call stands before "&& ok" so that it runs even after a failed write; in the next line
  // this is what keeps the descriptor from leaking.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(name.data(), path.c_str()) == 0;
  if (!ok) ::unlink(name.data());
  return ok;
}

}  // namespace

std::string profile_path() {
  if (!path_override().empty()) return path_override();
  return home_directory() + "win.ini";
}

void set_profile_path(const std::string& path) { path_override() = path; }

std::string profile_string(const std::string& section, const std::string& key, const std::string& def) {
  std::string v;
  return lookup(section, key, v) ? v : def;
}

std::vector<std::string> profile_keys(const std::string& section) {
  std::vector<std::string> keys;
  for (auto& e : file_section(section).entries) keys.push_back(e.first);
  // The system's keys follow those of the file, without the ones the file already names in
  // whatever case.
  for (const std::string& k : system_keys(section))
    if (std::none_of(keys.begin(), keys.end(), [&](auto& x) { return same(x, k); })) keys.push_back(k);
  return keys;
}

}  // namespace platform::print

using namespace platform::print;

int GetProfileString(const char* section, const char* key, const char* def, char* out, int n) {
  if (!out || n <= 0) return 0;
  if (!section) section = "";
  if (!key) {
    // Each name whole and terminated, the list ended by one more terminator.
    if (n < 2) {
      out[0] = '\0';
      return 0;
    }
    int used = 0;
    bool cut = false;
    for (const std::string& k : profile_keys(section)) {
      // Room is kept for the closing terminator. With n = 10, "Left" takes 5 bytes and "Right"
      // would need 6 more, past the 9 available, so the list stops after "Left" and the result is
      // 8.
      if (used + static_cast<int>(k.size()) + 1 > n - 1) {
        cut = true;
        break;
      }
      std::memcpy(out + used, k.c_str(), k.size() + 1);
      used += static_cast<int>(k.size()) + 1;
    }
    out[used] = '\0';
    return cut ? n - 2 : used;
  }
  std::string v = profile_string(section, key, def ? def : "");
  // A value that does not fit is cut to n - 1 bytes, and the length returned is that of the part
  // copied.
  size_t len = std::min(v.size(), static_cast<size_t>(n - 1));
  std::memcpy(out, v.data(), len);
  out[len] = '\0';
  return static_cast<int>(len);
}

UINT GetProfileInt(const char* section, const char* key, int def) {
  if (!section || !key) return static_cast<UINT>(def);
  std::string v = profile_string(section, key, "");
  const char* s = v.c_str();
  bool neg = *s == '-';
  if (neg) ++s;
  // An empty value or one that starts with neither a digit nor a minus and a digit gives the
  // default. Text after the digits is ignored: "12pt" is 12.
  if (*s < '0' || *s > '9') return static_cast<UINT>(def);
  long n = 0;
  for (; *s >= '0' && *s <= '9' && n < 0x7FFFFFFF / 10; ++s) n = n * 10 + (*s - '0');
  return static_cast<UINT>(neg ? -n : n);
}

// A null value deletes the key and a null key deletes the section; otherwise the entry is replaced
// or added.
BOOL WriteProfileString(const char* section, const char* key, const char* value) {
  if (!section) return FALSE;
  std::vector<std::string> lines = read_lines();
  std::vector<std::string> out;
  bool in = false, found_section = false, done = false;
  std::string name, k, v;
  // Called where the section ends without the key having been met. It sets done in any case, so a
  // later section of the same name gets no second entry.
  auto put_entry = [&] {
    if (!done && key && value) out.push_back(std::string(key) + "=" + value);
    done = true;
  };
  for (const std::string& l : lines) {
    if (header(l, name)) {
      if (in) put_entry();
      in = same(name, section);
      found_section = found_section || in;
      if (in && !key) continue;  // the whole section goes
      out.push_back(l);
      continue;
    }
    if (in) {
      if (!key) continue;
      if (entry(l, k, v) && same(k, key)) {
        // The first match is rewritten in its place and further ones are dropped, which leaves a
        // single entry for the key.
        if (!done && value) out.push_back(std::string(key) + "=" + value);
        done = true;
        continue;
      }
    }
    out.push_back(l);
  }
  if (in) put_entry();
  // Only a real entry creates a section; deleting from one that does not exist adds nothing.
  if (!found_section && key && value) {
    out.push_back("[" + std::string(section) + "]");
    out.push_back(std::string(key) + "=" + value);
  }
  return write_lines(out) ? TRUE : FALSE;
}
