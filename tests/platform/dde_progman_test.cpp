// The platform's Program Manager in a conversation: started by name, found by the initiate
// broadcast, carrying out executes while the client waits for their answers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "platform/backend/headless.h"
#include "platform/win.h"
#include "tests/platform/kernel_fixture.h"

namespace {

namespace fs = std::filesystem;

// Plays a DDE client against the platform's Program Manager on a headless screen. WinExec starts
// the server, initiate() broadcasts and gathers the answers that ClientProc puts into the shared
// acks, and execute() posts commands and waits for the reply. A conversation has to be opened
// before an execute, because the server refuses windows that never initiated. Its menu files go to
// temporary directories named in the environment.
struct Ack {
  HWND from;
  WORD lo, hi;
};
// Shared by the window procedure, which cannot reach the fixture, and initiate(), which empties it
// before each broadcast.
std::vector<Ack> acks;

LRESULT ClientProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Only answers to an initiate land here, since those are sent. The answer to an execute is
  // posted, and execute() takes it from the queue without dispatching it.
  if (m == WM_DDE_ACK) {
    acks.push_back({static_cast<HWND>(wp), LOWORD(lp), HIWORD(lp)});
    return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

std::string atom_name(ATOM a) {
  char buf[64];
  return std::string(buf, GlobalGetAtomName(a, buf, sizeof buf));
}

class Progman : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::use_headless(80, 25);
    acks.clear();
    WNDCLASS wc;
    wc.lpfnWndProc = ClientProc;
    wc.lpszClassName = "TestClient";
    ASSERT_TRUE(RegisterClass(&wc));
    client = CreateWindow("TestClient", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(client);
  }

  // Initiates with the named application and topic; the windows that answered.
  std::vector<HWND> initiate(const char* app, const char* topic) {
    // A null name becomes atom 0, which in an initiate stands for any application or topic.
    ATOM a = app ? GlobalAddAtom(app) : 0, t = topic ? GlobalAddAtom(topic) : 0;
    acks.clear();
    // The send returns once the windows have handled the message, so acks is complete and the
    // client's own atoms can go.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client, MAKELONG(a, t));
    if (a) GlobalDeleteAtom(a);
    if (t) GlobalDeleteAtom(t);
    std::vector<HWND> out;
    for (const Ack& k : acks) {
      EXPECT_EQ(lstrcmpi(atom_name(k.lo).c_str(), "PROGMAN"), 0);
      EXPECT_EQ(lstrcmpi(atom_name(k.hi).c_str(), "PROGMAN"), 0);
      // The atoms in an answer were added by the server for the client, which has to delete them.
      GlobalDeleteAtom(k.lo);
      GlobalDeleteAtom(k.hi);
      out.push_back(k.from);
    }
    return out;
  }

  // Posts an execute and waits for its answer as a client does; true when accepted.
  bool execute(HWND server, const std::string& text, HWND from = 0) {
    HWND sender = from ? from : client;
    // One byte more than the text, for the terminator that the copy below includes.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    EXPECT_TRUE(PostMessage(server, WM_DDE_EXECUTE, sender, MAKELONG(0, h)));
    MSG m;
    // Blocks until the answer is there, so the server has to do its work while the client sits in
    // this call. The filter leaves other messages in the queue.
    EXPECT_TRUE(GetMessage(&m, sender, WM_DDE_ACK, WM_DDE_ACK));
    EXPECT_EQ(m.wParam, server);
    EXPECT_EQ(HIWORD(m.lParam), h);  // the commands' memory comes back to be freed
    GlobalFree(h);
    // The low word holds the status; its DDE_FACK bit is set when the commands were accepted.
    return LOWORD(m.lParam) & DDE_FACK;
  }

  // Declared before the two variables below, whose values are paths inside it.
  TempDir t;
  ScopedEnv data{"XDG_DATA_HOME", (t / "data").c_str()};
  ScopedEnv config{"XDG_CONFIG_HOME", (t / "config").c_str()};
  HWND client = 0;
};

TEST_F(Progman, StartedByNameOnceAndNeverFromThePath) {
  // A program of that name on $PATH is not what starts.
  std::string fake = t / "PROGMAN";
  // Run by mistake, this script would leave the file "ran" behind, which the last check looks for.
  std::ofstream(fake) << "#!/bin/sh\ntouch '" << t / "ran" << "'\n";
  ::chmod(fake.c_str(), 0755);
  ScopedEnv path("PATH", t.path().c_str());

  EXPECT_EQ(FindWindow("PROGMAN", nullptr), 0);
  EXPECT_TRUE(initiate("PROGMAN", "PROGMAN").empty());
  // WinExec reports success with any value above 31.
  EXPECT_EQ(WinExec("PROGMAN", SW_RESTORE), 33u);
  HWND pm = FindWindow("PROGMAN", nullptr);
  ASSERT_TRUE(pm);
  // Another case and the extension still name the same program, and a second start keeps the one
  // window.
  EXPECT_EQ(WinExec("progman.exe", SW_SHOWNORMAL), 33u);
  EXPECT_EQ(FindWindow("PROGMAN", nullptr), pm);
  EXPECT_FALSE(IsWindowVisible(pm));
  platform::run_until_idle();
  EXPECT_FALSE(fs::exists(t / "ran"));
}

TEST_F(Progman, AnswersOnlyItsOwnApplicationAndTopic) {
  ASSERT_EQ(WinExec("PROGMAN", SW_RESTORE), 33u);
  HWND pm = FindWindow("PROGMAN", nullptr);
  // Comparing with a list of one also shows that nobody else answered.
  EXPECT_EQ(initiate("PROGMAN", "PROGMAN"), std::vector<HWND>{pm});
  EXPECT_EQ(initiate("progman", "Progman"), std::vector<HWND>{pm});
  EXPECT_EQ(initiate(nullptr, nullptr), std::vector<HWND>{pm});  // any application, any topic
  EXPECT_TRUE(initiate("Excel", "PROGMAN").empty());
  EXPECT_TRUE(initiate("PROGMAN", "System").empty());
}

TEST_F(Progman, ExecutesAreCarriedOutWhileTheClientWaits) {
  ASSERT_EQ(WinExec("PROGMAN", SW_RESTORE), 33u);
  std::vector<HWND> pm = initiate("PROGMAN", "PROGMAN");
  ASSERT_EQ(pm.size(), 1u);
  EXPECT_TRUE(execute(pm[0], "[CreateGroup(Tools,TOOLS.GRP)]"));
  EXPECT_TRUE(execute(pm[0], "[AddItem(/opt/kel/kel,Varnel Editor,/opt/kel/kel.svg,0)]"));
  EXPECT_TRUE(fs::exists(t / "data/desktop-directories/progman-Tools.directory"));
  EXPECT_TRUE(fs::exists(t / "config/menus/applications-merged/progman-Tools.menu"));
  int desktops = 0;
  for (const auto& e : fs::directory_iterator(t / "data/applications")) desktops += e.path().extension() == ".desktop";
  EXPECT_EQ(desktops, 1);

  EXPECT_FALSE(execute(pm[0], "[FormatDisk(C)]"));
  EXPECT_FALSE(execute(pm[0], "[CreateGroup(Tools"));
  // The parser takes empty text as a list without commands, but an execute that carries none is
  // refused.
  EXPECT_FALSE(execute(pm[0], ""));
  // All of one execute, or the rest stops at the first refusal.
  EXPECT_FALSE(execute(pm[0], "[CreateGroup(Second)][Nonsense()][CreateGroup(Third)]"));
  // What ran before the refusal is not undone: the second group stays, and the third is never
  // reached.
  EXPECT_TRUE(fs::exists(t / "data/desktop-directories/progman-Second.directory"));
  EXPECT_FALSE(fs::exists(t / "data/desktop-directories/progman-Third.directory"));

  // A window that never initiated is refused.
  HWND stranger = CreateWindow("TestClient", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_FALSE(execute(pm[0], "[CreateGroup(Stranger)]", stranger));
  EXPECT_FALSE(fs::exists(t / "data/desktop-directories/progman-Stranger.directory"));
}

TEST_F(Progman, TerminateIsAnsweredAndEndsTheConversation) {
  ASSERT_EQ(WinExec("PROGMAN", SW_RESTORE), 33u);
  HWND pm = initiate("PROGMAN", "PROGMAN").at(0);
  ASSERT_TRUE(PostMessage(pm, WM_DDE_TERMINATE, client, 0));
  MSG m;
  ASSERT_TRUE(GetMessage(&m, client, WM_DDE_TERMINATE, WM_DDE_TERMINATE));
  EXPECT_EQ(m.wParam, pm);
  // The server still answers, with a refusal; without an answer execute() would wait forever.
  EXPECT_FALSE(execute(pm, "[CreateGroup(After)]"));  // no longer a partner
  // A second terminate is not answered.
  ASSERT_TRUE(PostMessage(pm, WM_DDE_TERMINATE, client, 0));
  // PeekMessage does not wait, so the server must have handled the second terminate before the
  // queue is checked.
  platform::run_until_idle();
  EXPECT_FALSE(PeekMessage(&m, client, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE));
}

TEST_F(Progman, EndingItEndsItsConversations) {
  ASSERT_EQ(WinExec("PROGMAN", SW_RESTORE), 33u);
  HWND pm = initiate("PROGMAN", "PROGMAN").at(0);
  DestroyWindow(pm);
  MSG m;
  // The server's terminate is there without the message loop having to run.
  ASSERT_TRUE(PeekMessage(&m, client, WM_DDE_TERMINATE, WM_DDE_TERMINATE, PM_REMOVE));
  // The handle only identifies the conversation now; its window is already destroyed.
  EXPECT_EQ(m.wParam, pm);
  EXPECT_EQ(FindWindow("PROGMAN", nullptr), 0);
  EXPECT_EQ(WinExec("PROGMAN", SW_RESTORE), 33u);  // and it can start again
  EXPECT_NE(FindWindow("PROGMAN", nullptr), 0);
}

}  // namespace
