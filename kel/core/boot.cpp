// The files of a command line.
#include "kel/core/error.h"
#include "kel/core/startup.h"
#include "kel/files/file.h"
#include "kel/files/fileopen.h"
#include "kel/screen/misc.h"

namespace {

// Opens path unless a view shows it already; the window to focus afterwards is the first
// view opened (or found).
void OPEN_ONE(const std::string& path, HWND& focus) {
  Window* w = FINDWINDOW(path.c_str());
  if (!w && ADDFILE(path.c_str(), 0, 0, 1)) w = CURWP;
  if (w && !focus) focus = w->hwnd;
}

// The directory part of a word, with its slash, to join the bare names of a directory search
// to: "src/*.c" searches src once.
std::string DIRECTORY_OF(const std::string& word) {
  size_t slash = word.rfind('/');
  return slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
}

// A name without wildcards, with the default extension.
void OPEN_NAME(const std::string& name, HWND& focus) {
  std::string path = full_path(name);
  ADDEXT(path, CONFIG.defext);
  OPEN_ONE(path, focus);
}

}  // namespace

void BOOT1(const std::string& name) {
  HWND ignored = 0;
  OPEN_NAME(name, ignored);
}

void BOOT(const std::vector<std::string>& words) {
  HWND focus = 0;
  bool stopped = false;
  for (const std::string& word : words) {
    if (word.empty()) continue;
    if (ISWILD(word)) {
      std::string dir = DIRECTORY_OF(word);
      DirSearch ds;
      FINDDATA fd;
      for (bool more = find_first(word, ds, fd); more && !stopped; more = find_next(ds, fd)) {
        MEM_ERROR = 0;
        OPEN_ONE(full_path(dir + fd.name), focus);
        stopped = MEM_ERROR != 0;
      }
    } else {
      MEM_ERROR = 0;
      OPEN_NAME(word, focus);
      stopped = MEM_ERROR != 0;
    }
    if (stopped) break;
  }
  if (!stopped && Window::nCount == 0 && NEW_FILE()) focus = CURWP ? CURWP->hwnd : 0;
  MEM_ERROR = 0;
  BRING_FORWARD(focus);
}
