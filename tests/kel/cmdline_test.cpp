// The program's command line: options, lines and columns with the names, read-only, standard
// input, and the question for a file that does not exist.
#include "kel/core/cmdline.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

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

// A view after the start: its file (relative to the test's folder, or an untitled buffer's
// title) and its cursor, line and column from 1.
struct ViewWant {
  std::string name;
  uint32_t line = 1, column = 1;
  bool operator==(const ViewWant&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ViewWant& v) {
  return os << v.name << "@" << v.line << ":" << v.column;
}

struct ArgsCase {
  const char* name;
  std::vector<std::string> files;  // present in the folder, each "one\ntwo\nthree\n"
  std::vector<std::string> args;
  int status;                      // of the reading; the editor starts only on 0
  std::vector<FILEARG> want;
  bool readonly;
  std::string says;                // on standard error: the usage error, or the warnings
  std::vector<ViewWant> views;     // after the start; a missing file's question answered No
};

const ArgsCase kArgs[] = {
    {"Plain", {"a.c"}, {"a.c", "b.c"}, 0, {{"a.c"}, {"b.c"}}, false, "", {{"a.c"}}},
    {"PlusLine", {"a.c"}, {"+2", "a.c", "b.c"}, 0, {{"a.c", 2}, {"b.c"}}, false, "", {{"a.c", 2}}},
    {"PlusLinePastTheEnd", {"a.c"}, {"+99", "a.c"}, 0, {{"a.c", 99}}, false, "", {{"a.c", 3}}},
    {"FileLine", {"a.c"}, {"a.c:2"}, 0, {{"a.c", 2}}, false, "", {{"a.c", 2}}},
    {"FileLineColumnWithTheCompilersColon", {"a.c"}, {"a.c:3:4:"}, 0, {{"a.c", 3, 4}}, false, "", {{"a.c", 3, 4}}},
    {"AColumnPastTheLinesEnd", {"a.c"}, {"a.c:1:50"}, 0, {{"a.c", 1, 50}}, false, "", {{"a.c", 1, 4}}},
    {"AnExistingFileLineIsAName", {"a.c", "a.c:2"}, {"a.c:2"}, 0, {{"a.c:2"}}, false, "", {{"a.c:2"}}},
    {"NotANumber", {}, {"a.c:x"}, 0, {{"a.c:x"}}, false, "", {{"Untitled-1"}}},
    // A line past any file's end is its last line, however many digits it has.
    {"PlusLineOverlong", {"a.c"}, {"+99999999999", "a.c"}, 0, {{"a.c", UINT32_MAX}}, false, "", {{"a.c", 3}}},
    {"FileLineOverlong", {"a.c"}, {"a.c:123456789012345678901234:5"}, 0, {{"a.c", UINT32_MAX, 5}}, false, "",
     {{"a.c", 3, 5}}},
    {"DashDashEndsTheOptions", {"-x", "+3"}, {"--", "-x", "+3"}, 0, {{"-x"}, {"+3"}}, false, "", {{"+3"}, {"-x"}}},
    {"ReadOnly", {"a.c", "b.c"}, {"-R", "a.c", "b.c:2"}, 0, {{"a.c"}, {"b.c", 2}}, true, "", {{"a.c"}, {"b.c", 2}}},
    {"ReadOnlyLong", {"a.c"}, {"--read-only", "a.c"}, 0, {{"a.c"}}, true, "", {{"a.c"}}},
    {"ReadOnlyWildcard", {"a.c", "b.c"}, {"-R", "*.c"}, 0, {{"*.c"}}, true, "", {{"a.c"}, {"b.c"}}},
    {"AnExistingFileNamedLikeAnOption", {"-x"}, {"-x"}, 0, {{"-x"}}, false,
     "taking -x as a file name; put -- before file names to be sure", {{"-x"}}},
    {"BadOption", {"a.c"}, {"--frobnicate", "a.c"}, 2, {}, false, "unknown option --frobnicate", {}},
    {"PlusLineWithoutAFile", {}, {"a.c", "+3"}, 2, {{"a.c"}}, false, "+LINE wants a file after it", {}},
    {"ListenWithoutHeadless", {}, {"--listen"}, 2, {}, false, "--listen goes with --headless", {}},
    {"SizeWithoutHeadless", {"a.c"}, {"--size", "30x5", "a.c"}, 2, {}, false, "--size goes with --headless", {}},
    {"KeysWithoutHeadless", {"a.c"}, {"a.c", "--keys", "x"}, 2, {}, false, "--keys goes with --headless", {}},
};

class Args : public Boot, public ::testing::WithParamInterface<ArgsCase> {};

// From the words of the command line to what they mean, and on to the views the start opens.
TEST_P(Args, AreReadAndOpenedAsTheTableSays) {
  const ArgsCase& c = GetParam();
  for (const std::string& f : c.files) WRITE(f, "one\ntwo\nthree\n");
  COMMANDLINE cl;
  std::string why;
  EXPECT_EQ(PARSE_COMMAND_LINE(c.args, cl, why), c.status);
  std::string says = why;
  for (const std::string& w : cl.warnings) says += w;
  EXPECT_EQ(says, c.says);
  if (c.status) return;
  ASSERT_EQ(cl.files.size(), c.want.size());
  for (size_t i = 0; i < c.want.size(); ++i) {
    EXPECT_EQ(cl.files[i].name, c.want[i].name) << i;
    EXPECT_EQ(cl.files[i].line, c.want[i].line) << i;
    EXPECT_EQ(cl.files[i].column, c.want[i].column) << i;
  }
  EXPECT_EQ(cl.readonly, c.readonly);

  for (int i = 0; i < 8; ++i) hb->answer(IDNO);
  ASSERT_EQ(WINMAIN(1, BOOT_NAMES(cl), SW_SHOWNORMAL), ENDED_BY_SCRIPT);
  std::vector<ViewWant> views;
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    const std::string prefix = dir.string() + "/";
    std::string name = w->bp->fname.rfind(prefix, 0) == 0 ? w->bp->fname.substr(prefix.size()) : w->title;
    views.push_back({name, LINENUMBER(w->bp, w->dotp) + 1, w->doto + 1u});
    EXPECT_EQ((w->bp->mode & MODE_READONLY) != 0, c.readonly && !w->bp->fname.empty()) << name;
  }
  std::sort(views.begin(), views.end(), [](const ViewWant& a, const ViewWant& b) { return a.name < b.name; });
  EXPECT_EQ(views, c.views);
}

INSTANTIATE_TEST_SUITE_P(Table, Args, ::testing::ValuesIn(kArgs),
                         [](const auto& info) { return std::string(info.param.name); });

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

// A named file that does not exist: Yes gives an empty buffer of that name, written by its
// first save (which is where a missing folder is found out); No takes the next name.
struct CreateCase {
  const char* name;
  std::vector<std::string> words;
  int answer;
  std::vector<std::string> titles;  // relative to the folder, or an untitled buffer's
  // After Yes, typing "hi" and F2: the file made (or none), the save's boxes.
  std::string saved;
  std::vector<std::string> after;
};

const CreateCase kCreate[] = {
    {"Yes", {"new.txt"}, IDYES, {"new.txt"}, "new.txt", {}},
    {"NoGivesTheUntitledBuffer", {"new.txt"}, IDNO, {"Untitled-1"}, "", {}},
    {"NoTakesTheNextName", {"new.txt", "a.c"}, IDNO, {"a.c"}, "", {}},
    {"YesInAFolderThatDoesNotExist", {"nodir/new.txt"}, IDYES, {"nodir/new.txt"}, "",
     {"Error creating output file"}},
};

class Create : public Boot, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(Create, AsTheAnswerSays) {
  const CreateCase& c = GetParam();
  WRITE("a.c", "alpha\n");
  hb->answer(c.answer);
  ASSERT_EQ(WINMAIN(1, c.words, SW_SHOWNORMAL), ENDED_BY_SCRIPT);
  ASSERT_EQ(BOXES(), std::vector<std::string>{PATH(c.words[0]) + " does not exist. Create it?"});
  std::vector<std::string> titles;
  for (Window* w = Window::wheadp; w; w = w->wnextp)
    titles.push_back(w->bp->fname.empty() ? w->title : w->bp->fname.substr(dir.string().size() + 1));
  EXPECT_EQ(titles, c.titles);
  EXPECT_FALSE(std::filesystem::exists(dir / c.words[0])) << "written by its first save only";
  if (c.answer != IDYES) return;
  ASSERT_TRUE(CURWP);
  EXPECT_EQ(CURWP->title, CURBP->fname);
  hb->message_boxes.clear();
  hb->answer(IDOK);
  INSERTTEXT("hi", 2);
  hb->key("F2");
  RUN();
  EXPECT_EQ(BOXES(), c.after);
  if (c.saved.empty()) {
    EXPECT_FALSE(std::filesystem::exists(dir / c.words[0]));
    EXPECT_TRUE(CURBP->flags & BF_MODIFIED) << "the text is kept";
  } else {
    std::ifstream in(dir / c.saved);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hi\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Create, ::testing::ValuesIn(kCreate),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard input is split into lines as a file of the same bytes is: CR LF line ends are no
// characters of the lines, and are kept for the save.
TEST_F(Boot, StandardInputIsAnUntitledBuffer) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
    LINEEND lineend;
  };
  const Case cases[] = {
      {"LF", "a\nb\n", {"a", "b"}, LINEEND_LF},
      {"CR LF", "a\r\nb \xc3\xbc\r\n", {"a", "b \xc3\xbc"}, LINEEND_CRLF},
      {"no line end at the end", "a\nb", {"a", "b"}, LINEEND_LF},
      {"an empty line at the end", "a\n\n", {"a", ""}, LINEEND_LF},
      {"nothing", "", {""}, LINEEND_LF},
      {"a zero byte", std::string("a\0b\n", 4), {std::string("a\0b", 3)}, LINEEND_LF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FBOOTSTDIN = true;
    SZBOOTSTDIN = c.bytes;
    RESTART();
    ASSERT_TRUE(CURWP);
    std::vector<std::string> text;
    for (const LINE* lp = CURBP->firstp; lp; lp = lp->nextp) text.emplace_back(lp->text, lp->used);
    EXPECT_EQ(text, c.lines);
    EXPECT_EQ(CURBP->nlines, c.lines.size());
    EXPECT_EQ(CURBP->lineend, c.lineend);
    EXPECT_TRUE(CURBP->fname.empty());
    EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
    EXPECT_EQ(CURWP->dotp, CURBP->firstp);
  }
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
