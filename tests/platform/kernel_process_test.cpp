// Starting programs without a shell and collecting their ends.
#include <gtest/gtest.h>

#include <csignal>

#include "kernel_fixture.h"
#include "platform/kernel/kernel.h"

namespace {

// Starts real programs with start_program, reads how they ended with wait_program, then checks
// word splitting and WinExec. The helper run joins the first two calls: it blocks until that pid
// ends and hands back the status, or -1 when nothing started, which no case expects. A program
// ended by a signal reports 128 plus the signal's number.
int run(const std::vector<std::string>& argv, const std::string& dir = "") {
  int pid = start_program(argv, dir);
  if (pid <= 0) return -1;
  int status = -1;
  EXPECT_EQ(wait_program(pid, &status, true), pid);
  return status;
}

TEST(StartProgram, RunsAnArgumentListAndGivesItsExit) {
  TempDir tmp;
  // The file test uses a relative name, so it succeeds only if the child really runs in tmp.
  write_file(tmp / "marker", "");
  struct Case {
    std::vector<std::string> argv;
    std::string dir;
    int status;
  } cases[] = {
      {{"/bin/true"}, "", 0},
      {{"false"}, "", 1},  // looked up along PATH
      {{"/bin/sh", "-c", "exit 7"}, "", 7},
      {{"/bin/sh", "-c", "test -f marker"}, tmp.path(), 0},
      {{"/bin/sh", "-c", "test \"$1\" = 'a b;c'", "sh", "a b;c"}, "", 0},  // no shell between
      {{"cat"}, "", 0},                                                   // input is empty
      {{"/bin/sh", "-c", "kill -TERM $$"}, "", 128 + SIGTERM},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.argv, c.dir), c.status) << c.argv.back();
}

TEST(StartProgram, ReportsWhatCannotStart) {
  EXPECT_EQ(start_program({"/no/such/program"}), 0);
  EXPECT_EQ(start_program({}), 0);
  EXPECT_EQ(start_program({"/bin/true"}, "/no/such/dir"), 0);
}

TEST(StartProgram, ChildGetsDefaultSignalHandling) {
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTERM, &ignore, &old);
  // If the child inherited the ignored SIGTERM, the shell would outlive its own kill and reach
  // exit 0.
  int status = run({"/bin/sh", "-c", "kill -TERM $$; exit 0"});
  sigaction(SIGTERM, &old, nullptr);
  EXPECT_EQ(status, 128 + SIGTERM);
}

TEST(WaitProgram, PollsWithoutBlocking) {
  int pid = start_program({"/bin/sleep", "30"});
  ASSERT_GT(pid, 0);
  int status = -1;
  // Zero means still running; the 30 second sleep keeps the child alive well past this poll.
  EXPECT_EQ(wait_program(pid, &status, false), 0);
  kill(pid, SIGKILL);
  EXPECT_EQ(wait_program(pid, &status, true), pid);
  EXPECT_EQ(status, 128 + SIGKILL);
  EXPECT_EQ(wait_program(pid, &status, false), -1);  // already collected
}

TEST(SplitCommandLine, BlanksSeparateQuotesGroup) {
  using Words = std::vector<std::string>;
  struct Case {
    const char* line;
    Words words;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog \t a  ", {"prog", "a"}},
      {"sh /c \"/my dir/run.sh\" x", {"sh", "/c", "/my dir/run.sh", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_command_line(c.line), c.words) << c.line;
}

TEST(WinExec, StartsWithoutWaitingAndReportsNotFound) {
  EXPECT_GT(WinExec("/bin/true", 1), 31u);
  // The result tells only of the start, so a program that later exits with 3 still counts as
  // started.
  EXPECT_GT(WinExec("/bin/sh -c \"exit 3\"", 1), 31u);
  EXPECT_EQ(WinExec("/no/such/program arg", 1), 2u);
  EXPECT_EQ(WinExec("", 1), 2u);
}

}  // namespace
