#include "platform/backend/script.h"

#include <sstream>

#include "platform/consts.h"

namespace platform {

namespace {

int answer_id(const std::string& w) {
  static const std::pair<const char*, int> ids[] = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"YES", IDYES},
                                                    {"NO", IDNO},       {"RETRY", IDRETRY},   {"ABORT", IDABORT},
                                                    {"IGNORE", IDIGNORE}};
  for (auto& [name, id] : ids)
    if (w == name) return id;
  return 0;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool load_script(HeadlessBackend& hb, std::istream& in, std::string& error) {
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t sp = line.find(' ');
    std::string cmd = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    std::istringstream args(rest);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(n) + ": " + why + ": " + line;
      return false;
    };
    if (cmd == "key") {
      KeyEvent k;
      if (!parse_key_name(rest, k)) return fail("not a key name");
      hb.key(rest);
    } else if (cmd == "type") {
      hb.type(unescape(rest));
    } else if (cmd == "paste") {
      hb.paste(unescape(rest));
    } else if (cmd == "click" || cmd == "dblclick") {
      int x, y;
      if (!(args >> x >> y)) return fail("needs X Y");
      hb.click(x, y);
      if (cmd == "dblclick") hb.click(x, y);
    } else if (cmd == "drag") {
      int x0, y0, x1, y1;
      if (!(args >> x0 >> y0 >> x1 >> y1)) return fail("needs X0 Y0 X1 Y1");
      hb.drag(x0, y0, x1, y1);
    } else if (cmd == "wheel") {
      std::string dir;
      int x, y;
      if (!(args >> dir >> x >> y) || (dir != "up" && dir != "down")) return fail("needs up|down X Y");
      hb.mouse(dir == "up" ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None, x, y);
    } else if (cmd == "wait") {
      long ms;
      if (!(args >> ms) || ms < 0) return fail("needs milliseconds");
      hb.wait(static_cast<uint32_t>(ms));
    } else if (cmd == "resize") {
      int w, h;
      if (!(args >> w >> h) || w < 1 || h < 1) return fail("needs W H");
      hb.resize(w, h);
    } else if (cmd == "answer") {
      int id = answer_id(rest);
      if (!id) return fail("not an answer");
      hb.answer(id);
    } else if (cmd == "hangup") {
      hb.hangup();
    } else {
      return fail("unknown step");
    }
  }
  return true;
}

}  // namespace platform
