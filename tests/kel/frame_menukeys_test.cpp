// The keys that reach the menus in the editor: F10 opens the bar unless a command is bound to it;
// Esc after Alt+letter gives the keys back to the text; a paste while a menu is open is dropped.
#include "kel/commands/bind.h"
#include "platform/backend/script.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

struct F10Case {
  const char* binding;  // F10's command, "" for none
  int windows;          // document windows after F10 Right Down Enter (File, New)
  bool changed;         // Enter reached the text
};

class F10Keys : public EditorTest, public ::testing::WithParamInterface<F10Case> {
 protected:
  void TearDown() override {
    DEFAULT_BINDINGS();
    EditorTest::TearDown();
  }
};

TEST_P(F10Keys, OpensTheMenusUnlessBound) {
  const F10Case& c = GetParam();
  if (*c.binding) BIND_KEY("F10", c.binding);
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, "<F10><Right><Down><Enter>", error)) << error;
  START({WRITE("a.txt", "text\n")});
  EXPECT_EQ(Window::nCount, c.windows) << c.binding;
  Window* first = Window::wheadp;
  ASSERT_TRUE(first);
  EXPECT_EQ((first->bp->flags & BF_MODIFIED) != 0, c.changed) << c.binding;
}

INSTANTIATE_TEST_SUITE_P(Bindings, F10Keys,
                         ::testing::Values(F10Case{"", 2, false}, F10Case{"end_of_line", 1, true}));

// What the user typed reaches the text, and only that: no menu command runs.
struct AfterMenuCase {
  const char* script;
  const char* line;  // the first line afterwards
};

class AfterTheMenus : public EditorTest, public ::testing::WithParamInterface<AfterMenuCase> {};

TEST_P(AfterTheMenus, TheTextHasTheKeys) {
  const AfterMenuCase& c = GetParam();
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, c.script, error)) << error;
  START({WRITE("a.txt", "text\n")});
  ASSERT_EQ(Window::nCount, 1) << c.script;
  LINE* first = Window::wheadp->bp->firstp;
  EXPECT_EQ(std::string(first->text, first->used), c.line) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Keys, AfterTheMenus,
                         ::testing::Values(AfterMenuCase{"<Alt+F><Esc>fc", "fctext"},  // not File, Close
                                           AfterMenuCase{"<Alt+F><Esc>fx", "fxtext"},  // not File, Exit
                                           AfterMenuCase{"<Alt+F><paste pasted><Esc>", "text"},
                                           AfterMenuCase{"<F10><paste pasted><Esc>", "text"},
                                           AfterMenuCase{"<Alt+F><Esc><paste pasted>", "pastedtext"}));

}  // namespace
}  // namespace startup_test
