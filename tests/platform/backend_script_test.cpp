// Key scripts: text types itself, steps in angle brackets.
#include <gtest/gtest.h>

#include "platform/backend/script.h"
#include "tests/platform/tty_describe.h"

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
      {"<Alt+\\>><Ctrl+\\>><Ctrl+Shift+\\>>", true, 3},  // \> is a > within a step
      {"<paste a\\\\>", true, 1},       // a backslash pasted: \\ stays for the step
      {"<Alt+>>", false, 0},           // the step ends at the first >
      {"<resize 65535 65535>", true, 1},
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

// The steps give the events they name; sizes are taken at most at the largest screen.
TEST(Script, StepsGiveTheirEvents) {
  struct Case {
    const char* script;
    const char* event;
  } cases[] = {
      {"<Alt+\\>>", "Alt+> '>'"},
      {"<Ctrl+\\>>", "Ctrl+>"},
      {"<Ctrl+Shift+\\>>", "Ctrl+>"},
      {"<>>", "> '>'"},
      {"<paste a\\\\b\\>>", "paste a\\b>"},
      {"<resize 65535 65535>", "resize 1000x1000"},
      {"<resize 200 0>", ""},
  };
  for (const Case& c : cases) {
    auto& hb = platform::use_headless(20, 5);
    std::string err;
    const bool ok = platform::load_script(hb, c.script, err);
    EXPECT_EQ(ok, *c.event != 0) << c.script << ": " << err;
    platform::InputEvent ev;
    if (ok && hb.poll(ev, 0, "test")) {
      EXPECT_EQ(tty_test::describe(ev), c.event) << c.script;
    }
  }
  EXPECT_EQ(platform::use_headless(65535, 65535).width(), platform::kMaxScreenSide);
}
