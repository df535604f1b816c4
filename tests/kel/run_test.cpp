// The Run command in the whole editor: the dialog driven by keys, a real shell running the
// command while the editor goes on, the output offered once it is complete, and stepping
// through a compiler's messages from there.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "kel/commands/bind.h"
#include "kel/core/line_numbers.h"
#include "kel/tools/message.h"
#include "kel/tools/run.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

std::string CONTENT(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> TEXT(const BUFFER* b) {
  std::vector<std::string> v;
  for (const LINE* lp = b->firstp; lp; lp = lp->nextp) v.emplace_back(lp->text, lp->used);
  return v;
}

class RunTest : public EditorTest {
 protected:
  void TearDown() override {
    RUN_ARG.clear();
    RUN_OUTPUTFILE.clear();
    REDIRECT = 0;
    SZRUNOUTPUT.clear();
    SZRUNDIR.clear();
    SZERRORFILE.clear();
    DWERRORLINE = 0;
    EditorTest::TearDown();
  }
  // Runs a command from the Run dialog, typed into it; with out, its output captured there.
  void RUN_COMMAND(const std::string& command, const std::string& out = "") {
    PostMessage(HWNDFRAME, WM_COMMAND, 145, 0);
    hb->key("Ctrl+A");  // the text from the history, selected, goes
    hb->type(command);
    if (!out.empty()) {
      hb->keys({"Tab", "Space", "Tab"});
      hb->type(out);
    }
    hb->key("Enter");
    RUN();
  }
  // Lets the clock go on while the command runs, until the output is offered (or a report
  // comes) or ten seconds of real time have passed.
  bool OFFERED() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    size_t boxes = hb->message_boxes.size();
    while (std::chrono::steady_clock::now() < until) {
      hb->wait(250);
      RUN();
      if (hb->message_boxes.size() > boxes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(RunTest, CapturedOutputHoldsBothStreamsAndIsOfferedOnce) {
  START();
  hb->answer(IDYES);
  RUN_COMMAND("printf 'to out\\n'; printf 'to err\\n' >&2", "out.txt");
  ASSERT_TRUE(OFFERED());
  ASSERT_EQ(BOXES(), std::vector<std::string>{"View output file?"});
  EXPECT_EQ(CONTENT(dir / "out.txt"), "to out\nto err\n");
  EXPECT_EQ(CURBP->fname, PATH("out.txt"));
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"to out", "to err"}));
  // The poll has ended: no second offer.
  for (int i = 0; i < 8; ++i) hb->wait(250);
  RUN();
  EXPECT_EQ(hb->message_boxes.size(), 1u);
  // No temporary file is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST_F(RunTest, TheWholeCommandLineIsCapturedAndAFailureStillGivesTheFile) {
  START();
  hb->answer(IDNO);
  RUN_COMMAND("false && echo never; echo after", "out.txt");
  ASSERT_TRUE(OFFERED());
  EXPECT_EQ(CONTENT(dir / "out.txt"), "after\n");
}

TEST_F(RunTest, TheOutputFileAppearsOnlyWhenTheCommandHasEnded) {
  START();
  WRITE("out.txt", "old output\n");
  hb->answer(IDYES);  // replace the existing file
  hb->answer(IDNO);   // and do not view the new one
  RUN_COMMAND("sleep 1; echo done", "out.txt");
  ASSERT_EQ(BOXES(), std::vector<std::string>{"Replace existing " + PATH("out.txt") + "?"});
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt")) << "the old output goes before the run";
  int temporaries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".tmp") {
      ++temporaries;
      EXPECT_EQ(std::filesystem::status(e.path()).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
  EXPECT_EQ(temporaries, 1);
  ASSERT_TRUE(OFFERED());
  EXPECT_EQ(CONTENT(dir / "out.txt"), "done\n");
}

TEST_F(RunTest, ACommandThatEndsWithoutItsOutputFileEndsThePollWithAMessage) {
  START();
  hb->answer(IDOK);
  RUN_COMMAND("kill -9 $$", "out.txt");
  ASSERT_TRUE(OFFERED());
  EXPECT_EQ(BOXES(), std::vector<std::string>{"The command ended without writing " + PATH("out.txt") + "."});
}

TEST_F(RunTest, NothingRunsWhenTheScriptOrTheTemporaryFileCannotBeWritten) {
  START();
  std::filesystem::create_directories(dir / "home" / "editrun.sh");  // in the way of the script
  for (int i = 0; i < 2; ++i) hb->answer(IDOK);
  RUN_COMMAND("touch ran");
  RUN_COMMAND("touch ran", "no/such/dir/out.txt");
  EXPECT_EQ(BOXES(), (std::vector<std::string>{"Can't write " + PATH("home") + "/editrun.sh.",
                                               "Can't create a temporary file beside " +
                                                   PATH("no/such/dir/out.txt") + "."}));
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST_F(RunTest, WithoutCaptureTheCommandRunsToItsEndBeforeTheEditorGoesOn) {
  START();
  RUN_COMMAND("echo ran > ran.txt");
  EXPECT_EQ(CONTENT(dir / "ran.txt"), "ran\n");
  EXPECT_TRUE(hb->message_boxes.empty());
  // The script is the user's own: only they may read it.
  EXPECT_EQ(std::filesystem::status(dir / "home" / "editrun.sh").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Run, then the next-message key again and again: each step lands where gcc said.
TEST_F(RunTest, SteppingThroughACapturedCompilerRun) {
  if (std::system("command -v gcc >/dev/null 2>&1") != 0) GTEST_SKIP() << "gcc is not installed";
  WRITE("b.c", "int main(void) {\n  return x;\n}\nint f(void) { return y + 1; }\n");
  START();
  hb->answer(IDYES);
  RUN_COMMAND("gcc -fdiagnostics-color=always -c b.c", "out.txt");
  ASSERT_TRUE(OFFERED());
  std::vector<std::pair<uint32_t, uint32_t>> steps;
  for (int i = 0; i < 3; ++i) {
    hb->key("Ctrl+F8");
    RUN();
    ASSERT_EQ(CURBP->fname, PATH("b.c")) << "step " << i;
    steps.emplace_back(LINENUMBER(CURBP, CURWP->dotp), CURWP->doto);
  }
  // The error, its note, the second error: lines and columns from 1 as gcc counts them.
  EXPECT_EQ(steps, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 9}, {1, 9}, {3, 21}}));
  EXPECT_NE(SZSTATUS.find("undeclared"), std::string::npos) << SZSTATUS;
  hb->answer(IDOK);
  hb->key("Ctrl+F8");
  RUN();
  EXPECT_EQ(BOXES().back(), "No more errors.");
  // And back.
  hb->key("Ctrl+F7");
  RUN();
  EXPECT_EQ(CURBP->fname, PATH("b.c"));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 1u);
}

// The position survives closing the message file's view; a directory entered by make makes
// the relative names of the messages after it.
TEST_F(RunTest, MessagesOfAMakeRunInASubdirectory) {
  WRITE("lib/c.c", "one\ntwo\nthree\n");
  WRITE("log.txt",
        "make: Entering directory '" + PATH("lib") + "'\n"
        "c.c:3:2: error: here\n"
        "make: Leaving directory '" + PATH("lib") + "'\n"
        "junk:1: there is no such file\n");
  START({PATH("log.txt")});
  hb->key("Ctrl+F8");
  RUN();
  EXPECT_EQ(CURBP->fname, PATH("lib/c.c"));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 2u);
  EXPECT_EQ(CURWP->doto, 1u);
  EXPECT_EQ(SZERRORFILE, PATH("log.txt"));
  EXPECT_EQ(DWERRORLINE, 1u);
  hb->answer(IDOK);
  hb->key("Ctrl+F8");
  RUN();
  EXPECT_EQ(BOXES().back(), "No more errors.");
}

}  // namespace
}  // namespace startup_test
