// The script a run writes: golden texts for directories that need quoting, commands of several
// kinds, with and without captured output.
#include <gtest/gtest.h>

#include <string>

#include "kel/tools/run_script.h"

namespace {

// Compares the shell script built by RUN_SCRIPT with golden texts, character for character, and
// checks SHELL_QUOTE by itself. Each row supplies a directory, a command, a temporary file and an
// output file; leaving the last two empty selects the form that pauses for Enter.
struct ScriptCase {
  const char* name;
  std::string dir, command, tmp, out;
  std::string script;
};

// The parentheses make one redirection cover the whole command, even "a; b | c", and mv gives the
// output its final name only after the command has ended. Paths are quoted but the command is not,
// so the shell still expands it.
const ScriptCase kScripts[] = {
    {"CapturedMake", "/home/me/src", "make", "/home/me/src/~42.tmp", "/home/me/src/out.txt",
     "cd '/home/me/src' || exit\n"
     "(\n"
     "make\n"
     ") >'/home/me/src/~42.tmp' 2>&1\n"
     "mv -f '/home/me/src/~42.tmp' '/home/me/src/out.txt'\n"},
    {"BlanksAndQuotesAreQuoted", "/tmp/it's a dir", "cc -c 'x y.c' && ./a.out", "/tmp/o dir/~7.tmp",
     "/tmp/o dir/it's.log",
     "cd '/tmp/it'\\''s a dir' || exit\n"
     "(\n"
     "cc -c 'x y.c' && ./a.out\n"
     ") >'/tmp/o dir/~7.tmp' 2>&1\n"
     "mv -f '/tmp/o dir/~7.tmp' '/tmp/o dir/it'\\''s.log'\n"},
    {"TheCommandRunsAsWritten", "/", "echo $HOME; ls *.c | wc -l", "/out/~1.tmp", "/out/x",
     "cd '/' || exit\n"
     "(\n"
     "echo $HOME; ls *.c | wc -l\n"
     ") >'/out/~1.tmp' 2>&1\n"
     "mv -f '/out/~1.tmp' '/out/x'\n"},
    {"WithoutCaptureItPausesAtTheEnd", "/home/me/my src", "make test", "", "",
     "cd '/home/me/my src' || exit\n"
     "printf '\\033[H\\033[2J'\n"
     "trap : INT\n"
     "(\n"
     "make test\n"
     ")\n"
     "printf '\\nPress Enter to return to the editor. '\n"
     "read kel_pause\n"},
};

class RunScript : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(RunScript, IsTheGoldenText) {
  const ScriptCase& c = GetParam();
  EXPECT_EQ(RUN_SCRIPT(c.dir, c.command, c.tmp, c.out), c.script);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, RunScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellQuote, AnyTextIsOneWord) {
  EXPECT_EQ(SHELL_QUOTE(""), "''");
  EXPECT_EQ(SHELL_QUOTE("a b"), "'a b'");
  // A quote closes the quoted part, is written with a backslash and opens a new part, so a lone
  // quote leaves an empty pair on either side.
  EXPECT_EQ(SHELL_QUOTE("'"), "''\\'''");
  EXPECT_EQ(SHELL_QUOTE("$(rm -rf x) `y` \"z\""), "'$(rm -rf x) `y` \"z\"'");
}

}  // namespace
