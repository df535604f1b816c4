// The command line at start-up: names, wildcards, missing files, names given twice, the
// default extension, and the untitled buffer made when nothing opens.
#include <sys/stat.h>

#include "startup_fixture.h"

namespace startup_test {
namespace {

// "@" in a name or message stands for the test's folder.
std::string AT(const std::string& s, const std::string& dir) {
  std::string out;
  for (char c : s) out += c == '@' ? dir : std::string(1, c);
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> files;  // written with their own name as text
  std::vector<std::string> words;
  const char* defext;
  std::vector<std::string> views;  // titles in view-list order
  const char* current;             // title of the current view
  std::vector<std::string> boxes;
  int virgin;
};

const Case kCases[] = {
    {"Nothing", {}, {}, "", {"Untitled-1"}, "Untitled-1", {}, 1},
    {"SeveralNames", {"a.c", "b.c"}, {"a.c", "b.c"}, "", {"@/a.c", "@/b.c"}, "@/a.c", {}, 0},
    {"WildcardInADirectory", {"src/a.c", "src/b.c", "src/c.h", "a.c"}, {"src/*.c"}, "",
     {"@/src/a.c", "@/src/b.c"}, "@/src/a.c", {}, 0},
    {"WildcardMatchingNothing", {}, {"*.c"}, "", {"Untitled-1"}, "Untitled-1", {}, 0},
    {"MissingFile", {"b.c"}, {"missing.c", "b.c"}, "", {"@/b.c"}, "@/b.c",
     {"@/missing.c does not exist. Create it?"}, 0},
    {"OnlyAMissingFile", {}, {"missing.c"}, "", {"Untitled-1"}, "Untitled-1",
     {"@/missing.c does not exist. Create it?"}, 0},
    {"ADirectory", {"sub/x"}, {"sub"}, "", {"Untitled-1"}, "Untitled-1", {"Unable to open @/sub"}, 0},
    {"SameFileTwice", {"a.c"}, {"a.c", "./a.c", "sub/../a.c", "@/a.c"}, "", {"@/a.c"}, "@/a.c", {}, 0},
    {"WildcardAndNameOfOneFile", {"a.c", "b.c"}, {"b.c", "*.c"}, "", {"@/b.c", "@/a.c"}, "@/b.c", {}, 0},
    {"NamesKeepTheirCase", {"A.C", "a.c"}, {"A.C", "a.c"}, "", {"@/A.C", "@/a.c"}, "@/A.C", {}, 0},
    {"NameWithBlanks", {"my notes.txt"}, {"my notes.txt"}, "", {"@/my notes.txt"}, "@/my notes.txt", {}, 0},
    {"DefaultExtension", {"foo.c", "foo", "bar.txt"}, {"foo", "foo.", "bar.txt"}, "c",
     {"@/foo.c", "@/foo", "@/bar.txt"}, "@/foo.c", {}, 0},
};

class CommandLine : public EditorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CommandLine, OpensWhatItNames) {
  const Case& c = GetParam();
  std::string d = dir.string();
  for (const std::string& f : c.files) WRITE(f, f + "\n");
  std::vector<std::string> words;
  for (const std::string& w : c.words) words.push_back(AT(w, d));
  // The default extension is a setting, read at start-up: with one, the words go to BOOT
  // after start-up (the first of them then takes Untitled-1's window).
  if (*c.defext) {
    START();
    CONFIG.defext = c.defext;
    BOOT(words);
  } else {
    START(words);
  }
  std::vector<std::string> want;
  for (const std::string& v : c.views) want.push_back(AT(v, d));
  EXPECT_EQ(TITLES(), want);
  ASSERT_NE(CURWP, nullptr);
  EXPECT_EQ(CURWP->title, AT(c.current, d));
  EXPECT_EQ(GetFocus(), CURWP->hwnd) << "the first file opened has the focus";
  std::vector<std::string> boxes;
  for (const std::string& b : c.boxes) boxes.push_back(AT(b, d));
  EXPECT_EQ(BOXES(), boxes);
  EXPECT_EQ(VIRGIN, c.virgin);
  EXPECT_EQ(std::filesystem::current_path(), dir) << "the working directory stays";
  // Each view shows its own file's text.
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    if (w->bp->fname.empty()) continue;
    EXPECT_EQ(std::string(w->bp->firstp->text, w->bp->firstp->used), w->bp->fname.substr(d.size() + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, CommandLine, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, LackOfMemoryStopsTheCommandLine) {
  WRITE("a.c", "a\n");
  START();
  hb->answer(IDOK);
  hb->answer(IDOK);  // left over when only one box comes
  NXALLOCLEFT = 0;
  BOOT({PATH("a.c"), PATH("missing.c"), PATH("a.c")});
  NXALLOCLEFT = -1;
  // One report, and nothing after it: the missing file is not even looked for.
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Insufficient memory."});
  EXPECT_EQ(TITLES(), std::vector<std::string>{"Untitled-1"});
  EXPECT_EQ(MEM_ERROR, 0);
}

TEST_F(EditorTest, AFileLockedByAnotherCopyIsReportedAsSuch) {
  std::string a = WRITE("a.c", "a\n");
  HFILE lock = _lopen(a.c_str(), ::WRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(lock, HFILE_ERROR);
  START({a});
  _lclose(lock);
  EXPECT_EQ(BOXES(), std::vector<std::string>{a + " is locked by another copy of the editor."});
  EXPECT_EQ(TITLES(), std::vector<std::string>{"Untitled-1"});
}

TEST_F(EditorTest, APipeIsNoFileToOpen) {
  ASSERT_EQ(::mkfifo(PATH("pipe").c_str(), 0600), 0);
  START({"pipe"});  // must not hang waiting for a writer
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Unable to open " + PATH("pipe")});
}

// The untouched Untitled-1 gives its window to the first file; once typed into, or once it has
// a second view, it keeps it.
struct Reuse {
  const char* name;
  void (*before)();
  std::vector<std::string> views;
};

const Reuse kReuse[] = {
    {"Untouched", [] {}, {"@/a.c"}},
    {"TypedInto", [] { DOCUMENTWNDPROC(CURWP->hwnd, WM_CHAR, 'x', 0); }, {"Untitled-1", "@/a.c"}},
    {"TwoViews", [] { NEW_WINDOW(); }, {"Untitled-1:1", "Untitled-1:2", "@/a.c"}},
};

class UntitledReuse : public EditorTest, public ::testing::WithParamInterface<Reuse> {};

TEST_P(UntitledReuse, OnlyWhileUntouchedAndShownOnce) {
  WRITE("a.c", "a\n");
  START();
  HWND untitled = CURWP->hwnd;
  GetParam().before();
  ASSERT_TRUE(ADDFILE(PATH("a.c").c_str(), 0, 0, 1));
  std::vector<std::string> want;
  for (const std::string& v : GetParam().views) want.push_back(AT(v, dir.string()));
  EXPECT_EQ(TITLES(), want);
  EXPECT_EQ(CURWP->hwnd == untitled, want.size() == 1) << "the window is reused only when replaced";
  EXPECT_EQ(WINDOWTEXT(CURWP->hwnd), PATH("a.c"));
  EXPECT_EQ(VIRGIN, want.size() == 1 ? 0 : 1) << "cleared by the file that replaces it";
}

INSTANTIATE_TEST_SUITE_P(Startup, UntitledReuse, ::testing::ValuesIn(kReuse),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace startup_test
