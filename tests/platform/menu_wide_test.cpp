// A popup wider than the screen (a window list or recent file with a long path): it is cut to
// the screen, its right border and every key name still show, and a label that does not fit
// ends in an ellipsis.
#include "menu_fixture.h"

using namespace menutest;

namespace {

constexpr UINT kShort = 700, kLong = 701;

class WideMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    long_label = "&1 /home/someone/projects/" + std::string(40, 'x') + "/name.txt";
    RegisterMenuResource(903, MenuData{{{"&Window", {{"&List...\tF6", kShort}, {long_label, kLong}}}}});
    SetMenu(frame, LoadMenu(0, 903));
    run();
  }
  std::string long_label;
};

TEST_F(WideMenu, IsCutToTheScreenWithItsKeysShown) {
  Picture p = screen_while({"Alt+W"}, {"Esc"});
  ASSERT_EQ(p.rows.size(), 12u);
  const int right = p.width - 1;
  // Rows 1 to 4: the top border, the two items, the bottom border.
  EXPECT_EQ(p.at(0, 1).ch, U'┌');
  EXPECT_EQ(p.at(right, 1).ch, U'┐') << p.rows[1];
  EXPECT_EQ(p.at(right, 4).ch, U'┘') << p.rows[4];
  for (int y : {2, 3}) EXPECT_EQ(p.at(right, y).ch, U'│') << p.rows[static_cast<size_t>(y)];
  EXPECT_NE(p.rows[2].find("F6 │"), std::string::npos) << p.rows[2];
  EXPECT_NE(p.rows[3].find("1 /home/someone/"), std::string::npos) << p.rows[3];
  EXPECT_NE(p.rows[3].find("…"), std::string::npos) << p.rows[3];
}

TEST_F(WideMenu, ItsCutItemIsStillChosen) {
  keys({"Alt+W", "Down", "Enter"});
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), "C701");
}

}  // namespace
