// KEYTAB: the 188 bindable keys with the bindings built into the program, and the lookups and
// binding operations on it. Names of keys and commands compare without regard to case.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "kel/commands/bind.h"

namespace {

// Ties keys to commands through one shared table, KEYTAB, where an entry holds a key's identifier
// and name, its command's name and the operation to run. The table is copied from BUILTINS before
// main. Binding by name goes through NAMES to find the operation, while a key press is looked up
// by identifier and gets the stored operation without comparing names. Walks over KEYTAB stop at
// the first zero keyid, and walks over NAMES at the first null handler, so both end marks must
// stay in place.
struct BUILTIN {
  uint16_t keyid;
  const char* keytext;
  const char* cmdname;  // empty: unbound
};

// In table order. Shift+F11 and Shift+F12 have identifiers of their own, so that each runs
// what is bound to it.
constexpr BUILTIN BUILTINS[NKEYS] = {
    {2136, "Alt+-", "close_window"},
    {2135, "Alt+0", ""},
    {2126, "Alt+1", ""},
    {2127, "Alt+2", ""},
    {2128, "Alt+3", ""},
    {2129, "Alt+4", ""},
    {2130, "Alt+5", ""},
    {2131, "Alt+6", ""},
    {2132, "Alt+7", ""},
    {2133, "Alt+8", ""},
    {2134, "Alt+9", ""},
    {2138, "Alt+<", ""},
    {2137, "Alt+=", ""},
    {2139, "Alt+>", ""},
    {2100, "Alt+A", ""},
    {2101, "Alt+B", "window_list"},
    {2461, "Alt+BkSp", "undo"},
    {2102, "Alt+C", ""},
    {2103, "Alt+D", "delete_line"},
    {2405, "Alt+Down", ""},
    {2104, "Alt+E", ""},
    {2436, "Alt+End", ""},
    {2471, "Alt+Enter", ""},
    {2105, "Alt+F", ""},
    {2320, "Alt+F1", "sdk_help"},
    {2321, "Alt+F2", ""},
    {2322, "Alt+F3", ""},
    {2324, "Alt+F5", ""},
    {2325, "Alt+F6", ""},
    {2326, "Alt+F7", ""},
    {2327, "Alt+F8", ""},
    {2328, "Alt+F9", ""},
    {2329, "Alt+F10", ""},
    {2330, "Alt+F11", ""},
    {2331, "Alt+F12", ""},
    {2106, "Alt+G", ""},
    {2107, "Alt+H", ""},
    {2431, "Alt+Home", ""},
    {2108, "Alt+I", "indent_block"},
    {2109, "Alt+J", ""},
    {2110, "Alt+K", "delete_to_eol"},
    {2111, "Alt+L", ""},
    {2406, "Alt+Left", ""},
    {2112, "Alt+M", ""},
    {2113, "Alt+N", "next_window"},
    {2114, "Alt+O", ""},
    {2115, "Alt+P", "print"},
    {2116, "Alt+Q", ""},
    {2117, "Alt+R", ""},
    {2407, "Alt+Right", ""},
    {2118, "Alt+S", ""},
    {2119, "Alt+T", ""},
    {2120, "Alt+U", "unindent_block"},
    {2404, "Alt+Up", ""},
    {2121, "Alt+V", "about"},
    {2122, "Alt+W", ""},
    {2123, "Alt+X", "save_all_exit"},
    {2124, "Alt+Y", ""},
    {2125, "Alt+Z", ""},
    {2510, "Alt+[", ""},
    {2512, "Alt+]", ""},
    {2460, "BkSp", "backspace"},
    {2236, "Ctrl+-", ""},
    {2235, "Ctrl+0", ""},
    {2226, "Ctrl+1", ""},
    {2227, "Ctrl+2", ""},
    {2228, "Ctrl+3", ""},
    {2229, "Ctrl+4", ""},
    {2230, "Ctrl+5", ""},
    {2231, "Ctrl+6", ""},
    {2232, "Ctrl+7", ""},
    {2233, "Ctrl+8", ""},
    {2234, "Ctrl+9", ""},
    {2238, "Ctrl+<", ""},
    {2237, "Ctrl+=", ""},
    {2239, "Ctrl+>", ""},
    {2200, "Ctrl+A", "find_again"},
    {2201, "Ctrl+B", "to_bottom"},
    {2462, "Ctrl+BkSp", "delete_word_left"},
    {2202, "Ctrl+C", "to_center"},
    {2203, "Ctrl+D", ""},
    {2454, "Ctrl+Del", "delete_word_right"},
    {2409, "Ctrl+Down", "window_up"},
    {2204, "Ctrl+E", ""},
    {2437, "Ctrl+End", "end_of_buffer"},
    {2472, "Ctrl+Enter", ""},
    {2205, "Ctrl+F", "find_files_containing"},
    {2340, "Ctrl+F1", ""},
    {2341, "Ctrl+F2", ""},
    {2342, "Ctrl+F3", ""},
    {2343, "Ctrl+F4", "close_window"},
    {2344, "Ctrl+F5", "restore_window"},
    {2345, "Ctrl+F6", "next_window"},
    {2346, "Ctrl+F7", "gnu_prev_error"},
    {2347, "Ctrl+F8", "gnu_next_error"},
    {2348, "Ctrl+F9", "gnu_error"},
    {2349, "Ctrl+F10", "zoom_window"},
    {2350, "Ctrl+F11", ""},
    {2351, "Ctrl+F12", ""},
    {2206, "Ctrl+G", "goto_line"},
    {2207, "Ctrl+H", ""},
    {2432, "Ctrl+Home", "beginning_of_buffer"},
    {2208, "Ctrl+I", ""},
    {2451, "Ctrl+Ins", "copy"},
    {2209, "Ctrl+J", ""},
    {2210, "Ctrl+K", ""},
    {2211, "Ctrl+L", "list_files_containing"},
    {2410, "Ctrl+Left", "word_left"},
    {2212, "Ctrl+M", "match_delimiter"},
    {2213, "Ctrl+N", "split_line"},
    {2214, "Ctrl+O", ""},
    {2215, "Ctrl+P", ""},
    {2423, "Ctrl+PgDn", "bottom_of_window"},
    {2422, "Ctrl+PgUp", "top_of_window"},
    {2216, "Ctrl+Q", ""},
    {2217, "Ctrl+R", "replace"},
    {2411, "Ctrl+Right", "word_right"},
    {2218, "Ctrl+S", "find"},
    {2439, "Ctrl+Shift+End", "select_to_end"},
    {2434, "Ctrl+Shift+Home", "select_to_top"},
    {2418, "Ctrl+Shift+Left", "select_word_left"},
    {2427, "Ctrl+Shift+PgDn", ""},
    {2426, "Ctrl+Shift+PgUp", ""},
    {2419, "Ctrl+Shift+Right", "select_word_right"},
    {2219, "Ctrl+T", "to_top"},
    {2220, "Ctrl+U", ""},
    {2408, "Ctrl+Up", "window_down"},
    {2221, "Ctrl+V", ""},
    {2222, "Ctrl+W", "toggle_wordwrap"},
    {2223, "Ctrl+X", ""},
    {2224, "Ctrl+Y", ""},
    {2225, "Ctrl+Z", ""},
    {2511, "Ctrl+[", ""},
    {2513, "Ctrl+]", ""},
    {2453, "Del", "delete"},
    {2401, "Down", "cursor_down"},
    {2435, "End", "end_of_line"},
    {2470, "Enter", "enter"},
    {2500, "Esc", "unmark_block"},
    {2300, "F1", "editor_help"},
    {2301, "F2", "save_file"},
    {2302, "F3", "open_file"},
    {2303, "F4", "current_buffer"},
    {2304, "F5", ""},
    {2305, "F6", "window_list"},
    {2306, "F7", "record_macro"},
    {2307, "F8", "play_macro"},
    {2308, "F9", ""},
    {2309, "F10", ""},
    {2310, "F11", ""},
    {2311, "F12", "wrap_para"},
    {2491, "Gray *", "undo"},
    {2492, "Gray +", "copy"},
    {2493, "Gray -", "cut"},
    {2490, "Gray /", ""},
    {2430, "Home", "beginning_of_line"},
    {2450, "Ins", "toggle_insert"},
    {2402, "Left", "cursor_left"},
    {2420, "PgUp", "page_up"},
    {2421, "PgDn", "page_down"},
    {2403, "Right", "cursor_right"},
    {2463, "Shift+BkSp", "backspace"},
    {2455, "Shift+Del", "cut"},
    {2413, "Shift+Down", "select_line_down"},
    {2438, "Shift+End", "select_to_eol"},
    {2473, "Shift+Enter", ""},
    {2360, "Shift+F1", "sdk_function_help"},
    {2361, "Shift+F2", "stamp"},
    {2362, "Shift+F3", ""},
    {2363, "Shift+F4", ""},
    {2364, "Shift+F5", ""},
    {2365, "Shift+F6", ""},
    {2366, "Shift+F7", ""},
    {2367, "Shift+F8", ""},
    {2368, "Shift+F9", ""},
    {2369, "Shift+F10", ""},
    {2370, "Shift+F11", ""},
    {2371, "Shift+F12", ""},
    {2433, "Shift+Home", "select_to_bol"},
    {2452, "Shift+Ins", "paste"},
    {2414, "Shift+Left", "select_char_left"},
    {2425, "Shift+PgDn", "select_page_down"},
    {2424, "Shift+PgUp", "select_page_up"},
    {2415, "Shift+Right", "select_char_right"},
    {2441, "Shift+Tab", ""},
    {2412, "Shift+Up", "select_line_up"},
    {2400, "Up", "cursor_up"},
    {2440, "Tab", "tab_right"},
};

// Cuts from to n - 1 characters and fills the rest of the field with zeros, so a shorter name
// leaves nothing of a longer one behind. With n = 4, "cursor" becomes "cur" and a zero byte. n
// must be at least 1, because n - 1 would wrap round at 0.
void COPYTEXT(char* to, size_t n, const char* from) {
  size_t len = std::min(strlen(from), n - 1);
  memcpy(to, from, len);
  memset(to + len, 0, n - len);
}

// Searches from a given entry to the end mark, which lets a caller go on from k + 1 after a match.
// After the last key, k + 1 is the end mark itself, so that search returns null at once.
KEYTABENTRY* FIND_KEY(const char* keytext, KEYTABENTRY* from = KEYTAB) {
  for (KEYTABENTRY* k = from; k->keyid; ++k)
    if (strcasecmp(k->keytext, keytext) == 0) return k;
  return nullptr;
}

// Name and handler change together here, so that the name shown for a key and the operation it
// runs agree. An unbound key has an empty name and a null handler.
void SET_BINDING(KEYTABENTRY& k, const char* cmdname, COMMANDPROC handler) {
  COPYTEXT(k.cmdname, NCMDNAME, cmdname);
  k.handler = handler;
}

}  // namespace

// One entry more than there are keys: the last keeps keyid 0 as the end mark.
KEYTABENTRY KEYTAB[NKEYS + 1];

// The table is filled before main, so that the built-in bindings hold from the start.
[[maybe_unused]] static const bool FILLED = [] {
  // This runs during static initialization. It can look up handlers already because NAMES is
  // constinit and so is complete before any such code runs, whatever the order of the source
  // files.
  DEFAULT_BINDINGS();
  return true;
}();

// Overwrites every entry, so a later call drops all changed bindings. The first entry, for
// example, gets 2136, "Alt+-" and "close_window" with the handler CLOSE_WINDOW; the next, "Alt+0",
// has no command and gets a null handler.
void DEFAULT_BINDINGS() {
  for (int i = 0; i < NKEYS; ++i) {
    KEYTAB[i].keyid = BUILTINS[i].keyid;
    COPYTEXT(KEYTAB[i].keytext, NKEYTEXT, BUILTINS[i].keytext);
    SET_BINDING(KEYTAB[i], BUILTINS[i].cmdname, FNMATCH(BUILTINS[i].cmdname));
  }
  KEYTAB[NKEYS] = KEYTABENTRY{};
}

// Null, empty and unknown names all give null. The early return keeps an empty name out of the
// search.
COMMANDPROC FNMATCH(const char* cmdname) {
  if (!cmdname || !*cmdname) return nullptr;
  for (const NAMEENTRY* n = NAMES; n->handler; ++n)
    if (strcasecmp(n->cmdname, cmdname) == 0) return n->handler;
  return nullptr;
}

// Null means that there is no such key, an empty string that the key is unbound. The result points
// into KEYTAB, so its text changes when the key is bound again.
const char* KEY_FUNCTION(const char* keytext) {
  KEYTABENTRY* k = keytext ? FIND_KEY(keytext) : nullptr;
  return k ? k->cmdname : nullptr;
}

// The first match in table order wins: with the built-in bindings "cut" gives "Gray -", although
// "Shift+Del" is bound to it too. An empty name is turned away first, or it would match an unbound
// key such as "Alt+0".
const char* MENU_STRING(const char* cmdname) {
  if (!cmdname || !*cmdname) return nullptr;
  for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
    if (strcasecmp(k->cmdname, cmdname) == 0) return k->keytext;
  return nullptr;
}

// An unknown command leaves the key's present binding alone, and an unknown key changes nothing.
// The command is looked up first, then every entry with the key's name is set.
void BIND_KEY(const char* keytext, const char* cmdname) {
  if (!keytext || !*keytext || !cmdname || !*cmdname) return;
  const NAMEENTRY* n = NAMES;
  while (n->handler && strcasecmp(n->cmdname, cmdname) != 0) ++n;
  if (!n->handler) return;
  // The name is copied from NAMES, not from the argument: the table gets the spelling used there,
  // and cmdname may itself point into KEYTAB.
  for (KEYTABENTRY* k = FIND_KEY(keytext); k; k = FIND_KEY(keytext, k + 1))
    SET_BINDING(*k, n->cmdname, n->handler);
}

// Clears every entry of that name; an unknown key is ignored.
void UNBIND_KEY(const char* keytext) {
  if (!keytext) return;
  for (KEYTABENTRY* k = FIND_KEY(keytext); k; k = FIND_KEY(keytext, k + 1)) SET_BINDING(*k, "", nullptr);
}

// Identifiers and key names stay, so the keys can be bound again by name. LOADKEYMAP relies on
// this: keys without a record in the file end up unbound.
void UNBIND_ALL() {
  for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k) SET_BINDING(*k, "", nullptr);
}

// Works out the handlers again from the stored names. A name that NAMES lacks stays in its entry
// but gets a null handler, so the key does nothing.
void RESOLVE_BINDINGS() {
  for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k) k->handler = FNMATCH(k->cmdname);
}

// Null stands for an unbound key as well as for an unknown identifier.
COMMANDPROC KEY_HANDLER(unsigned keyid) {
  if (!keyid) return nullptr;
  for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
    if (k->keyid == keyid) return k->handler;
  return nullptr;
}
