/*
 * Turns a key script into calls on a HeadlessBackend. load_script() splits the string into plain
 * text, which goes to type(), and bracketed steps, which go to action(). That reads the first word
 * as a command and, when it knows none such, takes the whole step as a key name. Steps are handed
 * over as they are read, so those before a faulty one have already reached the backend when false
 * is returned.
 */
#include "platform/backend/script.h"

#include <sstream>

#include "platform/consts.h"

namespace platform {

namespace {

// Gives 0 for an unknown word, which works because none of the listed answers has the id 0.
int answer_id(const std::string& w) {
  static const std::pair<const char*, int> ids[] = {{"OK", IDOK},       {"CANCEL", IDCANCEL}, {"YES", IDYES},
                                                    {"NO", IDNO},       {"RETRY", IDRETRY},   {"ABORT", IDABORT},
                                                    {"IGNORE", IDIGNORE}};
  for (auto& [name, id] : ids)
    if (w == name) return id;
  return 0;
}

// Only \n and \t are translated; before another character the backslash is dropped, so "\\" gives
// one backslash. A backslash at the very end stays.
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

// One bracketed step; false when it is not one.
bool action(HeadlessBackend& hb, const std::string& step) {
  std::istringstream args(step);
  std::string cmd;
  args >> cmd;
  if (cmd == "wait") {
    long ms;
    // Checked while still signed, since a negative number would become a huge unsigned wait.
    if (!(args >> ms) || ms < 0) return false;
    hb.wait(static_cast<uint32_t>(ms));
  } else if (cmd == "screen") {
    hb.screen_mark();
  } else if (cmd == "click" || cmd == "dblclick") {
    int x, y;
    if (!(args >> x >> y)) return false;
    hb.click(x, y);
    if (cmd == "dblclick") hb.click(x, y);
  } else if (cmd == "drag") {
    int x0, y0, x1, y1;
    if (!(args >> x0 >> y0 >> x1 >> y1)) return false;
    hb.drag(x0, y0, x1, y1);
  } else if (cmd == "wheel") {
    std::string dir;
    int x, y;
    if (!(args >> dir >> x >> y) || (dir != "up" && dir != "down")) return false;
    hb.mouse(dir == "up" ? MouseAction::WheelUp : MouseAction::WheelDown, MouseButton::None, x, y);
  } else if (cmd == "paste") {
    // Skips "paste" and one separator, so further leading spaces belong to the text; a bare
    // <paste> pastes nothing.
    hb.paste(unescape(step.size() > 6 ? step.substr(6) : ""));
  } else if (cmd == "answer") {
    std::string w;
    args >> w;
    int id = answer_id(w);
    if (!id) return false;
    hb.answer(id);
  } else if (cmd == "resize") {
    int w, h;
    if (!(args >> w >> h) || w < 1 || h < 1) return false;
    hb.resize(w, h);
  } else if (cmd == "hangup") {
    hb.hangup();
  } else {
    // Parsed here only to check the name; the backend receives the step's text.
    KeyEvent k;
    if (!parse_key_name(step, k)) return false;
    hb.key(step);
  }
  return true;
}

}  // namespace

bool load_script(HeadlessBackend& hb, const std::string& s, std::string& error) {
  std::string text;
  // Has to run before each step and once at the end, or text would arrive after a key that follows
  // it in the script.
  auto flush_text = [&] {
    if (!text.empty()) hb.type(text);
    text.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '<') {
      text += s[i];
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '<') {
      text += '<';
      ++i;
      continue;
    }
    // "<>>" names the > key; inside a step "\>" is a > that does not end it ("<Alt+\>>").
    std::string step;
    size_t end = i + 1;
    // A > directly after the opening bracket counts as content, which is how "<>>" yields the step
    // ">".
    for (; end < s.size() && (s[end] != '>' || end == i + 1); ++end) {
      if (s[end] == '\\' && end + 1 < s.size() && s[end + 1] == '>') {
        step += s[++end];
        continue;
      }
      if (s[end] == '\\' && end + 1 < s.size()) step += s[end++];  // "\\" stays for the step
      step += s[end];
    }
    if (end >= s.size()) {
      error = "no closing > for the step at offset " + std::to_string(i);
      return false;
    }
    flush_text();
    if (!action(hb, step)) {
      error = "not a key or action: <" + step + ">";
      return false;
    }
    // Rests on the closing >, and the loop's increment moves past it.
    i = end;
  }
  flush_text();
  return true;
}

}  // namespace platform
