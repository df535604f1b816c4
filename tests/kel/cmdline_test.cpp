// The program's command line: options, lines and columns with the names, read-only, standard
// input, and the question for a file that does not exist.
#include "kel/core/cmdline.h"

#include <sys/wait.h>

#include <cstdio>

#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

struct ArgsCase {
  const char* name;
  std::vector<std::string> files;  // present in the folder
  std::vector<std::string> args;
  int status;                      // of the reading
  std::vector<FILEARG> want;
  bool readonly;
  std::string why;
};

const ArgsCase kArgs[] = {
    {"Plain", {"a.c"}, {"a.c", "b.c"}, 0, {{"a.c"}, {"b.c"}}, false, ""},
    {"PlusLine", {"a.c"}, {"+12", "a.c", "b.c"}, 0, {{"a.c", 12}, {"b.c"}}, false, ""},
    {"FileLine", {"a.c"}, {"a.c:7"}, 0, {{"a.c", 7}}, false, ""},
    {"FileLineColumnWithTheCompilersColon", {"a.c"}, {"a.c:7:3:"}, 0, {{"a.c", 7, 3}}, false, ""},
    {"AnExistingFileLineIsAName", {"a.c:7"}, {"a.c:7"}, 0, {{"a.c:7"}}, false, ""},
    {"NotANumber", {}, {"a.c:x"}, 0, {{"a.c:x"}}, false, ""},
    {"DashDashEndsTheOptions", {}, {"--", "-x", "+3"}, 0, {{"-x"}, {"+3"}}, false, ""},
    {"ReadOnly", {}, {"-R", "a.c"}, 0, {{"a.c"}}, true, ""},
    {"ReadOnlyLong", {}, {"--read-only", "a.c"}, 0, {{"a.c"}}, true, ""},
    {"AnExistingFileNamedLikeAnOption", {"-x"}, {"-x"}, 0, {{"-x"}}, false, ""},
    {"BadOption", {}, {"--frobnicate"}, 2, {}, false, "unknown option --frobnicate"},
    {"PlusLineWithoutAFile", {}, {"a.c", "+3"}, 2, {{"a.c"}}, false, "+LINE wants a file after it"},
};

class Args : public EditorTest, public ::testing::WithParamInterface<ArgsCase> {};

TEST_P(Args, AreReadAsTheTableSays) {
  const ArgsCase& c = GetParam();
  for (const std::string& f : c.files) WRITE(f, "x\n");
  COMMANDLINE cl;
  std::string why;
  EXPECT_EQ(PARSE_COMMAND_LINE(c.args, cl, why), c.status);
  EXPECT_EQ(why, c.why);
  if (c.status) return;
  ASSERT_EQ(cl.files.size(), c.want.size());
  for (size_t i = 0; i < c.want.size(); ++i) {
    EXPECT_EQ(cl.files[i].name, c.want[i].name) << i;
    EXPECT_EQ(cl.files[i].line, c.want[i].line) << i;
    EXPECT_EQ(cl.files[i].column, c.want[i].column) << i;
  }
  EXPECT_EQ(cl.readonly, c.readonly);
}

INSTANTIATE_TEST_SUITE_P(Table, Args, ::testing::ValuesIn(kArgs),
                         [](const auto& info) { return std::string(info.param.name); });

class Boot : public EditorTest {
 protected:
  void TearDown() override {
    BOOTPLACES.clear();
    BOOTREADONLY = 0;
    FBOOTSTDIN = false;
    SZBOOTSTDIN.clear();
    EditorTest::TearDown();
  }
};

// The cursor where the line and column say (lines and columns from 1; a line past the end is
// the last one), and the files read-only with -R.
TEST_F(Boot, NamesWithLinesColumnsAndReadOnly) {
  WRITE("a.c", "one\ntwo\nthree\n");
  WRITE("b.c", "alpha\nbeta\n");
  BOOTPLACES["a.c"] = {2, 3};
  BOOTPLACES["b.c"] = {99, 0};
  BOOTREADONLY = 1;
  START({"a.c", "b.c"});
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    EXPECT_TRUE(w->bp->mode & MODE_READONLY) << w->title;
    if (w->bp->fname == PATH("a.c")) {
      EXPECT_EQ(LINENUMBER(w->bp, w->dotp), 1u);
      EXPECT_EQ(w->doto, 2u);
    } else {
      EXPECT_EQ(LINENUMBER(w->bp, w->dotp), 1u) << "the last line";
    }
  }
}

// A line far down is brought into view at the start, the cursor shown on it.
TEST_F(Boot, ALineFarDownIsShownAtTheStart) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  WRITE("long.txt", text);
  BOOTPLACES["long.txt"] = {50, 3};
  START({"long.txt"});
  int row = -1;
  for (int y = 0; y < hb->height(); ++y)
    if (hb->row_text(y).rfind("line 50 ", 0) == 0) row = y;
  ASSERT_GE(row, 0) << hb->screen_text();
  EXPECT_EQ(hb->cursor().y, row);
  EXPECT_EQ(hb->cursor().x, 2);
}

TEST_F(Boot, AFileThatDoesNotExistIsMadeAfterTheQuestion) {
  hb->answer(IDYES);
  ASSERT_EQ(WINMAIN(1, {"new.txt"}, SW_SHOWNORMAL), ENDED_BY_SCRIPT);
  ASSERT_EQ(BOXES(), std::vector<std::string>{PATH("new.txt") + " does not exist. Create it?"});
  ASSERT_TRUE(CURWP);
  EXPECT_EQ(CURBP->fname, PATH("new.txt"));
  EXPECT_EQ(CURWP->title, PATH("new.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.txt")) << "written by its first save";
  INSERTTEXT("hi", 2);
  hb->key("F2");
  RUN();
  EXPECT_TRUE(std::filesystem::exists(dir / "new.txt"));
}

TEST_F(Boot, StandardInputIsAnUntitledBuffer) {
  FBOOTSTDIN = true;
  SZBOOTSTDIN = "a\nb\n";
  START();
  ASSERT_TRUE(CURWP);
  std::vector<std::string> text;
  for (const LINE* lp = CURBP->firstp; lp; lp = lp->nextp) text.emplace_back(lp->text, lp->used);
  EXPECT_EQ(text, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(CURBP->fname.empty());
  EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
}

// The program itself: its version, its usage, and a bad option.
TEST(Program, VersionHelpAndBadOptions) {
  const std::string kel = std::string(KEL_BINARY_DIR) + "/kel/kel";
  auto run = [&](const std::string& args, std::string& out) {
    FILE* p = ::popen((kel + " " + args + " 2>&1").c_str(), "r");
    char buf[4096];
    out.clear();
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    int st = p ? ::pclose(p) : -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  std::string out;
  EXPECT_EQ(run("--version", out), 0);
  EXPECT_EQ(out, "Varnel Editor Version 1.00.16\n");
  EXPECT_EQ(run("--help", out), 0);
  EXPECT_EQ(out.rfind("usage: kel", 0), 0u) << out;
  EXPECT_EQ(run("--frobnicate", out), 2);
  EXPECT_EQ(out.rfind("kel: unknown option --frobnicate\nusage: kel", 0), 0u) << out;
  // printf 'a\nb\n' | kel - shows the two lines (headless, as a terminal is not at hand here).
  EXPECT_EQ(run("--headless --size 30x6 - < /dev/null", out), 0);
  FILE* p = ::popen(("printf 'first\\nsecond\\n' | " + kel + " --headless --size 30x6 -").c_str(), "r");
  char buf[4096];
  out.clear();
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  EXPECT_NE(out.find("first"), std::string::npos) << out;
  EXPECT_NE(out.find("second"), std::string::npos) << out;
}

}  // namespace
}  // namespace startup_test
