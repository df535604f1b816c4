// Menu mode from the mouse: clicks and drags on the bar, in popups, outside, on system boxes.
//
//  " File  Edit  Help"   File at x 0-5, Edit at 6-11, Help at 12-17
//  the File popup at (0, 1): Open row 2, Save 3, separator 4, Word Wrap 5, Print 6 (greyed)
//  the Edit popup at (6, 1): Undo row 2, Cut 3, Copy 4
#include "menu_fixture.h"
#include "param_name.h"

using namespace menutest;
using platform::MouseAction;
using platform::MouseButton;

namespace {

struct Step {
  MouseAction action;
  int x, y;
};

std::string cmd(UINT id) { return "C" + std::to_string(id); }

constexpr auto P = MouseAction::Press, R = MouseAction::Release, M = MouseAction::Move;

struct MouseCase {
  const char* name;
  std::vector<Step> steps;
  std::string want;
};

const MouseCase kMouseCases[] = {
    {"click the bar, click an item", {{P, 8, 0}, {R, 8, 0}, {P, 8, 4}, {R, 8, 4}}, cmd(kCopy)},
    {"press on the bar, release on an item", {{P, 1, 0}, {M, 2, 1}, {M, 3, 3}, {R, 3, 3}}, cmd(kSave)},
    {"drag along the bar, then down", {{P, 1, 0}, {M, 8, 0}, {M, 8, 3}, {R, 8, 3}}, cmd(kCut)},
    {"click outside", {{P, 1, 0}, {R, 1, 0}, {P, 30, 10}, {R, 30, 10}}, ""},
    {"release outside", {{P, 1, 0}, {M, 3, 3}, {M, 30, 10}, {R, 30, 10}}, ""},
    {"click the open item again", {{P, 1, 0}, {R, 1, 0}, {P, 1, 0}, {R, 1, 0}}, ""},
    {"a greyed item", {{P, 1, 0}, {R, 1, 0}, {P, 3, 6}, {R, 3, 6}, {P, 30, 10}, {R, 30, 10}}, ""},
    {"a separator, then an item",
     {{P, 1, 0}, {R, 1, 0}, {P, 3, 4}, {R, 3, 4}, {P, 3, 2}, {R, 3, 2}}, cmd(kOpen)},
};

class MenuMouse : public MenuTest, public ::testing::WithParamInterface<MouseCase> {};

}  // namespace

TEST_P(MenuMouse, ChoosesCommands) {
  const MouseCase& c = GetParam();
  for (const Step& s : c.steps) hb->mouse(s.action, MouseButton::Left, s.x, s.y);
  ASSERT_TRUE(run()) << "menu mode still waits";
  EXPECT_EQ(commands(), c.want);
  EXPECT_EQ(hb->row_text(2).find("│"), std::string::npos) << "a popup is left";
}

INSTANTIATE_TEST_SUITE_P(Each, MenuMouse, ::testing::ValuesIn(kMouseCases), paramtest::ByName());

// A menu opened by a click is left by Esc: the letters typed next are text, not mnemonics.
TEST_F(MenuTest, EscAfterAClickLeavesMenuMode) {
  hb->click(1, 0);
  keys({"Esc", "x"});
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), "");
  EXPECT_EQ(got(WM_CHAR, frame).size(), 1u);
}

TEST_F(MenuTest, KeyboardMenuTakesClicksToo) {
  keys({"Alt+F"});
  hb->click(8, 0);
  hb->click(8, 4);
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), cmd(kCopy));
}

TEST_F(MenuTest, SystemBoxOfAWindowOpensItsMenu) {
  HWND pop = CreateWindow("MenuLog", "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 1, 20, 6,
                          frame, 0, 0, nullptr);
  ASSERT_TRUE(pop);
  run();
  struct Case {
    const char* what;
    std::vector<Step> clicks;
    WPARAM want;  // the system command the window got, 0 for none
  } cases[] = {
      // The menu opens under the box at (11, 2): Restore row 3 ... Close row 9.
      {"click the box, click Close", {{MouseAction::Press, 12, 1}, {MouseAction::Press, 14, 9}}, SC_CLOSE},
      {"a greyed item", {{MouseAction::Press, 12, 1}, {MouseAction::Press, 14, 6}, {MouseAction::Press, 35, 11}}, 0},
      {"double click the box", {{MouseAction::Press, 12, 1}, {MouseAction::Press, 12, 1}}, SC_CLOSE},
  };
  for (const Case& c : cases) {
    log().clear();
    for (const Step& s : c.clicks) hb->click(s.x, s.y);
    ASSERT_TRUE(run()) << c.what;
    std::vector<WPARAM> sys;
    for (const Logged& l : got(WM_SYSCOMMAND, pop))
      if ((l.wp & 0xFFF0) != SC_MOUSEMENU) sys.push_back(l.wp);
    EXPECT_EQ(sys, c.want ? std::vector<WPARAM>{c.want} : std::vector<WPARAM>{}) << c.what;
    if (!IsWindow(pop)) break;
  }
  EXPECT_FALSE(IsWindow(pop));
}

TEST_F(MenuTest, DoubleClickOnAChildSystemBoxInTheBarClosesTheChild) {
  HWND child = CreateWindow("MenuLog", "Doc", WS_CHILD | WS_VISIBLE | WS_SYSMENU | WS_CAPTION | WS_MAXIMIZE, 0,
                            0, 10, 5, frame, 1, 0, nullptr);
  ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_SYSMENU, GetSystemMenu(child, FALSE), ""));
  ASSERT_TRUE(AppendMenu(bar, MF_SYSMENU | MF_HELP, SC_RESTORE, ""));
  DrawMenuBar(frame);
  hb->click(39, 0);  // the restore box
  hb->click(1, 0);
  hb->click(1, 0);
  ASSERT_TRUE(run());
  std::vector<WPARAM> sys;
  for (const Logged& l : got(WM_SYSCOMMAND, child)) sys.push_back(l.wp);
  EXPECT_EQ(sys, (std::vector<WPARAM>{SC_RESTORE, SC_CLOSE}));
}
