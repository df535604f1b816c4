// The kel program. In a terminal it is the editor, or, when a copy runs already, hands its
// file names to that copy and ends. With --headless it plays a key script on a screen of its
// own and prints that screen.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "kel/core/cmdline.h"
#include "kel/core/handoff.h"
#include "kel/core/init.h"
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

// A diagnostic for the terminal: names in it (file names, options) may hold any bytes, and
// none of them may drive the terminal.
void SAY(const std::string& text) {
  std::fprintf(stderr, "kel: %s\n", platform::tty::printable_text(text, text.size()).c_str());
}

int USAGE_ERROR(const std::string& why) {
  SAY(why);
  std::fputs(SZUSAGE, stderr);
  return 2;
}

// Standard input whole, for "-", in large reads.
void SLURP_STDIN() {
  std::string& t = SZBOOTSTDIN;
  t.clear();
  for (size_t have = 0;;) {
    t.resize(std::max<size_t>(have * 2, 1 << 20));
    ssize_t n = ::read(STDIN_FILENO, t.data() + have, t.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      t.resize(have);
      break;
    }
    have += static_cast<size_t>(n);
  }
  FBOOTSTDIN = true;
}

// "-": standard input into a buffer, and the keyboard from the terminal again.
bool READ_STDIN() {
  SLURP_STDIN();
  int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) return false;
  ::dup2(tty, STDIN_FILENO);
  ::close(tty);
  return true;
}

int TERMINAL(const COMMANDLINE& c) {
  const std::vector<std::string> names = BOOT_NAMES(c);
  // Standard input is this copy's to read: it runs on its own.
  const bool alone = c.newcopy || c.from_stdin;
  if (c.from_stdin && !READ_STDIN()) return USAGE_ERROR("- needs a terminal to read the keys from");
  std::string error;
  if (!alone) {
    long peer = 0;
    HANDOFF request;
    request.names = names;
    for (const FILEARG& f : c.files) request.places.push_back({f.line, f.column});
    request.readonly = c.readonly;
    request.wait = c.wait;
    switch (HANDOFF_CLAIM(request, error, &peer)) {
      case HANDOFF_SENT: {
        // Else ending at once looks like a start that failed.
        std::printf("%s\n", HANDOFF_REPORT(peer, c.wait && !names.empty()).c_str());
        std::fflush(stdout);
        if (!c.wait) return 0;
        const int r = HANDOFF_WAIT(error);
        if (!error.empty()) SAY(error);
        return r;
      }
      case HANDOFF_FAILED: SAY(error); return 1;
      case HANDOFF_ALONE:
        // Left on the terminal's own screen, to be read when the editor ends.
        SAY(error + "; this copy runs on its own");
        break;
      case HANDOFF_FIRST: break;
    }
  }
  auto tty = platform::make_tty_backend();
  if (!tty) {
    HANDOFF_CLOSE();
    // The command line was sound: no usage text, which would bury the reason.
    SAY("not a terminal (use --headless)");
    return 2;
  }
  platform::set_backend(std::move(tty));
  int r;
  try {
    r = WINMAIN(KELINSTANCE, names, SW_SHOWNORMAL);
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
int HEADLESS(const COMMANDLINE& c) {
  auto& hb = platform::use_headless(c.cols, c.rows);
  std::string error;
  if (!platform::load_script(hb, c.script, error)) return USAGE_ERROR(error);
  if (c.from_stdin) SLURP_STDIN();
  hb.on_screen = [&hb] { std::cout << hb.screen_text() << "\n" << std::flush; };
  if (c.listen && !HANDOFF_LISTEN(error)) {
    SAY(error);
    return 1;
  }
  SCRIPT_DONE = [&hb] { return hb.script_empty(); };
  int r;
  try {
    r = WINMAIN(KELINSTANCE, BOOT_NAMES(c), SW_SHOWNORMAL);
    if (r == ENDED_BY_SCRIPT) {
      bool handed = c.listen && HANDOFF_ACCEPT(NLISTENMS);
      platform::run_until_idle();
      std::cout << hb.screen_text() << "\n";
      r = c.listen && !handed ? 4 : 0;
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
  COMMANDLINE c;
  std::string why;
  if (PARSE_COMMAND_LINE(std::vector<std::string>(argv + 1, argv + argc), c, why)) return USAGE_ERROR(why);
  for (const std::string& w : c.warnings) SAY(w);
  if (c.help) {
    std::fputs(SZUSAGE, stdout);
    return 0;
  }
  if (c.version) {
    std::printf("%s %s\n", SZAPPNAME, SZVERSION);
    return 0;
  }
  // A home of another user's, or one others may write, would hand them the key map and locks.
  if (std::string why = home_problem(); !why.empty()) {
    SAY(why + "; not started");
    return 1;
  }
  return c.headless ? HEADLESS(c) : TERMINAL(c);
}
