// The keys that reach the menus in the editor: F10 opens the bar unless a command is bound to it;
// Esc after Alt+letter gives the keys back to the text; a paste while a menu is open is dropped.
#include "kel/commands/bind.h"
#include "platform/backend/script.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

TEST_F(EditorTest, F10OpensTheMenusUnlessBound) {
  struct Case {
    const char* binding;  // F10's command, "" for none
    int windows;          // document windows after F10 Right Down Enter (File, New)
    bool changed;         // Enter reached the text
  } cases[] = {
      {"", 2, false},
      {"end_of_line", 1, true},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      DEFAULT_BINDINGS();
      SetUp();
    }
    if (*c.binding) BIND_KEY("F10", c.binding);
    std::string error;
    ASSERT_TRUE(platform::load_script(*hb, "<F10><Right><Down><Enter>", error)) << error;
    START({WRITE("a.txt", "text\n")});
    EXPECT_EQ(Window::nCount, c.windows) << c.binding;
    Window* first = Window::wheadp;
    ASSERT_TRUE(first);
    EXPECT_EQ((first->bp->flags & BF_MODIFIED) != 0, c.changed) << c.binding;
  }
  DEFAULT_BINDINGS();
}

// What the user typed reaches the text, and only that: no menu command runs.
TEST_F(EditorTest, AfterTheMenusTheTextHasTheKeys) {
  struct Case {
    const char* script;
    const char* line;  // the first line afterwards
  } cases[] = {
      {"<Alt+F><Esc>fc", "fctext"},                 // not File, Close
      {"<Alt+F><Esc>fx", "fxtext"},                 // not File, Exit
      {"<Alt+F><paste pasted><Esc>", "text"},
      {"<F10><paste pasted><Esc>", "text"},
      {"<Alt+F><Esc><paste pasted>", "pastedtext"},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    std::string error;
    ASSERT_TRUE(platform::load_script(*hb, c.script, error)) << error;
    START({WRITE("a.txt", "text\n")});
    ASSERT_EQ(Window::nCount, 1) << c.script;
    LINE* first = Window::wheadp->bp->firstp;
    EXPECT_EQ(std::string(first->text, first->used), c.line) << c.script;
  }
}

}  // namespace
}  // namespace startup_test
