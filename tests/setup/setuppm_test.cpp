// The conversation with the Program Manager: the command texts, a whole conversation with the
// platform's Program Manager, and partners that refuse, stay silent or come twice.
#include "setup/setuppm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backend/headless.h"
#include "setup/resources/setupres.h"
#include "setup/setup.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so the searches in it fail instead of
// throwing.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PmCommands, Texts) {
  struct Case {
    PMITEMINFO item;
    const char* want;
  };
  const Case cases[] = {
      {{"/opt/kel/kel", "Varnel Editor", "/opt/kel/kel.svg", 0}, "[AddItem(/opt/kel/kel,Varnel Editor,/opt/kel/kel.svg,0)]"},
      {{"/home/ann/My Tools/kel", "Kel", "/home/ann/My Tools/kel", 3}, "[AddItem(/home/ann/My Tools/kel,Kel,/home/ann/My Tools/kel,3)]"},
      {{"/opt/Ünï/kel", "Éditeur", "/opt/Ünï/kel.svg", 65535}, "[AddItem(/opt/Ünï/kel,Éditeur,/opt/Ünï/kel.svg,65535)]"},
  };
  // Values go into the command as they are, without quotes, even a path with a blank. That is why
  // PMVALUEFITS has to refuse the characters that separate or close a command.
  for (const auto& c : cases) EXPECT_EQ(PMADDITEMCMD(c.item), c.want);
  EXPECT_EQ(PMCREATEGROUPCMD("Tools", "TOOLS.GRP"), "[CreateGroup(Tools,TOOLS.GRP)]");
  // Without a group file the comma goes too, so that the command has one argument and not an empty
  // second one.
  EXPECT_EQ(PMCREATEGROUPCMD("Varnel Editor", ""), "[CreateGroup(Varnel Editor)]");
}

// Both an empty directory and "." mean the destination itself, and a slash at the end of the
// destination, or the root alone, must not be doubled. The menu items have to name the very paths
// the files were copied to.
TEST(PmCommands, InstalledPathsNamedInTheItems) {
  EXPECT_EQ(INSTALL_PATH("/opt/kel", "bin", "kel"), "/opt/kel/bin/kel");
  EXPECT_EQ(INSTALL_PATH("/opt/kel/", "bin", "kel"), "/opt/kel/bin/kel");
  EXPECT_EQ(INSTALL_PATH("/opt/kel", "", "kel"), "/opt/kel/kel");
  EXPECT_EQ(INSTALL_PATH("/opt/kel", ".", "kel"), "/opt/kel/kel");
  EXPECT_EQ(INSTALL_PATH("/", "", "kel"), "/kel");
  EXPECT_EQ(INSTALL_PATH("/home/ann/My Tools", "share/kel", "kel.svg"), "/home/ann/My Tools/share/kel/kel.svg");
}

TEST(PmCommands, ValuesThatWouldChangeACommand) {
  // Bytes above 0x7F, as in UTF-8 text, fit, and so does an empty value. Of the control
  // characters, DEL (0x7F) is refused as well as those below the blank.
  for (const char* ok : {"Varnel Editor", "/opt/kel-1.0/kel", "~x;y&z$w", "Ünïcode", ""}) EXPECT_EQ(PMVALUEFITS(ok), 1) << ok;
  for (const char* bad : {"a,b", "a(b", "a)b", "[x", "x]", "say \"hi\"", "two\nlines", "tab\there", "del\x7F"})
    EXPECT_EQ(PMVALUEFITS(bad), 0) << bad;
}

// A partner of the test's own: answers the initiate, and each execute as told.
enum class Answer { Accept, Refuse, Never };
// The window procedure gets nothing but its message, so the tests steer it and read its record
// through these globals.
Answer ANSWER = Answer::Accept;
std::vector<std::string> EXECUTED;
std::vector<UINT> TERMINATES;  // windows of the test's partners that were told to end

// Plays the server's side of a DDE conversation. It acknowledges the initiate, records each
// command and answers it as ANSWER says, and returns a terminate with its own. In each message wp
// is the window of the other side.
LRESULT FAKEPMWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto client = static_cast<HWND>(wp);
  switch (msg) {
    case WM_DDE_INITIATE:
      // The initiate is acknowledged with SendMessage, so the client knows its partner before its
      // own broadcast returns; later answers are posted. A window does not answer an initiate of
      // its own.
      if (client != hwnd) SendMessage(client, WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
      return 0;
    case WM_DDE_EXECUTE:
      // The high word is the handle of the memory that holds the command. The text is copied into
      // the vector before the memory is unlocked.
      EXECUTED.push_back(static_cast<const char*>(GlobalLock(HIWORD(lp))));
      GlobalUnlock(HIWORD(lp));
      // The acknowledgement hands the memory handle back in its high word. DDE_FACK in the low
      // word means done, and 0 means refused.
      if (ANSWER != Answer::Never)
        PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(ANSWER == Answer::Accept ? DDE_FACK : 0, HIWORD(lp)));
      return 0;
    case WM_DDE_TERMINATE:
      TERMINATES.push_back(hwnd);
      // Each side of a DDE conversation ends with a terminate, and the client waits for this one.
      // Without it the client would wait until NPMTERMINATEMS had passed.
      PostMessage(client, WM_DDE_TERMINATE, hwnd, 0);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

class PmConversation : public ::testing::Test {
 protected:
  void SetUp() override {
    hb = &platform::use_headless(80, 25);
    REGISTER_SETUP_STRINGS();
    ASSERT_EQ(REGISTERDDECLIENT(0), 1);
    char tmpl[] = "/tmp/setuppm.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // The globals outlive a test, so each one starts from an accepting partner and empty records.
    ANSWER = Answer::Accept;
    EXECUTED.clear();
    TERMINATES.clear();
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(dir);
  }
  HWND fake_partner() {
    WNDCLASS wc;
    wc.lpfnWndProc = FAKEPMWNDPROC;
    wc.lpszClassName = "FakePartner";
    // A test may make two partners, but a class is registered once; GetClassInfo tells whether
    // that has been done.
    if (!GetClassInfo(0, "FakePartner", &wc)) RegisterClass(&wc);
    HWND h = CreateWindow("FakePartner", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    platform::serve_as_own_program(h);  // another program, with a queue of its own
    return h;
  }
  // The folder's name has a blank on purpose, to show how such a path ends up in the menu entry.
  // Only the program is made, as an empty file; the icon is just named.
  PMGROUPINFO editor_group() {
    std::string dst = (dir / "Varnel Editor").string();
    fs::create_directories(dst);
    std::ofstream(dst + "/kel") << "";
    return {"Varnel Editor", "KEL.GRP", {{INSTALL_PATH(dst, "", "kel"), "Varnel Editor", INSTALL_PATH(dst, "", "kel.svg"), 0}}};
  }
  std::vector<fs::path> desktop_files() {
    std::vector<fs::path> out;
    // The folder is first made with the first entry, and iterating over a missing one would throw,
    // so no folder counts as no files.
    if (fs::exists(dir / "data/applications"))
      for (const auto& e : fs::directory_iterator(dir / "data/applications")) out.push_back(e.path());
    return out;
  }
  platform::HeadlessBackend* hb = nullptr;
  fs::path dir;
};

TEST_F(PmConversation, TheProgramManagerIsStartedAndMakesTheMenuEntries) {
  // With no Program Manager running, CREATEPMINFO has to start one itself.
  ASSERT_EQ(FindWindow("PROGMAN", nullptr), 0);
  EXPECT_EQ(CREATEPMINFO(0, editor_group(), 0, "Setup"), 1);
  HWND progman = FindWindow("PROGMAN", nullptr);
  ASSERT_TRUE(progman);
  EXPECT_TRUE(IsWindowEnabled(progman));  // disabled only for the conversation
  // The client's window lives only as long as the conversation.
  EXPECT_EQ(FindWindow("DDEClient", nullptr), 0);
  EXPECT_TRUE(hb->message_boxes.empty());
  auto files = desktop_files();
  ASSERT_EQ(files.size(), 1u);
  std::string entry = slurp(files[0]);
  // The path holds a blank and is therefore quoted in Exec; a path without one is written plain.
  // Icon takes the path unquoted in either case.
  EXPECT_NE(entry.find("Exec=\"" + (dir / "Varnel Editor/kel").string() + "\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Terminal=true\n"), std::string::npos);
  EXPECT_NE(entry.find("Icon=" + (dir / "Varnel Editor/kel.svg").string() + "\n"), std::string::npos);
  // The distance to the end iterator counts the entries: one group gives one directory file and
  // one menu file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data/desktop-directories"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "config/menus/applications-merged"), fs::directory_iterator()), 1);
  // The validator is an extra check, made only where the tool is installed.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("desktop-file-validate '" + files[0].string() + "'").c_str()), 0);
  }

  // A second run finds the running one, and the group keeps one item of that title.
  EXPECT_EQ(CREATEPMINFO(0, editor_group(), 0, "Setup"), 1);
  // The same window handle means that no second Program Manager was started.
  EXPECT_EQ(FindWindow("PROGMAN", nullptr), progman);
  EXPECT_EQ(desktop_files().size(), 1u);
}

TEST_F(PmConversation, ValuesThatWouldChangeACommandAreRefusedBeforeAnything) {
  PMGROUPINFO group = editor_group();
  // The parentheses would close the AddItem command too early.
  group.items[0].title = "Kel (beta)";
  hb->answer(IDOK);
  EXPECT_EQ(CREATEPMINFO(0, group, 0, "Setup"), 0);
  ASSERT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_EQ(hb->message_boxes[0].caption, "Setup");
  EXPECT_NE(hb->message_boxes[0].text.find("Kel (beta)"), std::string::npos);
  EXPECT_EQ(FindWindow("PROGMAN", nullptr), 0);  // nobody was asked
  EXPECT_TRUE(desktop_files().empty());
}

TEST_F(PmConversation, CommandsGoInOrderUntilOneIsRefused) {
  HWND fake = fake_partner();
  PMGROUPINFO group{"Tools", "", {{"/opt/a", "A", "/opt/a", 0}, {"/opt/b", "B", "/opt/b", 1}}};
  EXPECT_EQ(CREATEPMINFO(0, group, 0, "Setup"), 1);
  EXPECT_EQ(EXECUTED, (std::vector<std::string>{"[CreateGroup(Tools)]", "[AddItem(/opt/a,A,/opt/a,0)]",
                                                "[AddItem(/opt/b,B,/opt/b,1)]"}));
  EXPECT_EQ(FindWindow("PROGMAN", nullptr), 0);  // someone answered: nothing was started
  // The partner is told to end exactly once, after the last command.
  EXPECT_EQ(TERMINATES, std::vector<UINT>{fake});

  EXECUTED.clear();
  ANSWER = Answer::Refuse;
  // The refused group stops the conversation, so neither item is sent: an item without its group
  // would have no place to go.
  EXPECT_EQ(CREATEPMINFO(0, group, 0, "Setup"), 0);
  EXPECT_EQ(EXECUTED, std::vector<std::string>{"[CreateGroup(Tools)]"});
}

TEST_F(PmConversation, ASecondAnswererIsToldToEnd) {
  HWND first = fake_partner(), second = fake_partner();
  EXPECT_EQ(CREATEPMINFO(0, {"Tools", "", {}}, 0, "Setup"), 1);
  // The terminate messages are partly posted, so the queues are emptied before they are counted.
  platform::run_until_idle();
  EXPECT_EQ(EXECUTED.size(), 1u);  // only the partner was given the command
  ASSERT_EQ(TERMINATES.size(), 2u);
  EXPECT_EQ(TERMINATES[0], second);  // at once, during the initiate
  EXPECT_EQ(TERMINATES[1], first);   // at the end of the conversation
}

TEST_F(PmConversation, APartnerThatNeverAnswersIsGivenUpAfterTenSeconds) {
  fake_partner();
  ANSWER = Answer::Never;
  // The script supplies enough time for both waits, so the test fails on the numbers below, not on
  // a script that ran out.
  hb->wait(NPMANSWERMS + NPMTERMINATEMS);
  DWORD start = GetTickCount();
  EXPECT_EQ(CREATEPMINFO(0, {"Tools", "", {{"/opt/a", "A", "/opt/a", 0}}}, 0, "Setup"), 0);
  // The time is the headless backend's, so it can be compared exactly. Any part of NPMTERMINATEMS
  // spent would show as a larger difference.
  EXPECT_EQ(GetTickCount() - start, NPMANSWERMS);  // the partner's terminate came at once
  EXPECT_EQ(EXECUTED.size(), 1u);  // no item after the group that went unanswered
}

TEST_F(PmConversation, TheWaitDoesNotEndEarly) {
  fake_partner();
  ANSWER = Answer::Never;
  // One millisecond short of the limit. A wait that gave up early would return 0 from
  // CREATEPMINFO; one that is still waiting meets the end of the script, which is thrown as
  // InputEnded.
  hb->wait(NPMANSWERMS - 1);  // and then the script ends while the answer is awaited
  EXPECT_THROW(CREATEPMINFO(0, {"Tools", "", {}}, 0, "Setup"), platform::InputEnded);
  // The count is compared without a start value, so this relies on the headless clock beginning at
  // zero in SetUp.
  EXPECT_EQ(GetTickCount(), NPMANSWERMS - 1);
}

}  // namespace
