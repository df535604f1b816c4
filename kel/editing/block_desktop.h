// The desktop's clipboard, read through wl-paste or xclip where one is on PATH and its desktop
// session is reachable. The editor's own clipboard keeps its text; Paste takes the desktop's
// text only when it changed after the editor's last copy.
#pragma once
#include <cstddef>
#include <string>

// Reads the desktop's clipboard text into *out: 1 when a reader answered in time. The default
// reads nothing where the backend has no desktop (in tests); tests put their own reader here.
extern int (*DESKTOPREADER)(std::string* out);
// The reader of a real desktop: wl-paste under Wayland, else xclip under X, each run from an
// argument list with a short timeout.
int READ_DESKTOP_CLIPBOARD(std::string* out);
// The full path of the program found in an absolute entry of PATH (empty and relative entries
// are passed over), or an empty text.
std::string FIND_PROGRAM(const std::string& name);

// After the editor put text on its clipboard: remembers what the desktop held at that moment.
void DESKTOP_COPIED();
// 1 with the desktop's text in *out when it is newer than ours (n bytes of CF_TEXT, with CR LF
// line ends; null when the editor's clipboard holds no text).
int DESKTOP_NEWER(const char* ours, size_t n, std::string* out);
