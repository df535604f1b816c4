// Children's activation, their going, cycling through them and closing them.
#include "mdi_fixture.h"
#include "param_name.h"

using namespace mditest;

namespace {

// Drives an MDI client and checks which child is active, focused and on top as children are
// activated, clicked, destroyed, cycled and closed. The window procedures of the fixture write
// their messages to the shared world().log, which trace and the two helpers here read back. Tests
// that read the log clear it just before the step under test, so messages from the setup don't
// count. What held while a child was being destroyed comes from world().destroyed.
std::vector<Logged> of(UINT msg) {
  std::vector<Logged> out;
  for (const Logged& l : world().log)
    if (l.msg == msg) out.push_back(l);
  return out;
}

// Gives the position of the first match, or the log's size when there is none. A missing message
// thus sorts after all logged ones, so an EXPECT_LT fails when its left-hand message never came.
size_t index_of(HWND h, UINT msg, WPARAM wp) {
  auto& log = world().log;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].hwnd == h && log[i].msg == msg && log[i].wp == wp) return i;
  return log.size();
}

}  // namespace

TEST_F(Mdi, ActivationDeactivatesTheOldChildThenActivatesRaisesAndFocusesTheNew) {
  HWND a = doc("A");
  clear_log();
  // Creating B is enough to activate it, so the log holds one whole handover from A to B.
  HWND b = doc("B");
  std::vector<std::string> got = trace({{WM_NCACTIVATE, "ncactivate"}, {WM_MDIACTIVATE, "mdiactivate"}, {WM_SETFOCUS, "setfocus"}});
  std::string A = std::to_string(a), B = std::to_string(b);
  EXPECT_EQ(got, (std::vector<std::string>{"ncactivate " + A, "mdiactivate " + A, "ncactivate " + B,
                                           "mdiactivate " + B, "setfocus " + B}));
  auto mda = of(WM_MDIACTIVATE);
  ASSERT_EQ(mda.size(), 2u);
  EXPECT_EQ(mda[0].wp, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(mda[1].wp, static_cast<WPARAM>(TRUE));
  for (auto& m : mda) EXPECT_EQ(m.lp, MAKELONG(b, a));  // (activated, deactivated) for both
  EXPECT_EQ(of(WM_NCACTIVATE)[0].wp, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(GetWindow(client(), GW_CHILD), b);  // on top
  EXPECT_EQ(GetFocus(), b);

  // The frame's focus goes on to the active child.
  SetFocus(frame());
  EXPECT_EQ(GetFocus(), b);
  SendMessage(client(), WM_MDIACTIVATE, a, 0);
  EXPECT_EQ(GetWindow(client(), GW_CHILD), a);
  EXPECT_EQ(GetFocus(), a);
  BringWindowToTop(b);  // as the editor does for a file opened again
  EXPECT_EQ(active(), b);
  EXPECT_EQ(GetFocus(), b);
}

namespace {

struct ClickCase {
  const char* name;
  LRESULT answer;  // what the document says to WM_MOUSEACTIVATE itself (0: left to default)
  bool click_arrives;
};

class MdiClick : public Mdi, public ::testing::WithParamInterface<ClickCase> {};

}  // namespace

TEST_P(MdiClick, OnAnInactiveChildActivatesIt) {
  const ClickCase& k = GetParam();
  // A covers client columns 0 to 29 and B 40 to 69, so the click at (5, 4) can only hit A, while
  // B, made last, is the active one.
  HWND a = doc("A", 0, 0, 0, 30, 10);
  doc("B", 0, 40, 0, 30, 10);
  // Returning false leaves the message to DefMDIChildProc; true makes DocProc return r instead.
  world().doc_hook = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_MOUSEACTIVATE || !k.answer) return false;
    r = k.answer;
    return true;
  };
  clear_log();
  POINT p{5, 4};
  ClientToScreen(client(), &p);
  hb->click(p.x, p.y);
  run();
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(GetWindow(client(), GW_CHILD), a);
  // The position is below the log's size exactly when A received the button press, which an eaten
  // click must not deliver.
  EXPECT_EQ(index_of(a, WM_LBUTTONDOWN, MK_LBUTTON) < world().log.size(), k.click_arrives);
}

INSTANTIATE_TEST_SUITE_P(Each, MdiClick,
                         ::testing::Values(ClickCase{"default handling", 0, true},
                                           ClickCase{"answered MA_ACTIVATEANDEAT", MA_ACTIVATEANDEAT, false}),
                         paramtest::ByName());

namespace {

enum class Way { MdiDestroy, SysClose };

struct DestroyCase {
  const char* name;
  int children;
  bool maximised;
  Way way;
  // What the program sees during the going child's WM_DESTROY.
  int bar_items;
  // In the form list_entries gives: "-" for the separator, then id, text and a star if checked. It
  // is empty once the last child is going.
  std::vector<std::string> window_list;
  int active;  // index of the child then active, -1 for none
  bool zoomed;
  const char* frame_text;
};

// With two children, B goes and A takes over, maximised if B was: the bar keeps its 10 items and
// the caption names A. With a single child nobody takes over, so even a maximised one leaves the
// bar at its own 8 items.
const DestroyCase kDestroyCases[] = {
    {"one of two, by WM_MDIDESTROY", 2, false, Way::MdiDestroy, 8, {"-", "300 &1 A *"}, 0, false, "App"},
    {"one of two, by SC_CLOSE", 2, false, Way::SysClose, 8, {"-", "300 &1 A *"}, 0, false, "App"},
    {"maximised, one of two", 2, true, Way::MdiDestroy, 10, {"-", "300 &1 A *"}, 0, true, "App - [A]"},
    {"maximised, the last", 1, true, Way::SysClose, 8, {}, -1, false, "App"},
    {"the last", 1, false, Way::MdiDestroy, 8, {}, -1, false, "App"},
};

class MdiDestroyActive : public Mdi, public ::testing::WithParamInterface<DestroyCase> {};

}  // namespace

// The expectations are held against the snapshot DocProc takes at WM_DESTROY, before default
// handling runs. They therefore prove that menu, caption, focus and activation had already passed
// on by then, not merely afterwards.
TEST_P(MdiDestroyActive, HandsOverBeforeItsDestroy) {
  const DestroyCase& k = GetParam();
  std::vector<HWND> docs;
  for (int i = 0; i < k.children; ++i) docs.push_back(doc(i ? "B" : "A"));
  // The child made last is the active one, so its going forces a handover.
  HWND going = docs.back();
  if (k.maximised) SendMessage(client(), WM_MDIMAXIMIZE, going, 0);
  clear_log();
  world().destroyed.clear();
  if (k.way == Way::MdiDestroy) SendMessage(client(), WM_MDIDESTROY, going, 0);
  if (k.way == Way::SysClose) SendMessage(going, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(going));
  // Must stop the test on failure, since the next line reads the first element; it also rules out
  // a second WM_DESTROY.
  ASSERT_EQ(world().destroyed.size(), 1u);
  const AtDestroy& d = world().destroyed[0];
  HWND next = k.active < 0 ? HWND(0) : docs[static_cast<size_t>(k.active)];
  EXPECT_EQ(d.hwnd, going);
  EXPECT_EQ(d.bar_items, k.bar_items);
  EXPECT_EQ(d.window_list, k.window_list);
  EXPECT_EQ(d.active, next);
  EXPECT_EQ(d.active_zoomed, k.zoomed);
  EXPECT_EQ(d.frame_text, k.frame_text);
  if (next) {
    EXPECT_EQ(d.focus, next);
    EXPECT_LT(index_of(next, WM_MDIACTIVATE, TRUE), index_of(going, WM_DESTROY, 0));
  }
  // The going child heard its deactivation first.
  EXPECT_LT(index_of(going, WM_MDIACTIVATE, FALSE), index_of(going, WM_DESTROY, 0));
  EXPECT_EQ(active(), next);
  EXPECT_EQ(bar_items(), k.bar_items);
}

INSTANTIATE_TEST_SUITE_P(Each, MdiDestroyActive, ::testing::ValuesIn(kDestroyCases), paramtest::ByName());

TEST_F(Mdi, ChildDestroyedDirectlyIsLetGoAllTheSame) {
  HWND a = doc("A"), b = doc("B");
  SendMessage(client(), WM_MDIMAXIMIZE, b, 0);
  DestroyWindow(b);  // the handover waits for its WM_DESTROY to reach the default handling
  EXPECT_EQ(active(), a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_TRUE(IsZoomed(a));
  // Item 0 of the bar is the maximised child's system menu, so it has to change from B's to A's.
  EXPECT_EQ(GetSubMenu(GetMenu(frame()), 0), GetSystemMenu(a, FALSE));
  EXPECT_EQ(list_entries(world().window_menu), (std::vector<std::string>{"-", "300 &1 A *"}));
}

namespace {

struct NextCase {
  const char* name;
  std::function<void(Mdi&)> step;
  std::vector<const char*> order;  // the active child after each step
};

// The lambda is stored in a static table and runs long after this call, so prev is captured by
// value. Zero asks for the next child, nonzero for the previous one.
std::function<void(Mdi&)> send_next(LPARAM prev) {
  return [prev](Mdi& m) { SendMessage(world().client, WM_MDINEXT, 0, prev); m.run(); };
}

std::function<void(Mdi&)> key(const char* name) {
  return [name](Mdi& m) {
    m.hb->key(name);
    // Ctrl+F6 is a matter for the message loop: the filter offers each message to
    // TranslateMDISysAccel, as a program's own loop does. A plain run() passes no such filter.
    platform::run_until_idle([](MSG& msg) { return TranslateMDISysAccel(world().client, &msg) != FALSE; });
  };
}

// C is made last and is active at the start, so it isn't listed: next goes from C to B, A, C and B
// again, previous from C to A, B, C and A.
const NextCase kNextCases[] = {
    {"WM_MDINEXT, next", send_next(0), {"B", "A", "C", "B"}},
    {"WM_MDINEXT, previous", send_next(1), {"A", "B", "C", "A"}},
    {"SC_NEXTWINDOW", [](Mdi& m) {
       // Sent to whichever child is active at that step, so each child in turn has to pass the
       // command on.
       SendMessage(m.active(), WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
     }, {"B", "A", "C"}},
    {"Ctrl+F6", key("Ctrl+F6"), {"B", "A", "C"}},
    {"Ctrl+Shift+F6", key("Ctrl+Shift+F6"), {"A", "B", "C"}},
};

class MdiNext : public Mdi, public ::testing::WithParamInterface<NextCase> {};

}  // namespace

// Going next must also put the old child at the back. If B were merely raised, the order C, B, A
// would become B, C, A and the second step would return to C instead of reaching A.
TEST_P(MdiNext, AndPreviousVisitEveryChildInTurn) {
  const NextCase& k = GetParam();
  HWND a = doc("A"), b = doc("B"), c = doc("C");
  auto name = [&](HWND h) { return h == a ? "A" : h == b ? "B" : h == c ? "C" : "?"; };
  std::vector<std::string> got, want(k.order.begin(), k.order.end());
  for (size_t i = 0; i < k.order.size(); ++i) {
    k.step(*this);
    got.push_back(name(active()));
    EXPECT_EQ(GetFocus(), active());
  }
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Each, MdiNext, ::testing::ValuesIn(kNextCases), paramtest::ByName());

namespace {

struct CloseCase {
  const char* name;
  std::function<void(Mdi&)> choose;
};

const CloseCase kCloseCases[] = {
    {"WM_COMMAND SC_CLOSE to the frame", [](Mdi& m) { SendMessage(m.frame(), WM_COMMAND, SC_CLOSE, 0); }},
    {"Close chosen from the [■] in the bar", [](Mdi& m) {
       // The [■] covers columns 0 to 2 of the top row, so this hits its middle; the key then picks
       // Close by its mnemonic.
       m.hb->click(1, 0);
       m.hb->key("c");
       m.run();
     }},
};

class MdiCloseMaximised : public Mdi, public ::testing::WithParamInterface<CloseCase> {};

}  // namespace

TEST_P(MdiCloseMaximised, CommandFromTheChildsSystemMenuClosesItOnce) {
  const CloseCase& k = GetParam();
  HWND a = doc("A"), b = doc("B");
  SendMessage(client(), WM_MDIMAXIMIZE, b, 0);
  clear_log();
  k.choose(*this);
  EXPECT_FALSE(IsWindow(b));
  // A becomes active as soon as B is gone, so a command carried out twice would close A as well.
  ASSERT_TRUE(IsWindow(a));
  // The log holds the frame's messages too, so a count of one also shows that the frame itself was
  // not asked to close.
  EXPECT_EQ(of(WM_CLOSE).size(), 1u);
  EXPECT_EQ(active(), a);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_EQ(bar_items(), 10);
  EXPECT_EQ(frame_text(), "App - [A]");
}

INSTANTIATE_TEST_SUITE_P(Each, MdiCloseMaximised, ::testing::ValuesIn(kCloseCases), paramtest::ByName());
