// Views and their windows: titles of several views of one buffer, untitled numbers, the menus
// and status line that come and go with the documents, the recent files, centred dialogs.
#include "kel/files/file.h"
#include "kel/screen/misc.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

HWND NTH_VIEW_WINDOW(int n) {
  Window* w = Window::wheadp;
  while (n-- > 0 && w) w = w->wnextp;
  return w ? w->hwnd : 0;
}

void CLOSE(HWND h) { SendMessage(HWNDCLIENT, WM_MDIDESTROY, h, 0); }

TEST_F(EditorTest, SeveralViewsOfABufferAreNumbered) {
  std::string a = WRITE("a.c", "a\n");
  START({a});
  struct Step {
    const char* what;
    void (*act)();
    std::vector<std::string> titles;
  };
  const Step steps[] = {
      {"one view", [] {}, {""}},
      {"a second", [] { NEW_WINDOW(); }, {":1", ":2"}},
      {"a third", [] { NEW_WINDOW(); }, {":1", ":2", ":3"}},
      {"the first closed", [] { CLOSE(NTH_VIEW_WINDOW(0)); }, {":1", ":2"}},
      {"the last closed", [] { CLOSE(NTH_VIEW_WINDOW(1)); }, {""}},
  };
  for (const Step& s : steps) {
    s.act();
    std::vector<std::string> want;
    for (const std::string& t : s.titles) want.push_back(a + t);
    EXPECT_EQ(TITLES(), want) << s.what;
    int i = 0;
    for (Window* w = Window::wheadp; w; w = w->wnextp, ++i)
      EXPECT_EQ(WINDOWTEXT(w->hwnd), want[i]) << s.what << ": the window shows the title";
  }
  EXPECT_EQ(CURBP->nwindows, 1);
}

TEST_F(EditorTest, UntitledNumbersAreNeverReused) {
  START();
  NEW_FILE();
  NEW_FILE();
  EXPECT_EQ(TITLES(), (std::vector<std::string>{"Untitled-1", "Untitled-2", "Untitled-3"}));
  CLOSE(NTH_VIEW_WINDOW(1));
  NEW_FILE();
  EXPECT_EQ(TITLES(), (std::vector<std::string>{"Untitled-1", "Untitled-3", "Untitled-4"}));
  EXPECT_EQ(WINDOWTEXT(CURWP->hwnd), "Untitled-4");
}

// The last document takes the editing menus and the status line with it; the next brings
// them back, and the text area always reaches the status line or the screen's last row.
TEST_F(EditorTest, MenusAndStatusLineFollowTheDocuments) {
  START();
  auto client_rows = [] {
    RECT r;
    GetClientRect(HWNDCLIENT, &r);
    return r.bottom;
  };
  EXPECT_EQ(GetMenu(HWNDFRAME), HEDITMENU);
  ASSERT_NE(HWNDSTATUS, 0);
  EXPECT_EQ(client_rows(), CYFRAME - CYSTATUS);
  CLOSE(CURWP->hwnd);
  EXPECT_EQ(Window::nCount, 0);
  EXPECT_EQ(GetMenu(HWNDFRAME), HNOFILEMENU);
  EXPECT_EQ(HWNDSTATUS, 0);
  EXPECT_EQ(client_rows(), CYFRAME);
  EXPECT_EQ(CURWP, nullptr);
  EXPECT_EQ(CURBP, nullptr);
  NEW_FILE();
  EXPECT_EQ(GetMenu(HWNDFRAME), HEDITMENU);
  EXPECT_NE(HWNDSTATUS, 0);
  EXPECT_EQ(client_rows(), CYFRAME - CYSTATUS);
}

TEST_F(EditorTest, FindWindowComparesNamesExactly) {
  std::string a = WRITE("Ab.c", "x\n");
  START({a});
  EXPECT_EQ(FINDWINDOW(a.c_str()), CURWP);
  EXPECT_EQ(FINDWINDOW(PATH("ab.c").c_str()), nullptr);
  EXPECT_EQ(FINDWINDOW(PATH("AB.C").c_str()), nullptr);
  EXPECT_EQ(ALREADYOPEN(a), CURWP->hwnd);
  EXPECT_EQ(CURBP->fname, a) << "looking up changes no name";
}

TEST(RecentFiles, TheMostRecentFirstAndNoneTwice) {
  struct Case {
    std::vector<std::string> opened;
    std::array<std::string, 4> list;
  };
  const Case cases[] = {
      {{"A", "B", "C", "A"}, {"A", "C", "B", ""}},
      {{"A", "B", "C", "D", "E"}, {"E", "D", "C", "B"}},
      {{"A", "A"}, {"A", "", "", ""}},
      {{"a", "A"}, {"A", "a", "", ""}},
      {{"A", "B", "C", "D", "B"}, {"B", "D", "C", "A"}},
  };
  for (const Case& c : cases) {
    CONFIG.recentfiles = {};
    for (const std::string& name : c.opened) SAVE_FILENAME(name.c_str());
    EXPECT_EQ(CONFIG.recentfiles, c.list);
  }
  CONFIG.recentfiles = {};
}

RECT SHOWN;  // where the dialog below found itself

BOOL PLACEDLG(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return FALSE;
  GetWindowRect(dlg, &SHOWN);
  EndDialog(dlg, 7);
  return TRUE;
}

TEST_F(EditorTest, DialogsAreCentredOnTheFrame) {
  START();
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION;
  t.x = 3;  // overwritten
  t.y = 3;
  t.cx = 20;
  t.cy = 6;
  RegisterDialogResource(4242, t);
  // The owner's own place does not matter: the frame's client area does.
  EXPECT_EQ(DIALOGBOXINSTANCE(4242, PLACEDLG, CURWP->hwnd, 0), 7);
  POINT origin;
  ClientToScreen(HWNDFRAME, &origin);
  EXPECT_EQ(SHOWN.left, origin.x + (CXFRAME - 20) / 2);
  EXPECT_EQ(SHOWN.top, origin.y + (CYFRAME - 6) / 2);
  EXPECT_EQ(SHOWN.right - SHOWN.left, 20);
  EXPECT_EQ(DIALOGBOXINSTANCE(4243, PLACEDLG, HWNDFRAME, 0), -1) << "no such template";
}

// After tiling, the document that was active and maximised keeps its text on screen when
// another one is activated, by the mouse or by the next-window key.
struct ActivationCase {
  const char* name;
  void (*activate)(platform::HeadlessBackend&);
};

inline void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }

class TiledViews : public EditorTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(TiledViews, ADeactivatedDocumentKeepsItsText) {
  // Keys given before start-up, as on the command line: the documents are tiled as they first
  // appear.
  hb->key("Alt+W");  // Tile from the menu
  hb->type("t");
  GetParam().activate(*hb);
  START({WRITE("left.txt", "first\nsecond\n"), WRITE("right.txt", "other\n")});
  EXPECT_NE(hb->row_text(2).find("first"), std::string::npos) << hb->screen_text();
  EXPECT_NE(hb->row_text(3).find("second"), std::string::npos) << hb->screen_text();
  EXPECT_NE(hb->row_text(2).find("other"), std::string::npos) << hb->screen_text();
}

const ActivationCase kActivations[] = {
    {"click", [](platform::HeadlessBackend& hb) { hb.click(60, 5); }},
    {"next_window", [](platform::HeadlessBackend& hb) { hb.key("Alt+N"); }},
};

INSTANTIATE_TEST_SUITE_P(Activation, TiledViews, ::testing::ValuesIn(kActivations),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace startup_test
