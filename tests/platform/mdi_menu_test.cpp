// What a maximised child does to the frame's menu bar and caption, and the Window menu's list
// of children.
#include "mdi_fixture.h"
#include "param_name.h"

using namespace mditest;

namespace {

// Checks the frame's menu bar, its caption and the Window menu's list while children are made,
// maximised, renamed, activated and destroyed. A maximised child adds two items to the bar's
// eight, its system menu in front and the restore box at the end, and puts its title into the
// caption; restoring takes all of this back. Menus and window texts are read through the API at
// once, the drawn row and the backend's title after run() has let the message loop work.
struct MaximiseCase {
  const char* name;
  std::function<HWND(Mdi&)> maximise;  // makes the child and maximises it
  std::function<void(Mdi&, HWND)> restore;
};

const MaximiseCase kMaximiseCases[] = {
    {"WM_MDIMAXIMIZE, WM_MDIRESTORE",
     [](Mdi& m) {
       HWND h = m.doc("doc");
       SendMessage(m.client(), WM_MDIMAXIMIZE, h, 0);
       return h;
     },
     [](Mdi& m, HWND h) { SendMessage(m.client(), WM_MDIRESTORE, h, 0); }},
    {"SC_MAXIMIZE, then SC_RESTORE as a command to the frame",
     [](Mdi& m) {
       HWND h = m.doc("doc");
       SendMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
       return h;
     },
     [](Mdi& m, HWND) { SendMessage(m.frame(), WM_COMMAND, SC_RESTORE, 0); }},
    {"the maximise box, then the restore box, clicked",
     [](Mdi& m) {
       HWND h = m.doc("doc");
       RECT r;
       // The click takes screen cells, which is what GetWindowRect gives. The right edge is
       // exclusive, so right - 3 is the first cell of the three-cell box.
       GetWindowRect(h, &r);
       m.hb->click(r.right - 3, r.top);  // [↑] at the right end of the caption
       m.run();
       return h;
     },
     [](Mdi& m, HWND) {
       // The box covers columns 77 to 79 of the 80, so 78 is its middle.
       m.hb->click(78, 0);  // [↕] at the right end of the bar
       m.run();
     }},
    {"created maximised, restored by ShowWindow", [](Mdi& m) { return m.doc("doc", WS_MAXIMIZE); },
     [](Mdi&, HWND h) { ShowWindow(h, SW_RESTORE); }},
};

class MdiMaximised : public Mdi, public ::testing::WithParamInterface<MaximiseCase> {};

}  // namespace

TEST_P(MdiMaximised, ChildJoinsTheBarAndTheCaptionUntilRestored) {
  const MaximiseCase& k = GetParam();
  // The handle is taken once and used before and after, so the items must come and go in this very
  // menu.
  HMENU bar = GetMenu(frame());
  HWND c = client();
  HWND h = k.maximise(*this);
  ASSERT_TRUE(IsWindow(h));
  EXPECT_TRUE(IsZoomed(h));
  EXPECT_TRUE(active_zoomed());
  EXPECT_EQ(GetMenuItemCount(bar), 10);
  EXPECT_EQ(GetSubMenu(bar, 0), GetSystemMenu(h, FALSE));
  EXPECT_EQ(GetMenuItemID(bar, 9), SC_RESTORE);
  // The system menu in front pushes the Window menu from position 6 to 7; restoring brings it back
  // to 6.
  EXPECT_EQ(GetSubMenu(bar, 7), world().window_menu);  // the editor counts on this place
  EXPECT_EQ(frame_text(), "App - [doc]");
  run();
  EXPECT_EQ(hb->title, "App - [doc]");
  // The client rectangle starts at 0, 0, so its right and bottom are the width and height the
  // child has to fill.
  RECT full = place(h), all;
  GetClientRect(c, &all);
  EXPECT_EQ(full.right - full.left, all.right);
  EXPECT_EQ(full.bottom - full.top, all.bottom);

  k.restore(*this, h);
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_EQ(GetMenuItemCount(bar), 8);
  EXPECT_EQ(GetSubMenu(bar, 6), world().window_menu);
  EXPECT_EQ(frame_text(), "App");
  run();
  EXPECT_EQ(hb->title, "App");
  // A child at the default place is 60 of the client's 80 columns wide, so its right edge falls
  // short again.
  EXPECT_LT(place(h).right, all.right);
}

INSTANTIATE_TEST_SUITE_P(Each, MdiMaximised, ::testing::ValuesIn(kMaximiseCases), paramtest::ByName());

// Being maximised belongs to whichever child is active: activating A restores B, and a new child
// takes the state over from A.
TEST_F(Mdi, MaximisedStateGoesWithActivationAndCreation) {
  HWND a = doc("A"), b = doc("B");
  SendMessage(client(), WM_MDIMAXIMIZE, b, 0);
  SendMessage(client(), WM_MDIACTIVATE, a, 0);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(bar_items(), 10);
  EXPECT_EQ(GetSubMenu(GetMenu(frame()), 0), GetSystemMenu(a, FALSE));
  EXPECT_EQ(frame_text(), "App - [A]");

  HWND c = doc("C");  // made maximised, as the active one is
  EXPECT_EQ(active(), c);
  EXPECT_TRUE(IsZoomed(c));
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(bar_items(), 10);
  EXPECT_EQ(frame_text(), "App - [C]");

  SetWindowText(c, "C2");
  EXPECT_EQ(frame_text(), "App - [C2]");
  // The frame's own text has to be kept apart from the composed caption. Otherwise the child's
  // title would be lost here, or restoring below could not bring back a bare "Other".
  SetWindowText(frame(), "Other");  // the frame's own part of the caption changes
  EXPECT_EQ(frame_text(), "Other - [C2]");
  SendMessage(client(), WM_MDIRESTORE, c, 0);
  EXPECT_EQ(frame_text(), "Other");
}

TEST_F(Mdi, MinimisingAChildDoesNothing) {
  HWND a = doc("A");
  RECT before = place(a);
  SendMessage(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsIconic(a));
  EXPECT_TRUE(IsWindowVisible(a));
  RECT after = place(a);
  EXPECT_EQ(std::vector<int>({before.left, before.top, before.right, before.bottom}),
            std::vector<int>({after.left, after.top, after.right, after.bottom}));
}

TEST_F(Mdi, WindowMenuListsChildrenByIdWithTheActiveChecked) {
  HMENU wm = world().window_menu;
  EXPECT_EQ(list_entries(wm), std::vector<std::string>{});
  HWND one = doc("one"), two = doc("two & more"), three = doc("three");
  // Ids count up from the 300 given when the client was created. The ampersand in the title is
  // doubled so that the menu shows it instead of taking the next character as a mnemonic.
  EXPECT_EQ(list_entries(wm), (std::vector<std::string>{"-", "300 &1 one", "301 &2 two && more", "302 &3 three *"}));
  EXPECT_EQ(GetDlgCtrlID(two), 301);

  SendMessage(frame(), WM_COMMAND, 301, 0);  // chosen from the menu
  EXPECT_EQ(active(), two);
  EXPECT_EQ(GetFocus(), two);
  EXPECT_EQ(list_entries(wm), (std::vector<std::string>{"-", "300 &1 one", "301 &2 two && more *", "302 &3 three"}));

  SetWindowText(three, "drei");
  // The numbering closes the gap: "two" falls from 301 to 300 and "three" from 302 to 301. The
  // same command 301 that chose "two" above therefore chooses "drei" below.
  SendMessage(client(), WM_MDIDESTROY, one, 0);
  EXPECT_EQ(list_entries(wm), (std::vector<std::string>{"-", "300 &1 two && more *", "301 &2 drei"}));
  EXPECT_EQ(GetDlgCtrlID(three), 301);
  SendMessage(frame(), WM_COMMAND, 301, 0);
  EXPECT_EQ(active(), three);

  // An inactive child goes first, then the active and last one, so the list is emptied from both
  // states.
  SendMessage(client(), WM_MDIDESTROY, two, 0);
  SendMessage(client(), WM_MDIDESTROY, three, 0);
  EXPECT_EQ(list_entries(wm), std::vector<std::string>{});  // the separator goes with the last
}

TEST_F(Mdi, WindowMenuEntryChosenByKeyboardActivatesIt) {
  HWND one = doc("one");
  doc("two");
  hb->key("Alt+W");
  hb->key("1");
  run();
  EXPECT_EQ(active(), one);
}

// With ten and more children only the first nine entries have a digit mnemonic; a digit key
// chooses among those, never an entry whose number merely begins with it.
TEST_F(Mdi, WindowMenuWithTenAndMoreChildren) {
  std::vector<HWND> docs;
  for (int i = 1; i <= 12; ++i) docs.push_back(doc(("w" + std::to_string(i)).c_str()));
  std::vector<std::string> want = {"-"};
  // With i counted from 1, the ids run from 299 + 1 = 300 to 299 + 12 = 311; the star is on the
  // twelfth, made last and so active.
  for (int i = 1; i <= 12; ++i)
    want.push_back(std::to_string(299 + i) + " " + (i <= 9 ? "&" : "") + std::to_string(i) + " w" +
                   std::to_string(i) + (i == 12 ? " *" : ""));
  EXPECT_EQ(list_entries(world().window_menu), want);
  // None of these is active when its turn comes, so each key has to cause a change. Digit 1 is the
  // hard one, as 10, 11 and 12 begin with it.
  for (int digit : {9, 1, 5}) {
    hb->key("Alt+W");
    hb->key(std::to_string(digit));
    run();
    EXPECT_EQ(active(), docs[static_cast<size_t>(digit - 1)]) << "digit " << digit;
  }
}

TEST_F(Mdi, SetMenuMovesTheListAndTheBoxesToTheNewMenus) {
  HMENU old_bar = GetMenu(frame()), old_wm = world().window_menu;
  HMENU new_wm = 0;
  HMENU new_bar = make_bar(&new_wm);
  HWND a = doc("A");
  SendMessage(client(), WM_MDIMAXIMIZE, a, 0);

  // The low word carries the new bar, the high word its Window menu; the answer is the bar used
  // until now.
  LRESULT prev = SendMessage(client(), WM_MDISETMENU, 0, MAKELONG(new_bar, new_wm));
  EXPECT_EQ(prev, old_bar);
  EXPECT_EQ(GetMenu(frame()), new_bar);
  // The old menus must be left as they were made, without the two maximise items and without the
  // list of children.
  EXPECT_EQ(GetMenuItemCount(old_bar), 8);
  EXPECT_EQ(GetMenuItemCount(old_wm), kWindowMenuItems);
  EXPECT_EQ(GetMenuItemCount(new_bar), 10);
  EXPECT_EQ(GetSubMenu(new_bar, 0), GetSystemMenu(a, FALSE));
  EXPECT_EQ(list_entries(new_wm), (std::vector<std::string>{"-", "300 &1 A *"}));

  // Zero keeps the menus in use.
  EXPECT_EQ(SendMessage(client(), WM_MDISETMENU, 0, MAKELONG(0, 0)), new_bar);
  EXPECT_EQ(GetMenu(frame()), new_bar);
  EXPECT_EQ(GetMenuItemCount(new_bar), 10);
  EXPECT_EQ(list_entries(new_wm), (std::vector<std::string>{"-", "300 &1 A *"}));

  SendMessage(client(), WM_MDIRESTORE, a, 0);
  EXPECT_EQ(GetMenuItemCount(new_bar), 8);
  // The frame no longer uses this bar, so the test has to destroy it itself.
  DestroyMenu(old_bar);
}

namespace {

struct BarTitleCase {
  const char* name;
  const char* title;
  // It is 18 cells wide in each case: 80 columns less 59 for the items and 3 for the box.
  const char* shown;  // between the bar's items and "[↕]"
};

// With a blank on either side, 16 of the 18 cells are left for the title. The long path therefore
// keeps its last 15 characters behind the "…".
const BarTitleCase kBarTitleCases[] = {
    {"Short", "/src/a.c", "         /src/a.c "},
    {"CutFromItsStart", "/home/user/projects/deep/orig/Makefile", " …p/orig/Makefile "},
    {"None", "", "                  "},
};

class BarTitle : public Mdi, public ::testing::WithParamInterface<BarTitleCase> {};

}  // namespace

// A maximised child's title stands, dimmed, in the free part of the bar before the restore
// box; one too long loses its start, never an item of the bar.
TEST_P(BarTitle, NamesTheMaximisedChild) {
  const BarTitleCase& k = GetParam();
  const std::string items = "[■] File  Edit  Goto  Search  Macro  Options  Window  Help ";
  HWND h = doc(k.title);
  SendMessage(client(), WM_MDIMAXIMIZE, h, 0);
  run();
  EXPECT_EQ(hb->row_text(0), items + k.shown + "[↕]");
  if (*k.title) {
    // The box starts at column 77 and a blank stands at 76, which puts the last character at 75.
    const platform::Cell& c = hb->cell(77 - 2, 0);  // the title's last character
    COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    // A COLORREF has red in its lowest byte while the cell has it in the highest of three, so the
    // channels are put together in reverse.
    EXPECT_EQ(c.fg, (GetRValue(grey) << 16) | (GetGValue(grey) << 8) | GetBValue(grey));
  }
  SendMessage(client(), WM_MDIRESTORE, h, 0);
  run();
  // Only the titles contain a slash, so finding none shows that the title has left the bar.
  EXPECT_EQ(hb->row_text(0).find('/'), std::string::npos) << "restored, its caption names it";
}

INSTANTIATE_TEST_SUITE_P(Each, BarTitle, ::testing::ValuesIn(kBarTitleCases), paramtest::ByName());
