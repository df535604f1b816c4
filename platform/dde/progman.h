// Private to platform/dde: the Program Manager's commands and the menu files it writes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::progman {

// One command of an execute: "[Name(arg,arg,...)]" or "[Name]". An argument is trimmed of
// blanks; one in double quotes keeps everything up to the closing quote, commas included.
struct Command {
  std::string name;
  std::vector<std::string> args;
};
// The commands of an execute's text, in order; nothing when any of it is malformed.
std::optional<std::vector<Command>> parse_commands(std::string_view text);

// Desktop entry values: the escapes of a string value (\s \n \t \r \\).
std::string escape_value(std::string_view text);
// One argument of an Exec line, quoted when it holds a reserved character (before the string
// escapes); a field-code percent sign is doubled.
std::string quote_exec_arg(std::string_view arg);
// The Exec value for a program and its arguments, string escapes included.
std::string exec_value(const std::vector<std::string>& argv);
// A command line split into the program and its arguments: with double quotes, they group;
// without, the longest start of it ending at a blank that names an existing file is the
// program (a path with blanks), else blanks separate.
std::vector<std::string> program_words(std::string_view cmdline);

// The user's data and configuration directories ($XDG_DATA_HOME, else ~/.local/share;
// $XDG_CONFIG_HOME, else ~/.config; a relative value counts as unset). Empty when unknown.
struct Places {
  std::string data, config;
};
Places user_places();

// A name as it may stand in a file name: letters, digits, '-' and '_' kept, and when anything
// else was in it (or it starts with a digit), a hash of the whole name added, so that two
// names never share one.
std::string file_id(std::string_view name);

struct Item {
  std::string cmdline, title, icon, workdir;
};

// The groups and items as freedesktop menu entries: a group is a .directory file
// (desktop-directories) and a merged .menu file (menus/applications-merged) that puts its items
// into it; each item is a .desktop file (applications) that runs in a terminal. Every file is
// replaced whole (a new file renamed over the old). Each operation gives true when done.
class Menus {
 public:
  Menus() = default;                          // the user's places, looked up at each operation
  explicit Menus(Places p) : fixed_(std::move(p)) {}

  bool create_group(const std::string& name, const std::string& group_file);
  bool show_group(const std::string& name);  // makes an existing group the current one
  bool delete_group(const std::string& name);
  bool add_item(const Item& item);           // into the current group
  bool delete_item(const std::string& title);
  // Runs one command: CreateGroup, ShowGroup, DeleteGroup, AddItem, DeleteItem (names without
  // regard to case); false for any other and for a wrong number of arguments.
  bool run(const Command& c);

  const std::string& current() const { return current_; }
  std::string directory_path(const std::string& group) const;
  std::string menu_path(const std::string& group) const;
  std::string desktop_path(const std::string& group, const std::string& title) const;

 private:
  Places places() const;
  bool group_exists(const std::string& name) const;
  std::vector<std::string> menu_items(const std::string& group) const;
  bool write_menu(const std::string& group, const std::vector<std::string>& items) const;

  std::optional<Places> fixed_;
  std::string current_;
};

// Whether a value can be written into a desktop entry as it is: valid UTF-8 without control
// characters.
bool fit_value(std::string_view text);

}  // namespace platform::progman
