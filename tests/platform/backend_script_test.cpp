// Key scripts: text types itself, steps in angle brackets.
#include <gtest/gtest.h>

#include "platform/backend/script.h"

TEST(Script, ReadsTextKeysAndActions) {
  struct Case {
    const char* script;
    bool ok;
    size_t steps;
  } cases[] = {
      {"ab", true, 2},
      {"a<Ctrl+S>b", true, 3},
      {"<<", true, 1},                 // a literal <
      {"<Gray +><wait 10><screen>", true, 3},
      {"<click 3 4>", true, 2},
      {"<drag 0 0 2 0>", true, 4},
      {"<>>", true, 1},                // the > key
      {"<Hyper+Q>", false, 0},
      {"<wait -5>", false, 0},
      {"<Enter", false, 0},
  };
  for (const Case& c : cases) {
    auto& hb = platform::use_headless(20, 5);
    std::string err;
    EXPECT_EQ(platform::load_script(hb, c.script, err), c.ok) << c.script << ": " << err;
    if (c.ok) EXPECT_EQ(hb.pending(), c.steps) << c.script;
    else EXPECT_FALSE(err.empty()) << c.script;
  }
}
