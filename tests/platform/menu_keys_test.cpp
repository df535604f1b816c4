// Menu mode from the keyboard: which keys choose which command, and what the owner hears.
#include "menu_fixture.h"
#include "param_name.h"

using namespace menutest;

namespace {

std::string sc(WPARAM id) { return "S" + std::to_string(id); }
std::string cmd(UINT id) { return "C" + std::to_string(id); }

// A case of keys, named by them.
struct KeysCase {
  std::vector<std::string> keys;
  std::string want;  // the commands that arrived, "" for none
};

std::string keys_name(const std::vector<std::string>& keys) {
  std::string name;
  for (const std::string& k : keys) name += k + " ";
  return paramtest::test_name(name);
}

std::string by_keys(const ::testing::TestParamInfo<KeysCase>& info) { return keys_name(info.param.keys); }

const KeysCase kChooseCases[] = {
    {{"Alt+F", "Enter"}, cmd(kOpen)},
    {{"Alt+F", "Down", "Enter"}, cmd(kSave)},
    {{"Alt+F", "Up", "Enter"}, cmd(kExit)},              // wraps to the last item
    {{"Alt+F", "Down", "Down", "Enter"}, cmd(kWrap)},
    {{"Alt+H", "Down", "Enter"}, cmd(kAbout)},            // one item: Down stays on it
    {{"F10", "Right", "Enter", "Enter"}, cmd(kUndo)},     // Enter on the bar opens
    {{"F10", "Right", "Down", "Enter"}, cmd(kUndo)},
    {{"F10", "Left", "Left", "Down", "Enter"}, cmd(kAbout)},  // the ring passes the system menu
    {{"Alt+F", "Right", "Enter"}, cmd(kUndo)},            // an open popup follows the bar
    {{"Alt+Space", "Right", "Enter"}, cmd(kOpen)},
    {{"Alt+Space", "Left", "Enter"}, cmd(kAbout)},
    {{"Alt+Space", "c"}, sc(SC_CLOSE)},
    {{"Alt+F", "s"}, cmd(kSave)},                         // a mnemonic inside the popup
    {{"Alt+E", "T"}, cmd(kCut)},                          // in either case
    {{"Alt+F", "Alt+E", "Enter"}, cmd(kUndo)},            // Alt+letter goes back to the bar
    // Esc goes back where the popup came from: out of menu mode after Alt+letter, so that
    // the letters typed next are text again; to the bar after F10 or Alt+Space.
    {{"Alt+F", "Esc", "Down", "Enter"}, ""},
    {{"Alt+F", "Esc", "x"}, ""},
    {{"Alt+F", "Right", "Esc", "Enter"}, ""},
    {{"Alt+F", "Esc", "Esc", "Enter"}, ""},
    {{"F10", "Down", "Esc", "Down", "Enter"}, cmd(kOpen)},
    {{"F10", "Enter", "Esc", "Right", "Enter", "Enter"}, cmd(kUndo)},
    {{"F10", "Down", "Esc", "Esc", "Enter"}, ""},             // the second leaves menu mode
    {{"Alt+Space", "Esc", "Right", "Down", "Enter"}, cmd(kOpen)},
    {{"F10", "Down", "Right", "Esc", "Down", "Enter"}, cmd(kUndo)},
    {{"F10", "Down", "Alt+E", "Esc", "Enter"}, ""},           // Alt+letter opens straight away
    {{"F10", "Esc"}, ""},
    {{"F10", "F10"}, ""},
    {{"Alt+F", "p", "Enter", "Esc", "Esc"}, ""},          // greyed: highlighted, not chosen
    {{"Alt+F", "Down", "Down", "Down", "Enter", "Esc", "Esc"}, ""},
    {{"Alt+F", "Down", "Down", "Down", "Down", "Enter"}, cmd(kExit)},  // skips a separator
    {{"Alt+F", "q", "Enter"}, cmd(kOpen)},                // no such letter: nothing moves
    {{"Alt+Q", "Enter"}, ""},                             // no such menu: no menu mode
};

class MenuKeys : public MenuTest, public ::testing::WithParamInterface<KeysCase> {};

}  // namespace

TEST_P(MenuKeys, ChooseCommands) {
  const KeysCase& c = GetParam();
  keys(c.keys);
  ASSERT_TRUE(run()) << "left menu mode waiting";
  EXPECT_EQ(commands(), c.want);
}

INSTANTIATE_TEST_SUITE_P(Each, MenuKeys, ::testing::ValuesIn(kChooseCases), by_keys);

namespace {

struct BeepCase {
  std::vector<std::string> keys;
  int beeps;
};

const BeepCase kBeepCases[] = {
    {{"Alt+Q"}, 1},
    {{"Alt+F", "q", "Esc", "Esc"}, 1},
    {{"Alt+F", "s"}, 0},
};

class MenuBeeps : public MenuTest, public ::testing::WithParamInterface<BeepCase> {};

}  // namespace

TEST_P(MenuBeeps, UnknownLettersBeep) {
  const BeepCase& c = GetParam();
  keys(c.keys);
  ASSERT_TRUE(run());
  EXPECT_EQ(hb->beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Each, MenuBeeps, ::testing::ValuesIn(kBeepCases),
                         [](const ::testing::TestParamInfo<BeepCase>& info) { return keys_name(info.param.keys); });

TEST_F(MenuTest, OwnerHearsInitMenuOnceThenEachPopup) {
  keys({"Alt+F", "Right", "Esc", "Esc", "Alt+Space", "Esc", "Esc"});
  ASSERT_TRUE(run());
  std::vector<std::pair<UINT, WPARAM>> seq;
  std::vector<LPARAM> popup_lp;
  for (const Logged& l : log())
    if (l.hwnd == frame && (l.msg == WM_INITMENU || l.msg == WM_INITMENUPOPUP)) {
      seq.push_back({l.msg, l.wp});
      if (l.msg == WM_INITMENUPOPUP) popup_lp.push_back(l.lp);
    }
  HMENU sys = GetSystemMenu(frame, FALSE);
  std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_INITMENU, bar},
      {WM_INITMENUPOPUP, GetSubMenu(bar, 0)},
      {WM_INITMENUPOPUP, GetSubMenu(bar, 1)},
      {WM_INITMENU, bar},  // the bar even when the system menu opens first
      {WM_INITMENUPOPUP, sys},
  };
  EXPECT_EQ(seq, want);
  EXPECT_EQ(popup_lp, (std::vector<LPARAM>{MAKELONG(0, 0), MAKELONG(1, 0), MAKELONG(0, 1)}));
}

TEST_F(MenuTest, MenuSelectFollowsTheHighlightAndEnds) {
  keys({"Alt+F", "Down", "Esc", "Esc"});
  ASSERT_TRUE(run());
  std::vector<Logged> sel = got(WM_MENUSELECT, frame);
  ASSERT_GE(sel.size(), 4u);
  HMENU file = GetSubMenu(bar, 0);
  EXPECT_EQ(sel[0].wp, file);  // the bar item: its popup
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(sel[0].lp)), bar);
  EXPECT_EQ(sel[1].wp, kOpen);
  EXPECT_EQ(HIWORD(static_cast<uintptr_t>(sel[1].lp)), file);
  EXPECT_EQ(sel[2].wp, kSave);
  EXPECT_EQ(sel.back().wp, 0u);
  EXPECT_EQ(sel.back().lp, MAKELONG(0xFFFF, 0));
}

TEST_F(MenuTest, CommandArrivesAfterMenuModeHasEnded) {
  bool popup_seen_during_command = true;
  on_message() = [&](HWND h, UINT m, WPARAM, LPARAM lp) {
    if (h == frame && m == WM_COMMAND) {
      popup_seen_during_command = hb->row_text(2).find("Open") != std::string::npos;
      EXPECT_EQ(lp, 0);
    }
  };
  keys({"Alt+F", "Enter"});
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), cmd(kOpen));
  EXPECT_FALSE(popup_seen_during_command);
}

// A paste is no choice of the menus, nor text for the window behind them: menu mode drops it.
TEST_F(MenuTest, APasteInMenuModeIsDropped) {
  std::vector<std::string> pasted;
  on_message() = [&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (h == frame && m == WM_PASTETEXT) pasted.emplace_back(reinterpret_cast<const char*>(lp), wp);
  };
  for (const char* open : {"Alt+F", "F10"}) {
    pasted.clear();
    keys({open});
    hb->paste("in the menu");
    keys({"Esc", "Esc"});
    hb->paste("after");
    ASSERT_TRUE(run()) << open;
    EXPECT_EQ(pasted, std::vector<std::string>{"after"}) << open;
    EXPECT_EQ(commands(), "") << open;
  }
}

// While the menus have the keyboard the caret of the window behind them does not show.
TEST_F(MenuTest, TheCaretHidesInMenuMode) {
  CreateCaret(frame, 0, 1, 1);
  SetCaretPos(3, 3);
  ShowCaret(frame);
  run();
  ASSERT_TRUE(hb->cursor().visible);
  for (const char* open : {"F10", "Alt+F"}) {
    Picture p = screen_while({open}, {"Esc", "Esc"});
    EXPECT_FALSE(p.caret) << open;
    EXPECT_TRUE(hb->cursor().visible) << open << ": back after menu mode";
  }
}

TEST_F(MenuTest, TimersRunWhileTheMenuWaits) {
  SetTimer(frame, 3, 10, nullptr);
  keys({"Alt+F"});
  hb->wait(35);
  keys({"Esc", "Esc"});
  ASSERT_TRUE(run());
  EXPECT_EQ(got(WM_TIMER, frame).size(), 3u);
}

TEST_F(MenuTest, MaximisedChildSystemMenuSpeaksForTheChild) {
  HWND child = CreateWindow("MenuLog", "Doc", WS_CHILD | WS_VISIBLE | WS_SYSMENU | WS_CAPTION | WS_MAXIMIZE, 0,
                            0, 10, 5, frame, 1, 0, nullptr);
  HMENU sys = GetSystemMenu(child, FALSE);
  ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_SYSMENU, sys, ""));
  ASSERT_TRUE(AppendMenu(bar, MF_SYSMENU | MF_HELP, SC_RESTORE, ""));
  DrawMenuBar(frame);
  struct Case {
    std::vector<std::string> keys;
    bool to_child;
    UINT msg;
    WPARAM id;
  } cases[] = {
      {{"Alt+Space", "Right", "Up", "Enter"}, true, WM_SYSCOMMAND, SC_NEXTWINDOW},  // its own item
      {{"Alt+Space", "Right", "Right", "Enter"}, false, WM_COMMAND, kOpen},
      {{"Alt+Space", "Left", "Enter"}, true, WM_SYSCOMMAND, SC_RESTORE},  // the restore box
  };
  for (const Case& c : cases) {
    log().clear();
    keys(c.keys);
    ASSERT_TRUE(run()) << c.id;
    std::vector<Logged> m = got(c.msg, c.to_child ? child : frame);
    ASSERT_EQ(m.size(), 1u) << c.id;
    EXPECT_EQ(m[0].wp, c.id);
    for (const Logged& l : got(c.msg, c.to_child ? frame : child)) EXPECT_NE(l.wp, c.id);
    if (c.id == SC_NEXTWINDOW) {
      // It opened as a system menu, greyed as the maximised child stands.
      auto popups = got(WM_INITMENUPOPUP, frame);
      ASSERT_EQ(popups.size(), 2u);
      EXPECT_EQ(popups[1].wp, sys);
      EXPECT_EQ(popups[1].lp, MAKELONG(0, 1));
      EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
      EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    }
  }
}

namespace {

const KeysCase kBarCommandCases[] = {
    {{"Alt+R"}, cmd(300)},
    {{"F10", "Left", "Left", "Down", "Enter"}, cmd(300)},  // Down opens nothing there
    {{"Alt+H", "Right", "Right", "Right", "Enter"}, cmd(kOpen)},  // passed with popups open
};

class MenuBarCommand : public MenuTest, public ::testing::WithParamInterface<KeysCase> {};

}  // namespace

TEST_P(MenuBarCommand, IsChosenNotOpened) {
  const KeysCase& c = GetParam();
  ASSERT_TRUE(AppendMenu(bar, MF_STRING, 300, "&Run"));
  keys(c.keys);
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), c.want);
}

INSTANTIATE_TEST_SUITE_P(Each, MenuBarCommand, ::testing::ValuesIn(kBarCommandCases), by_keys);

TEST_F(MenuTest, ACommandOnTheBarIsChosenByAClick) {
  ASSERT_TRUE(AppendMenu(bar, MF_STRING, 300, "&Run"));
  hb->click(19, 0);  // " File  Edit  Help  Run "
  ASSERT_TRUE(run());
  EXPECT_EQ(commands(), cmd(300));
}
