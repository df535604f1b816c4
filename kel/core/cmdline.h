// The program's command line: options first, then the files, each maybe with a line and a
// column ("+N FILE", "FILE:N", "FILE:N:C"), "-" for standard input, "--" before names that
// look like options.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FILEARG {
  std::string name;
  uint32_t line = 0, column = 0;  // from 1; 0 when not given
};

struct COMMANDLINE {
  bool help = false, version = false;
  bool headless = false, listen = false;
  bool newcopy = false;   // --new: neither hands off nor takes hand-offs
  bool wait = false;      // --wait: returns when the files' views have been closed
  bool readonly = false;  // -R, --read-only
  bool from_stdin = false;
  int cols = 80, rows = 25;
  std::string script;
  std::vector<FILEARG> files;
  std::vector<std::string> warnings;  // for standard error, before the editor starts
};

extern const char SZUSAGE[];

// Reads the arguments (without the program's name); 0, or 2 with why set for a usage error.
int PARSE_COMMAND_LINE(const std::vector<std::string>& args, COMMANDLINE& c, std::string& why);

// What the start-up applies to the files of the command line: where their cursors go, by the
// name as given, and whether they open read-only; the text of standard input for "-".
struct BOOTPLACE {
  uint32_t line = 0, column = 0;
};
extern std::map<std::string, BOOTPLACE> BOOTPLACES;
extern uint16_t BOOTREADONLY;
extern bool FBOOTSTDIN;
// A missing file of a command line, the start-up's or a hand-off's, is offered to be made.
extern uint16_t FBOOTCREATE;
extern std::string SZBOOTSTDIN;

// The names the start-up opens, in order; their places and read-only set as above.
std::vector<std::string> BOOT_NAMES(const COMMANDLINE& c);
