// The options of a headless run.
#include "platform/backend/options.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/backend/backend.h"

namespace platform {

int take_headless_option(const std::vector<std::string>& args, size_t& i, HeadlessOptions& o,
                         std::string& why) {
  const std::string& a = args[i];
  // Moves the caller's index on only when a value is there, so the caller's loop continues after
  // the value.
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
  };
  if (a == "--headless") {
    o.headless = true;
  } else if (a == "--size") {
    std::string v;
    char x = 0, extra = 0;
    // `extra` catches trailing characters: "80x25" fills three conversions, "80x25z" four and "80"
    // one. The numbers go straight into o, so after -1 its cols and rows may already hold the
    // rejected values.
    if (!value(v) || std::sscanf(v.c_str(), "%d%c%d%c", &o.cols, &x, &o.rows, &extra) != 3 || x != 'x' ||
        o.cols < 1 || o.rows < 1 || o.cols > kMaxScreenSide || o.rows > kMaxScreenSide) {
      why = "--size wants COLSxROWS";
      return -1;
    }
  } else if (a == "--keys") {
    if (!value(o.script)) {
      why = "--keys wants a script";
      return -1;
    }
  } else if (a == "--keys-file") {
    std::string v;
    std::ifstream in;
    if (value(v)) in.open(v, std::ios::binary);
    if (!in) {
      why = "--keys-file wants a readable file";
      return -1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Replaces the script of an earlier --keys; of the two options, the last one given wins.
    o.script = text.str();
  } else {
    return 0;
  }
  return 1;
}

}  // namespace platform
