// The road of commands: keys through the accelerator tables to KEYTAB, menu items to their
// operations, the greying of the menus, and what works without a document window; no command
// or menu item left without an operation of its own once its module is built.
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "kel/commands/pending.h"
#include "kel/core/line.h"
#include "kel/editing/macro.h"
#include "kel/screen/wincmds.h"
#include "kel/search/search.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

int NRUN = 0;
void COUNT() { ++NRUN; }

class DispatchTest : public EditorTest {
 public:
  void TearDown() override {
    DEFAULT_BINDINGS();
    HMEMPS1 = 0;
    NRUN = 0;
    EditorTest::TearDown();
  }
  void USE_MENUACCEL(int on) {
    CONFIG.menuaccel = static_cast<uint16_t>(on);
    SETMENUACCEL();
  }
  // The text of the current buffer, lines ended by "|".
  static std::string TEXT() {
    std::string s;
    for (const LINE* lp = CURBP ? CURBP->firstp : nullptr; lp; lp = lp->nextp) s += std::string(lp->text, lp->used) + "|";
    return s;
  }
  static std::string FILE(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Opens the menu bar's item with that letter and closes it again: the frame hears
  // WM_INITMENU as when the user looks at the menus.
  void LOOK_AT_MENU(const char* alt_letter) {
    hb->key(alt_letter);
    hb->key("Esc");
    hb->key("Esc");
    RUN();
  }
  UINT STATE(UINT id) { return GetMenuState(GetMenu(HWNDFRAME), id, MF_BYCOMMAND); }
  static std::string FIRST_TITLE() { return TITLES().empty() ? std::string("none") : TITLES()[0]; }
  std::string a, b;  // the files of a test
};

void PUT_ON_CLIPBOARD(const char* text) {
  OpenClipboard(0);
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(strlen(text) + 1));
  memcpy(GlobalLock(h), text, strlen(text) + 1);
  GlobalUnlock(h);
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
}

// With table 6 every key of KEYTAB reaches the entry of its own identifier; with table 5 the
// eight Alt+letters of the menu bar are left to the menus.
class EveryKey : public DispatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryKey, ReachesItsOwnEntry) {
  int menuaccel = GetParam();
  std::string a = WRITE("a.c", "text\n");
  START({a});
  USE_MENUACCEL(menuaccel);
  const std::string menu_letters = "EFGHMOSW";
  for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k) {
    for (KEYTABENTRY* o = KEYTAB; o->keyid; ++o) o->handler = nullptr;
    k->handler = COUNT;
    NRUN = 0;
    std::string name = k->keytext;
    bool menu = menuaccel && name.size() == 5 && name.rfind("Alt+", 0) == 0 &&
                menu_letters.find(name[4]) != std::string::npos;
    hb->key(name);
    if (menu) {
      hb->key("Esc");
      hb->key("Esc");
    }
    RUN();
    EXPECT_EQ(NRUN, menu ? 0 : 1) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Frame, EveryKey, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "MenuAccelerators" : "EveryKeyBindable"; });

TEST_F(DispatchTest, AltFOpensTheFileMenuOnlyWithMenuAccelerators) {
  a = WRITE("a.c", "text\n");
  START({a});
  for (int menuaccel : {0, 1}) {
    USE_MENUACCEL(menuaccel);
    for (KEYTABENTRY* k = KEYTAB; k->keyid; ++k)
      if (k->keyid == 2105) k->handler = COUNT;
    NRUN = 0;
    // The top-level items lose their mnemonics without menu accelerators.
    char text[64] = {0};
    GetMenuString(GetMenu(HWNDFRAME), 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, menuaccel ? "&File" : "File");
    hb->key("Alt+F");
    std::string waiting;
    try {
      RUN();
    } catch (const platform::ScriptExhausted& e) {
      waiting = e.what();  // the File menu is open and waits for a choice
    }
    EXPECT_EQ(NRUN, menuaccel ? 0 : 1) << menuaccel;
    EXPECT_EQ(waiting.find("menu mode") != std::string::npos, menuaccel == 1) << waiting;
  }
}

// A menu choice and its key run the same operation.
struct Pair {
  const char* name;
  UINT id;
  const char* key;
  void (*setup)(DispatchTest&);
  std::string (*observe)(DispatchTest&);
  std::string want;
};

class MenuAndKey : public DispatchTest, public ::testing::WithParamInterface<std::tuple<Pair, bool>> {};

const Pair kPairs[] = {
    {"Save", 102, "F2",
     [](DispatchTest&) {
       INSERTTEXT("new ", 4);
     },
     [](DispatchTest& t) { return DispatchTest::FILE(t.a); }, "new text\n"},
    {"Close", 137, "Ctrl+F4", [](DispatchTest&) {},
     [](DispatchTest&) { return DispatchTest::FIRST_TITLE(); }, "none"},
    {"Next", SC_NEXTWINDOW, "Ctrl+F6",
     [](DispatchTest& t) { ADDFILE(t.b.c_str(), 0, 0, 1); },
     [](DispatchTest&) { return CURWP ? CURWP->title : std::string("none"); }, "@/a.c"},
    {"Undo", 200, "Alt+BkSp", [](DispatchTest&) { DOCUMENTWNDPROC(CURWP->hwnd, WM_CHAR, 'x', 0); },
     [](DispatchTest&) { return DispatchTest::TEXT(); }, "text|"},
    {"Paste", 203, "Shift+Ins", [](DispatchTest&) { PUT_ON_CLIPBOARD("abc"); },
     [](DispatchTest&) { return DispatchTest::TEXT(); }, "abctext|"},
};

TEST_P(MenuAndKey, RunTheSameOperation) {
  const auto& [pair, by_key] = GetParam();
  a = WRITE("a.c", "text\n");
  b = WRITE("b.c", "other\n");
  START({a});
  pair.setup(*this);
  if (by_key)
    hb->key(pair.key);
  else
    PostMessage(HWNDFRAME, WM_COMMAND, pair.id, 0);
  RUN();
  std::string want = pair.want;
  if (want.rfind("@/", 0) == 0) want = dir.string() + want.substr(1);
  EXPECT_EQ(pair.observe(*this), want);
}

INSTANTIATE_TEST_SUITE_P(Frame, MenuAndKey, ::testing::Combine(::testing::ValuesIn(kPairs), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ByKey" : "ByMenu");
                         });

// The items are greyed by the state each time the menu bar is looked at.
struct Greying {
  const char* name;
  UINT id;
  void (*setup)();
  bool enabled;
};

const Greying kGreying[] = {
    {"PasteWithEmptyClipboard", 203,
     [] {
       OpenClipboard(0);
       EmptyClipboard();
       CloseClipboard();
     },
     false},
    {"PasteWithText",
     203,
     [] { PUT_ON_CLIPBOARD("abc"); },
     true},
    {"UndoWithNothingDone", 200, [] {}, false},
    {"UndoAfterTyping", 200, [] { DOCUMENTWNDPROC(CURWP->hwnd, WM_CHAR, 'x', 0); }, true},
    {"PrintWithoutPrinter", 106, [] { HMEMPS1 = GlobalFree(HMEMPS1); }, false},
    {"PrintWithPrinter", 106, [] { HMEMPS1 = 1; }, true},
    {"CutWithoutBlock", 201, [] {}, false},
    {"CutTakesTheLine", 201, [] { CONFIG.cutline = 1; }, true},
    {"WriteBlockWithoutBlock", 168, [] {}, false},
    {"WriteBlockWithBlock", 168, [] { CURWP->MOVEANCHOR(); ++CURWP->doto; }, true},
    {"FindAgainWithoutPattern", 124, [] { SEARCH = SearchInfo{}; }, false},
    {"FindAgainWithPattern", 124, [] { SEARCH = SearchInfo{}; SEARCH.pattern[0] = 'x'; }, true},
    {"NextWithOneWindow", SC_NEXTWINDOW, [] {}, false},
    {"NextWithTwoWindows", SC_NEXTWINDOW, [] { NEW_WINDOW(); }, true},
};

class MenuGreying : public DispatchTest, public ::testing::WithParamInterface<Greying> {};

TEST_P(MenuGreying, FollowsTheState) {
  const Greying& g = GetParam();
  std::string a = WRITE("a.c", "text\n");
  START({a});
  g.setup();
  LOOK_AT_MENU("Alt+E");
  UINT state = STATE(g.id);
  ASSERT_NE(state, static_cast<UINT>(-1));
  EXPECT_EQ((state & MF_GRAYED) == 0, g.enabled);
}

INSTANTIATE_TEST_SUITE_P(Frame, MenuGreying, ::testing::ValuesIn(kGreying),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, TheRecordItemTellsWhatItWillDo) {
  std::string a = WRITE("a.c", "text\n");
  START({a});
  char text[64];
  for (uint16_t recording : {1, 0}) {
    RECORDING = recording;
    LOOK_AT_MENU("Alt+M");
    GetMenuString(GetMenu(HWNDFRAME), 184, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, recording ? "&Stop Recording\tF7" : "&Record\tF7");
  }
}

// Without a document window only the commands that need none run, from keys and menus.
TEST_F(DispatchTest, WithoutDocumentsOnlySomeCommandsRun) {
  START();
  hb->key("Ctrl+F4");
  RUN();
  ASSERT_EQ(Window::nCount, 0);
  hb->key("Ctrl+G");  // goto_line: nothing happens, no dialog waits
  hb->key("Alt+-");   // close_window
  RUN();
  hb->key("F3");  // open_file: its dialog opens and waits
  try {
    RUN();
    ADD_FAILURE() << "the Open dialog did not open";
  } catch (const platform::ScriptExhausted& e) {
    EXPECT_NE(std::string(e.what()).find("Open File"), std::string::npos) << e.what();
  }
}

TEST_F(DispatchTest, ExitWithoutDocumentsEndsAtOnce) {
  START();
  hb->key("Ctrl+F4");
  RUN();
  PostMessage(HWNDFRAME, WM_COMMAND, 108, 0);
  EXPECT_EQ(MESSAGELOOP(), 0);
  EXPECT_FALSE(IsWindow(HWNDFRAME));
  EXPECT_TRUE(hb->message_boxes.empty());
}

TEST_F(DispatchTest, AMinimisedFrameIgnoresCommands) {
  std::string a = WRITE("a.c", "text\n");
  START({a});
  // A terminal keeps no icons: the frame hears it is one.
  LPARAM size = MAKELONG(CXFRAME, CYFRAME);
  SendMessage(HWNDFRAME, WM_SIZE, SIZE_MINIMIZED, size);
  SendMessage(HWNDFRAME, WM_COMMAND, 137, 0);
  EXPECT_EQ(Window::nCount, 1);
  SendMessage(HWNDFRAME, WM_SIZE, SIZE_RESTORED, size);
  SendMessage(HWNDFRAME, WM_COMMAND, 137, 0);
  EXPECT_EQ(Window::nCount, 0);
}

// The commands whose modules are not built yet: their operations are stand-ins. A module that
// lands takes its commands off this list; a command whose operation is a stand-in and is not
// listed here is a command that does nothing.
const std::set<std::string> kWaitingCommands = {
};
// The same for the menu items, by identifier.
const std::set<UINT> kWaitingMenuItems = {
};

TEST(Commands, EveryCommandHasAnOperationOnceItsModuleIsBuilt) {
  for (const NAMEENTRY* e = NAMES; e->handler; ++e) {
    bool waiting = kWaitingCommands.count(e->cmdname) != 0;
    EXPECT_EQ(IS_STANDIN(e->handler) != 0, waiting)
        << e->cmdname << (waiting ? ": has an operation now; take it off the waiting list"
                                  : ": does nothing");
  }
}

void MENU_ITEMS(HMENU m, std::vector<UINT>& ids) {
  for (int i = 0; i < GetMenuItemCount(m); ++i) {
    if (HMENU sub = GetSubMenu(m, i)) {
      MENU_ITEMS(sub, ids);
    } else if (UINT id = GetMenuItemID(m, i); id != 0 && id != static_cast<UINT>(-1)) {
      ids.push_back(id);
    }
  }
}

TEST_F(EditorTest, EveryMenuItemHasAnOperationOnceItsModuleIsBuilt) {
  START();
  for (int menu = 1; menu <= 4; ++menu) {
    HMENU m = LoadMenu(HINST, menu);
    ASSERT_TRUE(m) << "menu " << menu;
    std::vector<UINT> ids;
    MENU_ITEMS(m, ids);
    EXPECT_FALSE(ids.empty());
    for (UINT id : ids) {
      COMMANDPROC run = MENU_COMMAND(id);
      bool waiting = kWaitingMenuItems.count(id) != 0;
      EXPECT_EQ(run && IS_STANDIN(run), waiting)
          << "menu " << menu << " item " << id
          << (waiting ? ": has an operation now; take it off the waiting list" : ": does nothing");
    }
    DestroyMenu(m);
  }
}

}  // namespace
}  // namespace startup_test
