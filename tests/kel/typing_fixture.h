// Typing into a marked-up buffer (see model_fixture.h) under given modes, with keys that type
// characters and run the typing commands.
#pragma once
#include <memory>
#include <sstream>
#include <string>

#include "kel/core/typing.h"
#include "model_fixture.h"

namespace model_test {

// Modes as words: "ovr" overwrite, "ai" autoindent, "wrap" word wrap, "exp" expand tabs,
// "ro" read-only, "keep" typing keeps a marked block, "ts=N" tab size, "rm=N" right margin.
inline void SETMODES(BUFFER* bp, const std::string& modes) {
  std::istringstream words(modes);
  std::string w;
  while (words >> w) {
    if (w == "ovr") INSERTMODE = 0;
    else if (w == "ai") bp->mode |= MODE_AUTOINDENT;
    else if (w == "wrap") bp->mode |= MODE_WRAP;
    else if (w == "exp") bp->mode |= MODE_EXPANDTABS;
    else if (w == "ro") bp->mode |= MODE_READONLY;
    else if (w == "keep") CONFIG.typereplaces = 0;
    else if (w.rfind("ts=", 0) == 0) bp->tabsize = static_cast<uint16_t>(std::stoi(w.substr(3)));
    else if (w.rfind("rm=", 0) == 0) bp->rmargin = static_cast<uint16_t>(std::stoi(w.substr(3)));
    else ADD_FAILURE() << "unknown mode " << w;
  }
}

// Characters (UTF-8) are typed one by one; {Enter}, {Tab}, {Split}, {Line} and {Para} run
// ENTER, TAB_RIGHT, SPLIT_LINE, WRAP_LINE and WRAP_PARA. Every key is a command of its own:
// its undo records carry a stamp of their own.
inline void PRESS(const std::string& keys) {
  for (uint32_t o = 0; o < keys.size(); ++CURBP->cmdstamp) {
    if (keys[o] == '{') {
      size_t end = keys.find('}', o);
      std::string cmd = keys.substr(o + 1, end - o - 1);
      o = static_cast<uint32_t>(end + 1);
      if (cmd == "Enter") ENTER();
      else if (cmd == "Tab") TAB_RIGHT();
      else if (cmd == "Split") SPLIT_LINE();
      else if (cmd == "Line") WRAP_LINE();
      else if (cmd == "Para") WRAP_PARA();
      else ADD_FAILURE() << "unknown key {" << cmd << "}";
      continue;
    }
    char32_t c;
    o += UTF8_DECODE(keys.data(), static_cast<uint32_t>(keys.size()), o, &c);
    DOCHAR(c);
  }
}

// A case of keys pressed in a marked-up buffer under modes, and the buffer they leave.
struct KeyCase {
  const char* name;
  std::string before;
  const char* modes;
  const char* keys;
  std::string after = {};  // not needed where undo must give back the text before
};

inline void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class TypingTest : public ModelTest {
 protected:
  void TearDown() override {
    INSERTMODE = 1;
    ModelTest::TearDown();
  }
  // A buffer from marked-up text under the modes; word wrap and the margin only as asked.
  std::unique_ptr<Model> MAKE(const std::string& before, const std::string& modes) {
    auto m = std::make_unique<Model>(before);
    m->bp->mode = 0;
    m->bp->tabsize = 8;
    m->bp->rmargin = 0;
    INSERTMODE = 1;
    CONFIG.typereplaces = 1;
    SETMODES(m->bp, modes);
    return m;
  }
};

}  // namespace model_test
