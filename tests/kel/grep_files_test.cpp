// Find Files Containing over a fixture tree: which files each set of file patterns, text and
// options lists, in order; the dialogs in the whole editor, a chosen file opened at its first
// match; the 128-file limit; unreadable files and patterns that do not compile.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "kel/core/line_numbers.h"
#include "kel/search/search.h"
#include "kel/tools/grep.h"
#include "search_fixture.h"

namespace startup_test {
namespace {

class GrepTest : public SearchEditorTest {
 protected:
  void SetUp() override {
    SearchEditorTest::SetUp();
    RESET();
    WRITE("a.c", "int needle;\n");
    WRITE("b.c", "no match here\n");
    WRITE("main.c", "x\nNEEDLE\n");
    WRITE("Mixed.H", "/* needle */\n");
    WRITE("c.h", "needle\r\n");
    WRITE("sub/d.c", "first\n  needles\n");
    WRITE("sub/deep/e.h", "needle\n");
    WRITE("sub/deep/f.c", "nothing\n");
    std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
  }
  void TearDown() override {
    RESET();
    SearchEditorTest::TearDown();
  }
  static void RESET() {
    GREP_ARG.clear();
    GREP_FILESPEC.clear();
    GREPLIST.clear();
    NGREPFILES = NOPENED = 0;
    CONFIG.grepexact = CONFIG.grepmagic = 0;
  }
  // The files the search lists, relative to the fixture.
  std::vector<std::string> FOUND(const std::string& specs, const std::string& text, int exact, int magic) {
    GREP_ARG = text;
    CONFIG.grepexact = static_cast<uint16_t>(exact);
    CONFIG.grepmagic = static_cast<uint16_t>(magic);
    std::vector<std::string> out;
    if (!PREPARE_GREP()) return {"(does not compile)"};
    for (const std::string& p : GREP_FILES(specs))
      if (SEARCHFILE(p) > 0) out.push_back(std::filesystem::relative(p, dir).string());
    return out;
  }
};

TEST_F(GrepTest, PatternsTextAndOptionsGiveTheList) {
  using V = std::vector<std::string>;
  struct Case {
    const char* specs;
    const char* text;
    int exact, magic;
    V want;
  } const cases[] = {
      {"*.c *.h", "needle", 0, 0, V{"a.c", "main.c", "c.h"}},
      {"*.c *.H", "needle", 0, 0, V{"a.c", "main.c", "Mixed.H"}},
      {"*.c m*.c", "needle", 0, 0, V{"a.c", "main.c"}},
      {"*.c", "NEEDLE", 1, 0, V{"main.c"}},
      {"*.c", "needle", 1, 0, V{"a.c"}},
      {"sub/*.c", "needle", 0, 0, V{"sub/d.c"}},
      {"nodir/*.c *.c", "needle", 0, 0, V{"a.c", "main.c"}},
      {"**/*.h", "needle", 0, 0, V{"c.h", "sub/deep/e.h"}},
      {"sub/**/*.*", "needle", 0, 0, V{"sub/d.c", "sub/deep/e.h"}},
      {"**/*.c sub/*.c", "needle", 0, 0, V{"a.c", "main.c", "sub/d.c"}},
      {"*.*", "ne@dle$", 0, 1, V{"c.h", "main.c"}},
      {"*.c *.h", "<needle>", 1, 1, V{"c.h"}},
      {"*.c", "needle", 0, 0, V{"a.c", "main.c"}},
      {"*.c", "a[", 0, 1, V{"(does not compile)"}},
      {"*.c", "absent", 0, 0, V{}},
  };
  for (const auto& c : cases) EXPECT_EQ(FOUND(c.specs, c.text, c.exact, c.magic), c.want) << c.specs << " / " << c.text;
  EXPECT_EQ(std::filesystem::current_path(), dir);
}

TEST_F(GrepTest, ChosenFilesOpenAtTheFirstMatchUntilAllAreOpened) {
  START();
  PostMessage(HWNDFRAME, WM_COMMAND, 152, 0);
  hb->type("needle");
  hb->key("Tab");
  hb->type("sub/*.c *.c");
  hb->key("Enter");  // the search
  hb->wait(1);       // what is typed while the files are searched goes to the status window
  hb->key("Enter");  // the list: the first file
  RUN();
  EXPECT_EQ(NGREPFILES, 3);
  ASSERT_TRUE(CURBP);
  EXPECT_EQ(CURBP->fname, PATH("sub/d.c"));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 1u);
  EXPECT_EQ(CURWP->doto, 8u);  // behind the text found, which is marked
  EXPECT_EQ(NOPENED, 1);
  EXPECT_STREQ(SEARCH.pattern, "needle");
  // The next one offered is the second file found; the list goes down to none.
  PostMessage(HWNDFRAME, WM_COMMAND, 153, 0);
  hb->key("Enter");
  RUN();
  EXPECT_EQ(CURBP->fname, PATH("a.c"));
  PostMessage(HWNDFRAME, WM_COMMAND, 153, 0);
  hb->key("Enter");
  RUN();
  EXPECT_EQ(CURBP->fname, PATH("main.c"));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 1u);
  hb->answer(IDOK);
  LIST_FILES();
  EXPECT_EQ(BOXES(), std::vector<std::string>{"All files containing the specified pattern have already been opened."});
  EXPECT_EQ(std::filesystem::current_path(), dir);
}

// Double-clicks in the dialogs' lists: a folder in Find Files Containing goes into it, a file
// in the list of files found opens it.
TEST_F(GrepTest, ADoubleClickGoesIntoAFolderOrOpensAFile) {
  START();
  // Double-clicks the entry of list id whose text is item.
  auto double_click = [this](int id, const std::string& item) {
    HWND list = GetDlgItem(GetActiveWindow(), id);
    LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[4096] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      if (item != text) continue;
      RECT r{};
      GetWindowRect(list, &r);
      hb->click(r.left + 2, r.top + 1 + static_cast<int>(i));
      hb->click(r.left + 2, r.top + 1 + static_cast<int>(i));
      return;
    }
    ADD_FAILURE() << item << " is not listed";
  };
  // Each step queues the next one's mark behind its own input.
  std::vector<std::function<void()>> marks = {
      [&] {
        double_click(IDC_GREPDIRS, "[sub]");
        hb->screen_mark();
      },
      [&] {
        char folder[4096] = {};
        GetDlgItemText(GetActiveWindow(), IDC_GREPDIR, folder, sizeof folder);
        EXPECT_EQ(std::string(folder), PATH("sub"));
        hb->key("Alt+P");
        hb->type("needle");
        hb->key("Alt+F");
        hb->type("*.c " + PATH("*.c"));
        hb->key("Enter");
        hb->wait(1);
        hb->screen_mark();
      },
      [&] { double_click(IDC_LISTFILES, PATH("a.c")); },
  };
  size_t reached = 0;
  hb->on_screen = [&] {
    if (reached < marks.size()) marks[reached++]();
  };
  PostMessage(HWNDFRAME, WM_COMMAND, 152, 0);
  hb->screen_mark();
  RUN();
  EXPECT_EQ(reached, marks.size());
  ASSERT_TRUE(CURBP);
  EXPECT_EQ(CURBP->fname, PATH("a.c"));
}

TEST_F(GrepTest, MoreThan128FilesEndTheSearchWithAMessage) {
  for (int i = 0; i < 130; ++i) WRITE("many/" + std::to_string(1000 + i) + ".txt", "needle\n");
  START();
  GREP_FILESPEC = "many/*.txt";
  hb->answer(IDOK);
  PostMessage(HWNDFRAME, WM_COMMAND, 152, 0);
  hb->type("needle");
  hb->key("Enter");
  hb->wait(1);
  hb->key("Esc");  // the list
  RUN();
  EXPECT_EQ(NGREPFILES, 128);
  ASSERT_EQ(BOXES().size(), 1u);
  EXPECT_EQ(BOXES()[0], "More than 128 matching files were found; file list will be incomplete.");
  EXPECT_EQ(GREPLIST.back().path, PATH("many/1127.txt"));
}

TEST_F(GrepTest, UnreadableFilesAreSkippedAndCountedABadPatternSearchesNothing) {
  START();
  if (::geteuid() == 0) {
    // Root reads every file; a file that vanishes is as unreadable.
    GREP_ARG = "needle";
    PREPARE_GREP();
    EXPECT_EQ(SEARCHFILE(PATH("gone.c")), -1);
  } else {
    std::string p = WRITE("locked.c", "needle\n");
    ::chmod(p.c_str(), 0);
    GREP_FILESPEC = "*.c";
    PostMessage(HWNDFRAME, WM_COMMAND, 152, 0);
    hb->type("needle");
    hb->key("Enter");
    hb->wait(1);
    hb->key("Esc");
    RUN();
    EXPECT_EQ(NGREPFILES, 2);
    EXPECT_EQ(NGREPUNREAD, 1);
    EXPECT_NE(SZSTATUS.find("1 files could not be read"), std::string::npos) << SZSTATUS;
  }
  // A pattern that does not compile lists nothing and says why.
  GREP_FILESPEC = "*.c";
  PostMessage(HWNDFRAME, WM_COMMAND, 152, 0);
  hb->type("a[");
  hb->key("Alt+R");
  hb->key("Enter");
  RUN();
  EXPECT_EQ(NGREPFILES, 0);
  EXPECT_TRUE(hb->message_boxes.empty());
  EXPECT_EQ(SZSTATUS.find("Pattern not found"), std::string::npos) << SZSTATUS;
  EXPECT_FALSE(SZSTATUS.empty());
}

TEST(GrepPaths, ShortenedToTheirEnd) {
  struct Case {
    const char* path;
    int width;
    const char* want;
  } const cases[] = {
      {"/home/me/src/main.c", 40, "/home/me/src/main.c"},
      {"/home/me/src/kel/main.c", 20, "/ho.../kel/main.c"},
      {"/home/me/src/kel/main.c", 5, ""},
      {"/home/me/averyveryverylongname.c", 20, "/home/me/averyveryverylongname.c"},
  };
  for (const auto& c : cases) EXPECT_EQ(SHORTENPATHNAME(c.path, c.width), c.want) << c.path << " " << c.width;
}

}  // namespace
}  // namespace startup_test
