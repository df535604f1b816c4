// Reading the command line.
#include "kel/core/cmdline.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "platform/win.h"

// Turns the words of the command line into a COMMANDLINE, and then its files into what start-up
// opens. PARSE_COMMAND_LINE sorts the words into options and files, splitting line and column
// numbers off file names through PLACED. BOOT_NAMES, called after it, returns the bare names and
// leaves the places and the read-only choice in globals.
const char SZUSAGE[] =
    "usage: kel [OPTION...] [[+LINE] FILE[:LINE[:COLUMN]]...] [-]\n"
    "  --help            this text\n"
    "  --version         the editor's version\n"
    "  +LINE FILE        open FILE with the cursor on LINE; FILE:LINE and FILE:LINE:COLUMN too\n"
    "  -R, --read-only   open the named files read-only\n"
    "  --new             a copy of its own: no hand-off to a running copy, none taken\n"
    "  --wait            return only when the files' windows have been closed (for $EDITOR)\n"
    "  -                 read standard input into an untitled buffer\n"
    "  --                the words after it are file names\n"
    "  --headless [--size COLSxROWS] [--keys SCRIPT | --keys-file FILE] [--listen]\n"
    "                    play a key script on a screen of its own and print the screen; text\n"
    "                    types itself, keys and actions go in angle brackets: <Ctrl+S>, <Enter>,\n"
    "                    <wait 1000>, <screen>; << is a literal <, and \\> is a > inside brackets\n"
    "                    (<Alt+\\>>). --listen takes one hand-off.\n";

std::map<std::string, BOOTPLACE> BOOTPLACES;
uint16_t BOOTREADONLY = 0;
bool FBOOTSTDIN = false;
uint16_t FBOOTCREATE = 0;
std::string SZBOOTSTDIN;

namespace {

// A directory counts as existing; a name that stat fails on for any reason does not.
bool EXISTS(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

// Digits only, as a line or column number; one past 32 bits is the largest, which stands
// past every line's end all the same.
bool NUMBER(const std::string& s, uint32_t& v) {
  if (s.empty()) return false;
  uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    // Capping at every digit keeps n * 10 + 9 within 64 bits however long the number is:
    // 4294967296 becomes 4294967295.
    n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(c - '0'), UINT32_MAX);
  }
  v = static_cast<uint32_t>(n);
  return true;
}

// "FILE:N" or "FILE:N:C", with or without the colon a compiler puts after them, when the word
// itself is not an existing file.
FILEARG PLACED(const std::string& word) {
  FILEARG f{word};
  if (EXISTS(word)) return f;
  std::string w = word;
  if (!w.empty() && w.back() == ':') w.pop_back();
  size_t c1 = w.rfind(':');
  uint32_t a = 0, b = 0;
  // A colon at the very start would leave an empty name, so ":12" is a file name. This also keeps
  // c1 - 1 below from wrapping round.
  if (c1 == std::string::npos || c1 == 0 || !NUMBER(w.substr(c1 + 1), a)) return f;
  size_t c2 = w.rfind(':', c1 - 1);
  if (c2 != std::string::npos && c2 > 0 && NUMBER(w.substr(c2 + 1, c1 - c2 - 1), b)) {
    f.name = w.substr(0, c2);
    f.line = b;
    f.column = a;
  } else {
    f.name = w.substr(0, c1);
    f.line = a;
  }
  return f;
}

}  // namespace

std::vector<std::string> BOOT_NAMES(const COMMANDLINE& c) {
  std::vector<std::string> names;
  for (const FILEARG& f : c.files) {
    names.push_back(f.name);
    if (f.line) BOOTPLACES[f.name] = BOOTPLACE{f.line, f.column};
  }
  BOOTREADONLY = c.readonly ? 1 : 0;
  return names;
}

// Returns 0, or 2 for a command line that can't be used; c may then be partly filled. The order of
// the tests matters: known options come before the check for an existing file, so a file named
// "--new" needs "--" before it.
int PARSE_COMMAND_LINE(const std::vector<std::string>& args, COMMANDLINE& c, std::string& why) {
  bool options = true;
  uint32_t next_line = 0;
  platform::HeadlessOptions screen{c.headless, c.cols, c.rows, c.script};
  std::string screen_option;  // the last option of a headless screen given
  auto add_file = [&](const std::string& word, bool place) {
    FILEARG f = place ? PLACED(word) : FILEARG{word};
    if (next_line) {
      f.line = next_line, f.column = 0;
      next_line = 0;
    }
    c.files.push_back(f);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    uint32_t n = 0;
    if (!options) {
      add_file(a, false);
    } else if (a == "-") {
      c.from_stdin = true;
    } else if (a.size() > 1 && a[0] == '+' && NUMBER(a.substr(1), n)) {
      // "+abc" is no number and falls through to the file names.
      next_line = n;
    } else if (a.size() < 2 || a[0] != '-') {
      add_file(a, true);
    } else if (a == "--") {
      options = false;
    } else if (a == "--help") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "-R" || a == "--read-only") {
      c.readonly = true;
    } else if (a == "--new") {
      c.newcopy = true;
    } else if (a == "--wait") {
      c.wait = true;
    } else if (int t = platform::take_headless_option(args, i, screen, why)) {
      if (t < 0) return 2;
      if (a != "--headless") screen_option = a;
    } else if (a == "--listen") {
      c.listen = true;
    } else if (EXISTS(a)) {
      // A file named like an option, as a wildcard of the shell gives it.
      c.warnings.push_back("taking " + a + " as a file name; put -- before file names to be sure");
      add_file(a, false);
    } else {
      why = "unknown option " + a;
      return 2;
    }
  }
  c.headless = screen.headless;
  c.cols = screen.cols;
  c.rows = screen.rows;
  c.script = screen.script;
  if (next_line) {
    why = "+LINE wants a file after it";
    return 2;
  }
  // Else they would be dropped without a word in a terminal.
  if (c.listen && !c.headless) screen_option = "--listen";
  // Checked after the loop, so that --headless may also come after the options that need it.
  if (!screen_option.empty() && !c.headless) {
    why = screen_option + " goes with --headless";
    return 2;
  }
  return 0;
}
