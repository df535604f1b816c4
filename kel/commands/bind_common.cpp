// The key map shipped as common.key, for users of today's editors: the built-in bindings with
// the common keys for saving, opening, undo, the clipboard, finding, ending and closing.
#include "kel/commands/bind.h"

namespace {

struct REBIND {
  const char* keytext;
  const char* cmdname;
};

constexpr REBIND COMMON[] = {
    {"Ctrl+S", "save_file"},     {"Ctrl+O", "open_file"}, {"Ctrl+Z", "undo"},
    {"Ctrl+X", "cut"},           {"Ctrl+C", "copy"},      {"Ctrl+V", "paste"},
    {"Ctrl+F", "find"},          {"Ctrl+Q", "exit"},      {"Ctrl+W", "close_window"},
    // What those keys ran moves to keys the built-in map leaves free (find, on Ctrl+S before,
    // is on Ctrl+F now).
    {"Ctrl+E", "find_files_containing"},  // was Ctrl+F
    {"Ctrl+J", "to_center"},              // was Ctrl+C
    {"Alt+Z", "toggle_wordwrap"},         // was Ctrl+W
};

}  // namespace

void COMMON_BINDINGS() {
  DEFAULT_BINDINGS();
  for (const REBIND& r : COMMON) BIND_KEY(r.keytext, r.cmdname);
}
