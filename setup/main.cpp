// The setup program. In a terminal it installs the editor from the folder it lies in (or the
// folder named); with --headless it plays a key script on a screen of its own and prints it.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/backend/options.h"
#include "platform/backend/script.h"
#include "platform/backend/tty/glyph.h"
#include "platform/backend/tty/tty.h"
#include "platform/kernel/kernel.h"
#include "setup/setup.h"

namespace {

constexpr HINSTANCE SETUPINSTANCE = 1;

// Printed to stdout for --help and to stderr after a bad option. The exit statuses listed must be
// kept in step with the codes main returns.
const char SZUSAGE[] =
    "usage: setup [OPTION...] [DIR]\n"
    "  installs the editor from the distribution folder DIR (the folder of this program when\n"
    "  not given): asks where, copies the files and adds the editor to the desktop's menus.\n"
    "  --help            this text\n"
    "  --headless [--size COLSxROWS] [--keys SCRIPT | --keys-file FILE]\n"
    "                    play a key script on a screen of its own and print the screen\n"
    "exit status: 0 installed, 1 installed but not added to the menus, 2 bad options,\n"
    "3 the key script ended while Setup waited, 4 not installed, 5 Setup is already running\n";

// Goes to stderr, which keeps stdout for the screens of a headless run. The text can hold
// arguments as typed, so it is passed through printable_text first.
void SAY(const std::string& text) {
  std::fprintf(stderr, "setup: %s\n", platform::tty::printable_text(text, text.size()).c_str());
}

int USAGE_ERROR(const std::string& why) {
  SAY(why);
  std::fputs(SZUSAGE, stderr);
  return SETUP_USAGE;
}

int ENDED(int r) {
  if (r == SETUP_ALREADY_RUNNING) SAY("Setup is already running");
  return r;
}

// The script is loaded before Setup starts, so a bad one ends as a usage error with no screen
// printed. Otherwise the final screen is printed whether WINMAIN returns or the input runs out,
// and in the second case the exit status tells the two apart.
int HEADLESS(const platform::HeadlessOptions& o, const std::string& program) {
  auto& hb = platform::use_headless(o.cols, o.rows);
  std::string error;
  if (!platform::load_script(hb, o.script, error)) return USAGE_ERROR(error);
  hb.on_screen = [&hb] { std::cout << hb.screen_text() << "\n" << std::flush; };
  int r;
  try {
    r = WINMAIN(SETUPINSTANCE, program);
    std::cout << hb.screen_text() << "\n";
  } catch (const platform::InputEnded& e) {
    std::cout << hb.screen_text() << "\n";
    SAY(e.what());
    r = SETUP_SCRIPT_ENDED;
  }
  return ENDED(r);
}

int TERMINAL(const std::string& program) {
  auto tty = platform::make_tty_backend();
  if (!tty) return USAGE_ERROR("not a terminal (use --headless)");
  platform::set_backend(std::move(tty));
  int r = WINMAIN(SETUPINSTANCE, program);
  // The terminal backend is let go before ENDED may write its line to stderr, so the message does
  // not come while Setup's screen is still in place.
  platform::set_backend(nullptr);
  return ENDED(r);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::HeadlessOptions o;
  std::string dir, why;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help") {
      std::fputs(SZUSAGE, stdout);
      return 0;
    }
    // Negative means a bad option, explained in why; any other value but 0 means the argument was
    // taken; 0 leaves it to the branches below.
    if (int t = platform::take_headless_option(args, i, o, why)) {
      if (t < 0) return USAGE_ERROR(why);
    } else if (args[i].rfind("-", 0) == 0 || !dir.empty()) {
      // A second directory ends up here too. A folder whose name starts with a dash has to be
      // given with a path, such as ./-name.
      return USAGE_ERROR("unknown option " + args[i]);
    } else {
      dir = args[i];
    }
  }
  // The description file and the files it lists are looked for beside the program.
  const std::string program = dir.empty() ? module_path() : full_path(dir) + "/";
  return o.headless ? HEADLESS(o, program) : TERMINAL(program);
}
