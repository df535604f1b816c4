// Tags: the name's line in tag files of both formats, sorted or not; the file and definition a
// line names; the definition found in the editor from a tag file made by ctags (or a kept one
// where ctags is missing), by the Goto Tag dialog and by ctag.
#include <cstdlib>
#include <cstring>

#include "kel/core/line_numbers.h"
#include "kel/search/search.h"
#include "kel/tools/ctags.h"
#include "search_fixture.h"

namespace startup_test {
namespace {

// Checks the tag lookup first in its parts, then as a whole. FIND_TAG_LINE picks a name's line out
// of the tags text and hands back the rest of it, PARSE_TAG_REST splits such a rest into a
// TAGENTRY, and TAG_LINE_MATCHES holds a source line against an entry; these tests work on strings
// alone. TagJump builds a small project on disk and makes the editor jump to its definitions, by
// dialog command 157 and by a key bound to ctag. It runs once for each kind of tags file, and
// clears TAG_FILE and TAG_ARG around each test because they are globals.
struct LookupCase {
  const char* what;
  std::string tags;
  const char* name;
  // Nonzero keeps case; 0 lets "main" find "Main".
  int exact;
  int found;
  // What follows the name and one separator, without the line end; empty when the name is not
  // found.
  const char* rest;
};

std::string SORTED_TAGS(int kind) {
  std::string t = "!_TAG_FILE_FORMAT\t2\t/extended/\n!_TAG_FILE_SORTED\t" + std::to_string(kind) + "\t/x/\n";
  for (int i = 0; i < 500; ++i) t += "n" + std::to_string(1000 + i) + "\tf.c\t" + std::to_string(i + 1) + ";\"\tv\n";
  return t;
}

TEST(TagLookup, TheFirstLineOfTheNameWins) {
  // The separators are mixed on purpose. After "set" only one of the two blanks is taken, so the
  // rest starts with a blank, and the CR of the last line must not reach the rest.
  const std::string own = "set  a.c  ?^void set(int x)$?\nsetup\tb.c\t^int setup(void)\nMain c.c int Main(void)\nmain d.c int main(void)\r\n";
  // Bisection needs the file's order to agree with the comparison. In a file sorted by bytes
  // "N1250" would fall before every "n" name, so a search that ignores case has to read through
  // the lines instead.
  const LookupCase cases[] = {
      {"a prefix of another name finds its own line", own, "set", 1, 1, " a.c  ?^void set(int x)$?"},
      {"the longer name", own, "setup", 1, 1, "b.c\t^int setup(void)"},
      {"case kept", own, "main", 1, 1, "d.c int main(void)"},
      {"case ignored: the first line wins", own, "main", 0, 1, "c.c int Main(void)"},
      {"a name typed is no pattern", own, "s.t", 0, 0, ""},
      {"missing", own, "nosuch", 1, 0, ""},
      {"header lines are no names", "!_TAG_FILE_SORTED\t1\t/x/\n", "!_TAG_FILE_SORTED", 1, 0, ""},
      {"sorted by bytes: bisection", SORTED_TAGS(1), "n1377", 1, 1, "f.c\t378;\"\tv"},
      {"sorted by bytes, first and last", SORTED_TAGS(1), "n1499", 1, 1, "f.c\t500;\"\tv"},
      {"sorted by bytes, before the first", SORTED_TAGS(1), "a", 1, 0, ""},
      {"sorted with case folded", SORTED_TAGS(2), "N1000", 0, 1, "f.c\t1;\"\tv"},
      {"sorted with case folded, exact", SORTED_TAGS(2), "N1000", 1, 0, ""},
      {"sorted, ignoring case: read through", SORTED_TAGS(1), "N1250", 0, 1, "f.c\t251;\"\tv"},
      {"no final line end", "x\tf.c\t/^int x;$/", "x", 1, 1, "f.c\t/^int x;$/"},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that a miss has to empty it.
    std::string rest = "junk";
    EXPECT_EQ(FIND_TAG_LINE(c.tags, c.name, c.exact, &rest), c.found) << c.what;
    EXPECT_EQ(rest, c.rest) << c.what;
  }
}

TEST(TagLookup, TheRestOfALineNamesTheFileAndTheDefinition) {
  struct Case {
    const char* rest;
    int ok;
    const char* file;
    const char* text;
    // Whether the text must start and end where the source line does. A pattern without its
    // closing $ stands for a line cut short, so its end is left open.
    bool start, end;
    // 0 when the entry gives text to look for; with a number, as in 42, the text is empty.
    unsigned long line;
  } const cases[] = {
      {"src/a.c\t/^int main(int argc, char *argv[])$/;\"\tf\ttyperef:typename:int", 1, "src/a.c",
       "int main(int argc, char *argv[])", true, true, 0},
      {"a.c\t/^a \\/ b \\\\ c$/", 1, "a.c", "a / b \\ c", true, true, 0},
      {"a.c\t/^long line cut$/", 1, "a.c", "long line cut", true, true, 0},
      {"a.c\t/^static char buf[256];/", 1, "a.c", "static char buf[256];", true, false, 0},
      {"a.c\t?^back \\? here$?", 1, "a.c", "back ? here", true, true, 0},
      {"a.c\t/cost \\$/", 1, "a.c", "cost \\$", false, false, 0},
      {"dir/Bücher é.c\t42;\"\tm", 1, "dir/Bücher é.c", "", true, true, 42},
      {"a.c\t/unterminated", 1, "a.c", "/unterminated", true, true, 0},
      {" a.c  ?^void set(int x)$?", 1, "a.c", "void set(int x)", true, true, 0},
      {"a.c\t^int setup(void)   ", 1, "a.c", "int setup(void)", true, true, 0},
      {"b.c int main(void)", 1, "b.c", "int main(void)", true, true, 0},
      {"Bücher.c int x;", 1, "Bücher.c", "int x;", true, true, 0},
      {"   ", 0, "", "", true, true, 0},
  };
  for (const auto& c : cases) {
    TAGENTRY e;
    ASSERT_EQ(PARSE_TAG_REST(c.rest, &e), c.ok) << c.rest;
    // For a refused rest only the result counts, not what is left in the entry.
    if (!c.ok) continue;
    EXPECT_EQ(e.file, c.file) << c.rest;
    EXPECT_EQ(e.text, c.text) << c.rest;
    EXPECT_EQ(e.anchored_start, c.start) << c.rest;
    EXPECT_EQ(e.anchored_end, c.end) << c.rest;
    EXPECT_EQ(e.lineno, c.line) << c.rest;
  }
}

TEST(TagLookup, TheDefinitionIsMatchedLiterally) {
  // Read as a regular expression, this text would match "int f(char p2)", with " *" as any number
  // of blanks and "[2]" as the character 2. The table expects 0 for that line.
  TAGENTRY whole{"a.c", "int f(char *p[2])", true, true, 0};
  // Open at the end, so "256];" may follow; blanks before the text are still refused.
  TAGENTRY head{"a.c", "static char buf[", true, false, 0};
  struct Case {
    const TAGENTRY* e;
    const char* line;
    int ok;
  } const cases[] = {
      {&whole, "int f(char *p[2])", 1},   {&whole, "int f(char *p[2])  \t", 1},
      {&whole, "int f(char *p[2]) {", 0}, {&whole, " int f(char *p[2])", 0},
      {&whole, "int f(char p2)", 0},       {&head, "static char buf[256];", 1},
      {&head, "  static char buf[", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TAG_LINE_MATCHES(*c.e, c.line, std::strlen(c.line)), c.ok) << c.line;
}

// A project: sources, one in a subdirectory, and its tags file at the top, made by ctags where
// it is installed; the editor runs in a subdirectory of the project.
class TagJump : public SearchEditorTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SearchEditorTest::SetUp();
    TAG_FILE.clear();
    TAG_ARG.clear();
    WRITE("proj/main.c", "#include <stdio.h>\n\nstatic char buf[256];\n\nint main(int argc, char *argv[])\n{\n  return helper();\n}\n");
    // The blanks after the definition are missing from the hand-written tag, so the jump works
    // only if trailing blanks are ignored.
    WRITE("proj/lib/helper.c", "int helper(void)   \n{\n  return 0;\n}\n");
    WRITE("proj/work/notes.txt", "helper\n");
    if (GetParam() == 0) {
      if (std::system("command -v ctags >/dev/null 2>&1") != 0) GTEST_SKIP() << "ctags is not installed";
      // Run from inside the project so that the file names in the tags are relative to the tags
      // file, as in the hand-written one.
      std::string cmd = "cd '" + PATH("proj") + "' && ctags -R --languages=C main.c lib";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
    } else {
      // The editor's own format, written by hand; relative to the tag file's directory.
      WRITE("proj/tags",
            "main main.c ?^int main(int argc, char *argv[])$?\n"
            "buf\tmain.c\tstatic char buf[256];\n"
            "helper lib/helper.c ^int helper(void)\n");
    }
    // There is no tags file in this folder, so it has to be found further up, and the names in it
    // must be taken from its own folder, not from the current one.
    std::filesystem::current_path(dir / "proj" / "work");
  }
  void TearDown() override {
    TAG_FILE.clear();
    TAG_ARG.clear();
    SearchEditorTest::TearDown();
  }
  // The typed name and Enter wait in the script until RUN, when the posted command has opened the
  // dialog to take them.
  void GOTO(const std::string& name) {
    PostMessage(HWNDFRAME, WM_COMMAND, 157, 0);
    hb->type(name);
    hb->key("Enter");
    RUN();
  }
};

TEST_P(TagJump, NamesAreFoundThroughTheTagsFileAbove) {
  START({PATH("proj/work/notes.txt")});
  // Values unlike those a tag search would use, so that any change it leaves in SEARCH shows in
  // the comparison below.
  SEARCH.exact = 1;
  std::strcpy(SEARCH.pattern, "users");
  const SearchInfo before = SEARCH;
  // Lines count from 0, so main on the fifth line is 4. The second main goes back to a file that
  // is already open.
  struct Case {
    const char* name;
    const char* file;
    uint32_t line;
  } const cases[] = {
      {"main", "proj/main.c", 4},
      {"buf", "proj/main.c", 2},
      {"helper", "proj/lib/helper.c", 0},
      {"main", "proj/main.c", 4},
  };
  for (const auto& c : cases) {
    GOTO(c.name);
    EXPECT_TRUE(hb->message_boxes.empty()) << c.name << ": " << (hb->message_boxes.empty() ? "" : hb->message_boxes[0].text);
    ASSERT_TRUE(CURBP) << c.name;
    EXPECT_EQ(CURBP->fname, PATH(c.file)) << c.name;
    EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), c.line) << c.name;
    EXPECT_EQ(CURWP->doto, 0u) << c.name;
  }
  // The bare name is kept, not the path at which the file was found.
  EXPECT_EQ(TAG_FILE, "tags");
  EXPECT_EQ(std::memcmp(&SEARCH, &before, sizeof SEARCH), 0) << "the user's Find is kept";
  // Each file was opened once.
  EXPECT_EQ(TITLES().size(), 3u);
}

TEST_P(TagJump, AMissingNameOrTagFileIsReported) {
  START({PATH("proj/work/notes.txt")});
  hb->answer(IDOK);
  GOTO("nosuch");
  ASSERT_EQ(BOXES(), std::vector<std::string>{"Tag not found: nosuch"});
  EXPECT_EQ(CURBP->fname, PATH("proj/work/notes.txt"));
  // Case is ignored unless the box is unticked; the defining line is still matched exactly.
  GOTO("HELPER");
  EXPECT_EQ(CURBP->fname, PATH("proj/lib/helper.c"));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 0u);
  hb->message_boxes.clear();
  hb->answer(IDOK);
  // No name is typed this time: the dialog still holds HELPER from the last jump, as the message
  // shows.
  PostMessage(HWNDFRAME, WM_COMMAND, 157, 0);
  hb->key("Alt+I");
  hb->key("Enter");
  RUN();
  EXPECT_EQ(CONFIG.tagexact, 1);
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Tag not found: HELPER"});
  // No tags file anywhere above.
  hb->message_boxes.clear();
  hb->answer(IDOK);
  // Tab moves on to the tag file's field; a file that cannot be found is reported in the same
  // words as a missing name.
  PostMessage(HWNDFRAME, WM_COMMAND, 157, 0);
  hb->key("Tab");
  hb->type("none/tags");
  hb->key("Enter");
  RUN();
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Tag not found: HELPER"});
}

TEST_P(TagJump, CtagTakesTheIdentifierAtTheCursor) {
  START({PATH("proj/work/notes.txt")});
  BIND_KEY("Alt+1", "ctag");
  // In the middle of "helper", so the identifier has to be taken from both sides of the cursor.
  CURWP->doto = 3;
  hb->key("Alt+1");
  RUN();
  EXPECT_EQ(CURBP->fname, PATH("proj/lib/helper.c"));
  // On a blank nothing happens.
  CURWP->dotp = CURBP->firstp->nextp;
  // The second line of helper.c is "{", so there is no identifier under the cursor.
  CURWP->doto = 0;
  hb->key("Alt+1");
  RUN();
  EXPECT_EQ(CURBP->fname, PATH("proj/lib/helper.c"));
  EXPECT_TRUE(hb->message_boxes.empty());
  // Puts the default keys back, so that Alt+1 does not stay bound to ctag.
  DEFAULT_BINDINGS();
}

// The numbers are those SetUp tests: 0 is skipped where ctags is not installed, while 1 needs no
// outside program.
INSTANTIATE_TEST_SUITE_P(Formats, TagJump, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "MadeByCtags" : "OwnFormat"; });

}  // namespace
}  // namespace startup_test
