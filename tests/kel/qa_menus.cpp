// The frame's menus while the terminal changes size.
#include "platform/backend/script.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// A popup pushed up over the bar by a small terminal goes back under its bar item when the
// terminal grows again, so the bar shows whole.
TEST_F(EditorTest, AnOpenMenuReturnsUnderTheBarAfterAResize) {
  std::vector<std::string> bar;
  hb->on_screen = [&] { bar.push_back(hb->row_text(0)); };
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, "<Alt+F><resize 40 10><screen><resize 80 25><screen><Esc><Esc>", error)) << error;
  START({WRITE("a.txt", "text\n")});
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_NE(bar[1].find("File  Edit  Goto"), std::string::npos) << bar[1];
}

}  // namespace
}  // namespace startup_test
