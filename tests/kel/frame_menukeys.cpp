// The keys that reach the menus in the editor: F10 opens the bar unless a command is bound to it.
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

}  // namespace
}  // namespace startup_test
