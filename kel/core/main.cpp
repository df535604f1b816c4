// The kel program. In a terminal it is the editor, or, when a copy runs already, hands its
// file names to that copy and ends. With --headless it plays a key script on a screen of its
// own and prints that screen.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "kel/core/handoff.h"
#include "kel/core/startup.h"
#include "kel/files/autosave.h"
#include "platform/backend/headless.h"
#include "platform/backend/script.h"
#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/tty.h"
#include "platform/kernel/kernel.h"

namespace {

constexpr HINSTANCE KELINSTANCE = 1;
constexpr int NLISTENMS = 10000;  // how long a listening run waits for a hand-off

const char USAGE[] =
    "usage: kel [FILE...]\n"
    "       kel --headless [--size COLSxROWS] [--keys SCRIPT | --keys-file FILE] [--listen] [FILE...]\n"
    "In a key script text types itself and keys or actions go in angle brackets: <Ctrl+S>,\n"
    "<Enter>, <wait 1000>, <screen>; << is a literal <, and \\> is a > inside brackets\n"
    "(<Alt+\\>>). --listen takes one hand-off from\n"
    "another copy after the script.\n";

struct OPTIONS {
  bool headless = false, listen = false;
  int cols = 80, rows = 25;
  std::string script;
  std::vector<std::string> names;
};

// A diagnostic for the terminal: names in it (file names, options) may hold any bytes, and
// none of them may drive the terminal.
void SAY(const std::string& text) {
  std::fprintf(stderr, "kel: %s\n", platform::tty::printable_text(text, text.size()).c_str());
}

int USAGE_ERROR(const std::string& why) {
  SAY(why);
  std::fputs(USAGE, stderr);
  return 2;
}

bool EXISTS(const std::string& name) {
  struct stat st{};
  return ::stat(name.c_str(), &st) == 0;
}

// 0 when the options are good, else the exit status.
int PARSE(int argc, char** argv, OPTIONS& o) {
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (!options || a.size() < 2 || a[0] != '-') {
      o.names.push_back(a);
      continue;
    }
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--") {
      options = false;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--listen") {
      o.listen = true;
    } else if (a == "--size") {
      char x = 0, extra = 0;
      if (!value(v) || std::sscanf(v.c_str(), "%d%c%d%c", &o.cols, &x, &o.rows, &extra) != 3 || x != 'x' ||
          o.cols < 1 || o.rows < 1 || o.cols > platform::kMaxScreenSide || o.rows > platform::kMaxScreenSide)
        return USAGE_ERROR("--size wants COLSxROWS");
    } else if (a == "--keys") {
      if (!value(o.script)) return USAGE_ERROR("--keys wants a script");
    } else if (a == "--keys-file") {
      std::ifstream in;
      if (value(v)) in.open(v, std::ios::binary);
      if (!in) return USAGE_ERROR("--keys-file wants a readable file");
      std::stringstream text;
      text << in.rdbuf();
      o.script = text.str();
    } else if (a == "--help") {
      std::fputs(USAGE, stdout);
      return -1;
    } else if (EXISTS(a)) {
      // A file named like an option, as a wildcard of the shell gives it.
      SAY("taking " + a + " as a file name; put -- before file names to be sure");
      o.names.push_back(a);
    } else {
      return USAGE_ERROR("unknown option " + a);
    }
  }
  if (o.listen && !o.headless) return USAGE_ERROR("--listen goes with --headless");
  return 0;
}

int TERMINAL(const OPTIONS& o) {
  std::string error;
  long peer = 0;
  switch (HANDOFF_CLAIM(o.names, error, &peer)) {
    case HANDOFF_SENT:
      // Else ending at once looks like a start that failed.
      std::printf("%s\n", HANDOFF_REPORT(peer).c_str());
      return 0;
    case HANDOFF_FAILED: SAY(error); return 1;
    case HANDOFF_ALONE:
      // Left on the terminal's own screen, to be read when the editor ends.
      SAY(error + "; this copy runs on its own");
      break;
    case HANDOFF_FIRST: break;
  }
  auto tty = platform::make_tty_backend();
  if (!tty) {
    HANDOFF_CLOSE();
    return USAGE_ERROR("not a terminal (use --headless)");
  }
  platform::set_backend(std::move(tty));
  int r;
  try {
    r = WINMAIN(KELINSTANCE, o.names, SW_SHOWNORMAL);
  } catch (...) {
    // A fatal error: what was typed goes to the autosave files before the program ends.
    AUTOSAVE_ENDING();
    throw;
  }
  HANDOFF_CLOSE();
  platform::set_backend(nullptr);
  return r;
}

// A run of its own: it neither hands its names to a running copy nor takes any, except with
// --listen.
int HEADLESS(const OPTIONS& o) {
  auto& hb = platform::use_headless(o.cols, o.rows);
  std::string error;
  if (!platform::load_script(hb, o.script, error)) return USAGE_ERROR(error);
  hb.on_screen = [&hb] { std::cout << hb.screen_text() << "\n" << std::flush; };
  if (o.listen && !HANDOFF_LISTEN(error)) {
    SAY(error);
    return 1;
  }
  SCRIPT_DONE = [&hb] { return hb.script_empty(); };
  int r;
  try {
    r = WINMAIN(KELINSTANCE, o.names, SW_SHOWNORMAL);
    if (r == ENDED_BY_SCRIPT) {
      bool handed = o.listen && HANDOFF_ACCEPT(NLISTENMS);
      platform::run_until_idle();
      std::cout << hb.screen_text() << "\n";
      r = o.listen && !handed ? 4 : 0;
      if (r) SAY("no hand-off came");
    }
  } catch (const platform::InputEnded& e) {
    SAY(e.what());
    r = 3;
  }
  HANDOFF_CLOSE();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  OPTIONS o;
  if (int r = PARSE(argc, argv, o)) return r < 0 ? 0 : r;
  // A home of another user's, or one others may write, would hand them the key map and locks.
  if (std::string why = home_problem(); !why.empty()) {
    SAY(why + "; not started");
    return 1;
  }
  return o.headless ? HEADLESS(o) : TERMINAL(o);
}
