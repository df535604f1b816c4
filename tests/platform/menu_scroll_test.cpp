// A popup taller than the room below the menu bar: it stays below the bar, shows a stretch of
// its items between two arrow rows, and every item is reachable by key, wheel and click.
//
//  40x12 screen: the bar in row 0, the popup in rows 1-11: its border, ▲ in row 2, items 3-9
//  (seven of twenty), ▼ in row 10, the border in row 11.
#include "menu_fixture.h"
#include "param_name.h"

using namespace menutest;
using platform::MouseAction;
using platform::MouseButton;

namespace {

constexpr UINT kFirst = 500;
constexpr int kItems = 20;

std::string cmd(UINT id) { return "C" + std::to_string(id); }

class TallMenu : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    std::vector<MenuItemData> items;
    for (int i = 0; i < kItems; ++i) items.push_back({"Item " + std::to_string(i), kFirst + i});
    RegisterMenuResource(902, MenuData{{{"&Long", items}, {"&Short", {{"&One", 600}}}}});
    SetMenu(frame, LoadMenu(0, 902));
    run();
  }
  void wheel(bool down, int times) {
    for (int i = 0; i < times; ++i)
      hb->mouse(down ? MouseAction::WheelDown : MouseAction::WheelUp, MouseButton::None, 5, 5);
  }
};

struct ShownCase {
  std::vector<std::string> keys;
  int first_shown;  // the item in row 3
};

const ShownCase kShownCases[] = {
    {{"Alt+L"}, 0},
    {{"Alt+L", "Up"}, 13},  // wraps to the last item, brought into view
    {{"Alt+L", "End", "Home"}, 0},
    {{"Alt+L", "Down", "Down", "Down", "Down", "Down", "Down", "Down"}, 1},
};

std::string keys_name(const std::vector<std::string>& keys) {
  std::string name;
  for (const std::string& k : keys) name += k + " ";
  return paramtest::test_name(name);
}

class TallMenuShown : public TallMenu, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(TallMenuShown, StaysBelowTheBarAndShowsArrows) {
  const ShownCase& c = GetParam();
  Picture p = screen_while(c.keys, {"Esc"});
  ASSERT_EQ(p.rows.size(), 12u);
  EXPECT_EQ(p.rows[0].substr(0, 6), " Long ") << "the bar shows whole";
  EXPECT_EQ(p.rows[1].rfind("┌", 0), 0u);
  EXPECT_NE(p.rows[2].find("▲"), std::string::npos);
  EXPECT_NE(p.rows[3].find("Item " + std::to_string(c.first_shown) + " "), std::string::npos) << p.rows[3];
  EXPECT_NE(p.rows[9].find("Item " + std::to_string(c.first_shown + 6) + " "), std::string::npos) << p.rows[9];
  EXPECT_NE(p.rows[10].find("▼"), std::string::npos);
  EXPECT_EQ(p.rows[11].rfind("└", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Each, TallMenuShown, ::testing::ValuesIn(kShownCases),
                         [](const auto& info) { return keys_name(info.param.keys); });

// Item k is reached with k presses of Down, and the last also with Up, End and Home round.
struct ReachCase {
  std::vector<std::string> keys;
  UINT want;
};

std::vector<ReachCase> reach_cases() {
  std::vector<ReachCase> out = {
      {{"Alt+L", "Up", "Enter"}, kFirst + 19},
      {{"Alt+L", "End", "Up", "Enter"}, kFirst + 18},
      {{"Alt+L", "Up", "Down", "Enter"}, kFirst},
  };
  for (int k = 0; k < kItems; ++k) {
    ReachCase c{{"Alt+L"}, kFirst + static_cast<UINT>(k)};
    for (int i = 0; i < k; ++i) c.keys.push_back("Down");
    c.keys.push_back("Enter");
    out.push_back(c);
  }
  return out;
}

class TallMenuReach : public TallMenu, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(TallMenuReach, EveryItemIsReachableByKey) {
  const ReachCase& c = GetParam();
  keys(c.keys);
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), cmd(c.want));
}

INSTANTIATE_TEST_SUITE_P(Each, TallMenuReach, ::testing::ValuesIn(reach_cases()),
                         [](const auto& info) { return keys_name(info.param.keys); });

struct MouseCase {
  const char* name;
  bool down;
  int notches;
  int arrow_clicks;  // on ▼ after the wheel, negative on ▲
  int row;           // clicked at last
  UINT want;
};

const MouseCase kMouseCases[] = {
    {"WheelToTheEnd", true, 30, 0, 9, kFirst + 19},
    {"WheelDownFive", true, 5, 0, 3, kFirst + 10},  // two rows a notch
    {"WheelUpAtTheTop", false, 4, 0, 3, kFirst},
    {"TheDownArrow", true, 0, 3, 3, kFirst + 3},
    {"TheUpArrow", true, 10, -2, 3, kFirst + 11},  // from the end, item 13 at the top
};

class TallMenuMouse : public TallMenu, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(TallMenuMouse, TheWheelAndTheArrowsScrollIt) {
  const MouseCase& c = GetParam();
  hb->click(1, 0);
  wheel(c.down, c.notches);
  for (int i = 0; i < std::abs(c.arrow_clicks); ++i) hb->click(5, c.arrow_clicks > 0 ? 10 : 2);
  hb->click(5, c.row);
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), cmd(c.want));
}

INSTANTIATE_TEST_SUITE_P(Each, TallMenuMouse, ::testing::ValuesIn(kMouseCases), paramtest::ByName());

// A popup that fits in the room below the bar is moved up as far as the bar, not over it.
TEST_F(TallMenu, OneThatFitsIsWhole) {
  hb->resize(40, 24);
  Picture p = screen_while({"Alt+L"}, {"Esc"});
  ASSERT_EQ(p.rows.size(), 24u);
  EXPECT_EQ(p.rows[0].substr(0, 6), " Long ");
  EXPECT_NE(p.rows[2].find("Item 0 "), std::string::npos) << p.rows[2];
  EXPECT_NE(p.rows[21].find("Item 19 "), std::string::npos) << p.rows[21];
  EXPECT_EQ(p.rows[22].rfind("└", 0), 0u);
}

}  // namespace
