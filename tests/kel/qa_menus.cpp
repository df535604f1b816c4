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

namespace startup_test {
namespace {

// The longest menu, File with four recent files, in an 80x24 terminal: it stays below the bar,
// scrolls, and its last item is reached with the keys and chosen.
TEST_F(EditorTest, TheFileMenuScrollsInASmallTerminal) {
  hb = &platform::use_headless(80, 24);
  SCRIPT_DONE = [this] { return hb->script_empty(); };
  std::vector<std::vector<std::string>> shots;
  hb->on_screen = [&] {
    std::vector<std::string> rows;
    for (int y = 0; y < hb->height(); ++y) rows.push_back(hb->row_text(y));
    shots.push_back(rows);
  };
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, "<Alt+F><screen><Up><screen><Enter>", error)) << error;
  START({WRITE("a.txt", "a\n"), WRITE("b.txt", "b\n"), WRITE("c.txt", "c\n"), WRITE("d.txt", "d\n")});
  ASSERT_EQ(shots.size(), 2u);
  for (const auto& rows : shots) {
    EXPECT_NE(rows[0].find("File  Edit  Goto"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("┌"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find("▲"), std::string::npos) << rows[2];
    EXPECT_NE(rows[22].find("▼"), std::string::npos) << rows[22];
    EXPECT_NE(rows[23].find("└"), std::string::npos) << rows[23];
  }
  EXPECT_NE(shots[0][3].find("New"), std::string::npos) << shots[0][3];
  // Up wraps to the last item, the oldest recent file, and scrolls it into view.
  EXPECT_NE(shots[1][21].find("4 " + PATH("a.txt")), std::string::npos) << shots[1][21];
  ASSERT_TRUE(CURWP);
  EXPECT_EQ(CURWP->bp->fname, PATH("a.txt"));
}

}  // namespace
}  // namespace startup_test
