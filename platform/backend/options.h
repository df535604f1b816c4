// The options of a headless run, as every program on the window system takes them:
// --headless, --size COLSxROWS, --keys SCRIPT, --keys-file FILE.
#pragma once
#include <string>
#include <vector>

namespace platform {

struct HeadlessOptions {
  bool headless = false;
  int cols = 80, rows = 25;
  std::string script;
};

// Takes args[i] (and the value after it, moving i on) when it is one of the options above:
// 1 taken, 0 not one of them, -1 a bad value, with why set.
int take_headless_option(const std::vector<std::string>& args, size_t& i, HeadlessOptions& o,
                         std::string& why);

}  // namespace platform
