// The Program Manager's groups and items as freedesktop menu entries in the user's data and
// configuration directories.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utf8proc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/dde/progman.h"
#include "platform/kernel/kernel.h"

namespace platform::progman {

namespace {

// Commands come in through run, which picks an operation and turns it into files named with
// file_id. A group exists when its .directory file does, and its .menu file records which items it
// holds: changes read that list with menu_items, alter it and write it back with write_menu. The
// current group is kept in memory, and create_group or show_group has to set it before an item can
// be added or deleted. Text passes fit_value before it is escaped into an entry, and files are
// written through write_whole, which never leaves a half-written one under the final name.
constexpr const char kPrefix[] = "progman-";
// What the names of its files are made of.
constexpr const char kIdChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.";

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// An absolute directory named by an environment variable, else home + fallback.
std::string base_dir(const char* var, const std::string& home, const char* fallback) {
  const char* v = std::getenv(var);
  // A relative or empty value falls through to the home directory, and without a home the result
  // is empty, which the path methods pass on as "no path".
  if (v && v[0] == '/') return v;
  if (home.empty()) return "";
  return home + fallback;
}

std::string user_home() {
  const char* h = std::getenv("HOME");
  if (h && h[0] == '/') return h;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return "";
}

bool is_regular_file(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes a directory and its missing parents (new ones private to the user).
bool make_dirs(const std::string& dir) {
  struct stat st{};
  if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = dir.find_last_of('/');
  // Parents are made first, by recursion; the test for a slash past position 0 ends it at the
  // root.
  if (slash != std::string::npos && slash > 0 && !make_dirs(dir.substr(0, slash))) return false;
  // Another process may make the directory between the stat and the mkdir, so EEXIST counts as
  // success.
  return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// Replaces a file whole: a new file in the same directory, written, flushed and renamed over.
bool write_whole(const std::string& path, const std::string& content) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return false;
  std::string dir = path.substr(0, slash);
  if (!make_dirs(dir)) return false;
  // The temporary file lies beside the target because rename replaces a file in one step only
  // within one file system.
  std::string tmp = dir + "/.progman.XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkostemp creates the file readable by its owner alone; the finished entry is to be readable by
  // others too.
  bool ok = ::fchmod(fd, 0644) == 0;
  // A write may take only part of the data or be interrupted by a signal, so the loop goes on from
  // the bytes already written.
  for (size_t done = 0; ok && done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // The close stands before the && so that the descriptor is released even after an earlier
  // failure; its own error counts as well.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// A file that is already gone counts as removed, so a deletion can be repeated.
bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

std::string base_name(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool image_file(const std::string& path) {
  std::string name = lower_ascii(base_name(path));
  for (const char* ext : {".png", ".svg", ".svgz", ".xpm"}) {
    std::string e = ext;
    // The name must be longer than the extension: "a.png" passes, a bare ".png" does not.
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

}  // namespace

bool fit_value(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t cp = 0;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    // utf8proc_iterate gives a negative count for malformed UTF-8. The ranges refuse the control
    // characters below 0x20 and from 0x7F to 0x9F, tabs and line breaks among them. Empty text
    // passes.
    if (n <= 0 || cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    p += n;
    left -= n;
  }
  return true;
}

std::string escape_value(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case ' ':
        out += i == 0 ? "\\s" : " ";  // a leading blank would be taken for layout
        break;
      default: out += c;
    }
  }
  return out;
}

std::string quote_exec_arg(std::string_view arg) {
  static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument needs the quotes too, or it would vanish from the line.
  bool quote = arg.empty() || arg.find_first_of(reserved) != std::string_view::npos;
  std::string out;
  if (quote) out += '"';
  for (char c : arg) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    // Inside double quotes these four characters need a backslash of their own. exec_value then
    // escapes the whole line again, so one backslash in an argument ends up as four in the file.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

std::string exec_value(const std::vector<std::string>& argv) {
  std::string line;
  for (const auto& a : argv) {
    if (!line.empty()) line += ' ';
    line += quote_exec_arg(a);
  }
  return escape_value(line);
}

std::vector<std::string> program_words(std::string_view cmdline) {
  std::string s = trim(cmdline);
  if (s.empty()) return {};
  if (s.find('"') != std::string::npos) return split_command_line(s);
  // Unquoted, a program's path may hold blanks: the longest start that names a file wins.
  for (size_t end = s.size(); end > 0;) {
    if (end == s.size() || s[end] == ' ' || s[end] == '\t') {
      std::string program = s.substr(0, end);
      if (is_regular_file(program)) {
        std::vector<std::string> argv{program};
        for (auto& w : split_command_line(s.substr(end))) argv.push_back(std::move(w));
        return argv;
      }
    }
    --end;
  }
  return split_command_line(s);
}

Places user_places() {
  std::string home = user_home();
  return {base_dir("XDG_DATA_HOME", home, "/.local/share"), base_dir("XDG_CONFIG_HOME", home, "/.config")};
}

std::string file_id(std::string_view name) {
  std::string id;
  bool changed = false;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      id += c;
    } else {
      changed = true;
      // A run of other characters becomes a single dash, and none is put at the front.
      if (!id.empty() && id.back() != '-') id += '-';
    }
  }
  if (id.empty() || (id[0] >= '0' && id[0] <= '9')) changed = true;
  // "Main" stays as it is, while "My Apps" becomes "My-Apps-" and eight hex digits. The hash is
  // taken over the original bytes, so "My Apps" and "My/Apps" differ although their readable parts
  // are the same. A change to this scheme would lose track of files already written.
  if (changed) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    if (!id.empty() && id.back() != '-') id += '-';
    id += hex;
  }
  // The digit may come from the name or, when no character of it was kept, from the hash itself.
  if (id[0] >= '0' && id[0] <= '9') id = "_" + id;  // an element of a desktop file's name
  return id;
}

Places Menus::places() const { return fixed_ ? *fixed_ : user_places(); }

std::string Menus::directory_path(const std::string& group) const {
  Places p = places();
  if (p.data.empty()) return "";
  return p.data + "/desktop-directories/" + kPrefix + file_id(group) + ".directory";
}

std::string Menus::menu_path(const std::string& group) const {
  Places p = places();
  if (p.config.empty()) return "";
  return p.config + "/menus/applications-merged/" + kPrefix + file_id(group) + ".menu";
}

std::string Menus::desktop_path(const std::string& group, const std::string& title) const {
  Places p = places();
  if (p.data.empty()) return "";
  // file_id never gives a dot, so the dot between the two ids marks clearly where the group ends
  // and the title begins.
  return p.data + "/applications/" + kPrefix + file_id(group) + "." + file_id(title) + ".desktop";
}

bool Menus::group_exists(const std::string& name) const {
  std::string d = directory_path(name);
  return !name.empty() && !d.empty() && is_regular_file(d);
}

std::vector<std::string> Menus::menu_items(const std::string& group) const {
  std::vector<std::string> items;
  // A missing or unreadable menu file gives an empty list, which is what a new group needs.
  std::ifstream in(menu_path(group));
  std::string line;
  static const std::string open = "<Filename>", close = "</Filename>";
  while (std::getline(in, line)) {
    size_t b = line.find(open), e = line.find(close);
    // The search goes line by line, so opening and closing tag must share a line, as write_menu
    // puts them. An empty element is skipped: with the tag at 0, the text would start at 10, where
    // the closing tag already stands.
    if (b == std::string::npos || e == std::string::npos || e <= b + open.size()) continue;
    std::string f = line.substr(b + open.size(), e - b - open.size());
    // Only names of its own: a file edited by hand never makes it touch another file.
    if (f.rfind(kPrefix, 0) == 0 && f.find_first_not_of(kIdChars) == std::string::npos) items.push_back(f);
  }
  return items;
}

bool Menus::write_menu(const std::string& group, const std::vector<std::string>& items) const {
  std::string path = menu_path(group);
  if (path.empty()) return false;
  // Every name written here is made of letters, digits, '-', '_' and '.': nothing to escape.
  std::string id = kPrefix + file_id(group);
  // The Directory element names the same file that directory_path builds; the two must change
  // together.
  std::string text =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
      "<Menu>\n"
      "  <Name>Applications</Name>\n"
      "  <Menu>\n"
      "    <Name>" + id + "</Name>\n"
      "    <Directory>" + id + ".directory</Directory>\n"
      "    <Include>\n";
  for (const auto& f : items) text += "      <Filename>" + f + "</Filename>\n";
  text +=
      "    </Include>\n"
      "  </Menu>\n"
      "</Menu>\n";
  return write_whole(path, text);
}

bool Menus::create_group(const std::string& name, const std::string& group_file) {
  if (name.empty() || !fit_value(name) || !fit_value(group_file)) return false;
  std::string dir = directory_path(name), menu = menu_path(name);
  if (dir.empty() || menu.empty()) return false;
  std::string text = "[Desktop Entry]\nType=Directory\nName=" + escape_value(name) + "\n";
  if (!group_file.empty()) text += "X-Progman-Group-File=" + escape_value(group_file) + "\n";
  // An existing group keeps its items.
  if (!write_whole(dir, text) || !write_menu(name, menu_items(name))) return false;
  // The group becomes current only after both files are written; on failure the previous one
  // stays.
  current_ = name;
  return true;
}

bool Menus::show_group(const std::string& name) {
  if (!group_exists(name)) return false;
  current_ = name;
  return true;
}

bool Menus::delete_group(const std::string& name) {
  if (!group_exists(name)) return false;
  std::string apps = places().data + "/applications/";
  bool ok = true;
  // The call stands before && ok so that the remaining files are still removed after one fails.
  // The list has to be read before the menu file goes, as nothing else records the items.
  for (const auto& f : menu_items(name)) ok = remove_file(apps + f) && ok;
  ok = remove_file(menu_path(name)) && ok;
  ok = remove_file(directory_path(name)) && ok;
  if (current_ == name) current_.clear();
  return ok;
}

bool Menus::add_item(const Item& item) {
  if (!group_exists(current_)) return false;
  for (const auto* v : {&item.cmdline, &item.title, &item.icon, &item.workdir})
    if (!fit_value(*v)) return false;
  std::vector<std::string> argv = program_words(item.cmdline);
  // The desktop entry format does not allow an equals sign in the program's name.
  if (argv.empty() || argv[0].empty() || argv[0].find('=') != std::string::npos) return false;
  std::string title = trim(item.title);
  if (title.empty()) {
    title = base_name(argv[0]);
    // "/opt/edit.exe" gives the title "edit"; a name whose only dot is its first character is kept
    // whole.
    if (size_t dot = title.find_last_of('.'); dot != std::string::npos && dot > 0) title.resize(dot);
  }
  std::string icon = item.icon.empty() ? argv[0] : item.icon;

  std::string text = "[Desktop Entry]\nType=Application\nName=" + escape_value(title) +
                     "\nExec=" + exec_value(argv) + "\n";
  // Without an icon argument the program stands in for it, and this test then drops it unless it
  // is itself an absolute path to an image. The first character exists, since argv[0] was checked
  // above.
  if (icon[0] == '/' && image_file(icon)) text += "Icon=" + escape_value(icon) + "\n";
  if (!item.workdir.empty()) text += "Path=" + escape_value(item.workdir) + "\n";
  text += "Terminal=true\n";

  std::string path = desktop_path(current_, title);
  // The entry is written before the menu names it, so the menu does not point to a file that
  // failed to be written.
  if (path.empty() || !write_whole(path, text)) return false;
  std::vector<std::string> items = menu_items(current_);
  std::string file = base_name(path);
  // Adding a title again replaces its file, and the menu still lists it once.
  if (std::find(items.begin(), items.end(), file) == items.end()) items.push_back(file);
  return write_menu(current_, items);
}

bool Menus::delete_item(const std::string& title) {
  if (!group_exists(current_)) return false;
  // The title is trimmed as add_item does it, or the two would arrive at different file names.
  std::string path = desktop_path(current_, trim(title));
  std::vector<std::string> items = menu_items(current_);
  auto it = std::find(items.begin(), items.end(), base_name(path));
  if (it == items.end()) return false;
  items.erase(it);
  // If the file cannot be removed, the menu is left alone and still lists the item.
  return remove_file(path) && write_menu(current_, items);
}

bool Menus::run(const Command& c) {
  std::string name = lower_ascii(c.name);
  size_t n = c.args.size();
  // A missing argument reads as empty, so the operations see optional values as "not given".
  auto arg = [&](size_t i) { return i < n ? c.args[i] : std::string(); };
  if (name == "creategroup" && n >= 1 && n <= 2) return create_group(arg(0), arg(1));
  if (name == "showgroup" && n >= 1 && n <= 2) return show_group(arg(0));
  if (name == "deletegroup" && n == 1) return delete_group(arg(0));
  // AddItem(command line, title, icon path, icon index, x, y, directory, hot key, minimise):
  // the place, the hot key and the minimising mean nothing to a desktop menu.
  if (name == "additem" && n >= 1 && n <= 9) return add_item({arg(0), arg(1), arg(2), arg(6)});
  if (name == "deleteitem" && n == 1) return delete_item(arg(0));
  return false;
}

}  // namespace platform::progman
