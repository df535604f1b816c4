// The settings file and the session across runs of the editor: what the first start finds,
// what an exit writes, and the files, cursors, blocks and options the next start brings back.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "kel/core/line_numbers.h"
#include "kel/files/file_write.h"
#include "kel/files/session.h"
#include "kel/screen/move.h"
#include "kel/screen/wincmds.h"
#include "kel/search/history.h"
#include "kel/search/search.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

std::string CONTENT(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SessionTest : public EditorTest {
 protected:
  void TearDown() override {
    SAVESYS = SYSTEMCALLS;
    EditorTest::TearDown();
  }
  std::string INI() const { return (dir / "home" / "kel.ini").string(); }
  // Ends the editor through its frame, as Alt+F4 does, every question answered No.
  void END() {
    for (int i = 0; i < 8; ++i) hb->answer(IDNO);
    SendMessage(HWNDFRAME, WM_CLOSE, 0, 0);
    ASSERT_FALSE(IsWindow(HWNDFRAME));
  }
  static Window* VIEW(const std::string& path) {
    for (Window* w = Window::wheadp; w; w = w->wnextp)
      if (w->bp && w->bp->fname == path) return w;
    return nullptr;
  }
  static void PLACE(Window* w, unsigned long line, uint32_t offset) {
    SETCURRENTWINDOW(w);
    GOTOLINE(line);
    w->doto = offset;
  }
};

// Without a usable settings file every setting has its default; whatever the file held.
struct SettingsFile {
  const char* name;
  std::string bytes;
  bool write;
};

void PrintTo(const SettingsFile& f, std::ostream* os) { *os << f.name; }

class UnusableSettings : public SessionTest, public ::testing::WithParamInterface<SettingsFile> {};

TEST_P(UnusableSettings, GiveTheDefaults) {
  std::filesystem::remove(INI());
  if (GetParam().write) WRITE("home/kel.ini", GetParam().bytes);
  RESTART();
  EXPECT_EQ(CONFIG.tabsize, 8);
  EXPECT_EQ(CONFIG.rmargin, 65);
  EXPECT_EQ(CONFIG.undolevels, 100);
  EXPECT_EQ(CONFIG.caretshape, 2);
  EXPECT_EQ(CONFIG.keyfile, SZPREFIX + "DEFAULT.KEY");
  EXPECT_EQ(CONFIG.prheader, "%f %d");
  EXPECT_EQ(CONFIG.prfooter, "Page %p");
  EXPECT_EQ(CONFIG.prtop + CONFIG.prbottom, 1440);
  EXPECT_EQ(TITLES(), std::vector<std::string>{"Untitled-1"});
  EXPECT_TRUE(BOXES().empty());
}

std::string FOREIGN_HEADER() {
  std::string foreign(10240, '\0');
  foreign[0] = 7;
  return foreign;
}

INSTANTIATE_TEST_SUITE_P(Session, UnusableSettings,
                         ::testing::Values(SettingsFile{"missing", "", false}, SettingsFile{"empty", "", true},
                                           SettingsFile{"text", "[settings]\ntabsize=3\n", true},
                                           SettingsFile{"foreign_header", FOREIGN_HEADER(), true},
                                           SettingsFile{"noise", std::string(12000, '\xFF'), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionTest, SettingsAndHistoriesComeBackAtTheNextStart) {
  START();
  CONFIG.tabsize = 3;
  CONFIG.asnchanges = 25;
  CONFIG.prfooter = "p. %p";
  OPENARGS->SAVEARG("/src/a.c");
  REPLACEARGS->SAVEARG("with");
  END();
  EXPECT_EQ(std::filesystem::file_size(INI()), 10240u) << "no session without restoresession";
  RESTART();
  EXPECT_EQ(CONFIG.tabsize, 3);
  EXPECT_EQ(CONFIG.asnchanges, 25);
  EXPECT_EQ(CONFIG.prfooter, "p. %p");
  EXPECT_STREQ(OPENARGS->GETARG(0), "/src/a.c");
  EXPECT_STREQ(REPLACEARGS->GETARG(0), "with");
  EXPECT_STREQ(RUNARGS->GETARG(0), "");
}

// Find starts with the options and the text it had at the end of the last run.
TEST_F(SessionTest, TheSearchOptionsComeBack) {
  START();
  SEARCH.exact = SEARCH.magic = SEARCH.backward = 1;
  SEARCHARGS->SAVEARG("needle");
  END();
  SEARCH = SearchInfo{};
  RESTART();
  EXPECT_EQ(SEARCH.exact, 1);
  EXPECT_EQ(SEARCH.magic, 1);
  EXPECT_EQ(SEARCH.backward, 1);
  EXPECT_STREQ(SEARCH.pattern, "needle");
  EXPECT_EQ(PATTERN_GIVEN(), 1) << "Find Again has something to find";
  SEARCH = SearchInfo{};
}

// The files, their cursors, blocks and options, the current view and the zoom state.
TEST_F(SessionTest, TheSessionComesBack) {
  std::string a = WRITE("a.c", "zero\none\ntwo\nthree\nfour\n");
  std::string b = WRITE("b.c", "b0\nb1\nb2\nb3\n");
  START({a, b});
  CONFIG.restoresession = 1;
  Window* wa = VIEW(a);
  Window* wb = VIEW(b);
  ASSERT_TRUE(wa && wb);
  PLACE(wb, 1, 1);
  wb->DROPANCHOR();
  PLACE(wb, 3, 2);
  wb->bp->tabsize = 4;
  wb->bp->mode |= MODE_READONLY | MODE_AUTOINDENT;
  PLACE(wa, 2, 3);
  wa->bp->mode |= MODE_WRAP | MODE_EXPANDTABS;
  wa->bp->rmargin = 40;
  SendMessage(HWNDCLIENT, WM_MDIACTIVATE, wa->hwnd, 0);
  ZOOM_WINDOW();
  NEW_FILE();  // an untitled buffer is never recorded
  SETCURRENTWINDOW(wa);
  END();
  EXPECT_EQ(std::filesystem::file_size(INI()), 10240u + 2 * 116u);

  RESTART();
  EXPECT_EQ(TITLES(), (std::vector<std::string>{a, b}));
  wa = VIEW(a);
  wb = VIEW(b);
  ASSERT_TRUE(wa && wb);
  EXPECT_EQ(CURWP, wa);
  EXPECT_TRUE(IsZoomed(wa->hwnd));
  EXPECT_EQ(LINENUMBER(wa->bp, wa->dotp), 2u);
  EXPECT_EQ(wa->doto, 3u);
  EXPECT_EQ(wa->marked, 0);
  EXPECT_EQ(wa->bp->mode & (MODE_WRAP | MODE_EXPANDTABS), MODE_WRAP | MODE_EXPANDTABS);
  EXPECT_EQ(wa->bp->rmargin, 40);
  EXPECT_EQ(wa->bp->tabsize, 8);
  EXPECT_EQ(LINENUMBER(wb->bp, wb->dotp), 3u);
  EXPECT_EQ(wb->doto, 2u);
  ASSERT_EQ(wb->marked, 1);
  EXPECT_EQ(LINENUMBER(wb->bp, wb->markp), 1u);
  EXPECT_EQ(wb->marko, 1u);
  EXPECT_EQ(wb->bp->tabsize, 4);
  EXPECT_EQ(wb->bp->mode & (MODE_READONLY | MODE_AUTOINDENT), MODE_READONLY | MODE_AUTOINDENT);
  EXPECT_TRUE(BOXES().empty());
}

// Since the last run a file got shorter and another went: the cursor and block stay within
// the text, the missing file is left out without a word, and a file named on the command line
// wins over the session.
TEST_F(SessionTest, FilesThatChangedSinceTheLastRun) {
  std::string a = WRITE("a.c", "0\n1\n2\n3\n4\n5\n6\n7\n");
  std::string b = WRITE("b.c", "b\n");
  std::string c = WRITE("c.c", "abcdef\n");
  START({a, b, c});
  CONFIG.restoresession = 1;
  Window* wa = VIEW(a);
  PLACE(wa, 6, 1);
  wa->DROPANCHOR();
  PLACE(wa, 7, 1);
  Window* wc = VIEW(c);
  PLACE(wc, 0, 5);
  wc->DROPANCHOR();
  PLACE(wc, 0, 1);
  END();
  WRITE("a.c", "0\n1\n2\n");
  WRITE("c.c", "abc\n");  // the anchor's offset lies beyond the line now
  std::filesystem::remove(b);
  RESTART();
  EXPECT_EQ(TITLES(), (std::vector<std::string>{a, c}));
  EXPECT_TRUE(BOXES().empty());
  wa = VIEW(a);
  EXPECT_EQ(LINENUMBER(wa->bp, wa->dotp), 2u);
  EXPECT_LE(wa->doto, wa->dotp->used);
  EXPECT_EQ(wa->marked, 0) << "the anchor's line is gone";
  wc = VIEW(c);
  EXPECT_EQ(wc->doto, 1u);
  EXPECT_EQ(wc->marked, 1);
  EXPECT_EQ(wc->marko, 3u);
  END();

  RESTART({c});
  EXPECT_EQ(TITLES(), std::vector<std::string>{c}) << "a command line opens no session";
}

// Two views of one file give two records; the second is left out at the next start, as its
// file is open already.
TEST_F(SessionTest, TwoViewsOfOneFile) {
  std::string a = WRITE("a.c", "a\nb\n");
  START({a});
  CONFIG.restoresession = 1;
  NEW_WINDOW();
  END();
  EXPECT_EQ(std::filesystem::file_size(INI()), 10240u + 2 * 116u);
  RESTART();
  EXPECT_EQ(TITLES(), std::vector<std::string>{a});
}

// A read-only mark in the record makes the view read-only; a record without it never makes a
// read-only file writable.
TEST_F(SessionTest, TheRecordNeverMakesAReadOnlyFileWritable) {
  std::string a = WRITE("a.c", "a\n");
  START({a});
  CONFIG.restoresession = 1;
  ASSERT_EQ(VIEW(a)->bp->mode & MODE_READONLY, 0);
  END();
  ::chmod(a.c_str(), 0444);
  // Permissions do not bind the superuser: the next run goes as nobody.
  bool root = geteuid() == 0;
  if (root) {
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    ASSERT_EQ(::seteuid(65534), 0);
  }
  RESTART();
  Window* w = VIEW(a);
  uint8_t mode = w ? w->bp->mode : 0;
  FORGET();
  if (root) {
    ASSERT_EQ(::seteuid(0), 0);
  }
  ASSERT_TRUE(w);
  EXPECT_EQ(mode & MODE_READONLY, MODE_READONLY);
}

// The file is replaced whole: a write that fails leaves the old one as it was.
TEST_F(SessionTest, AFailedWriteKeepsTheOldFile) {
  START();
  CONFIG.tabsize = 5;
  SAVE_SESSION();
  std::string before = CONTENT(INI());
  ASSERT_EQ(before.size(), 10240u);
  CONFIG.tabsize = 6;
  SAVESYS.write = [](int, const void*, size_t n) -> ssize_t {
    errno = ENOSPC;
    return n > 1 ? static_cast<ssize_t>(n / 2) : -1;
  };
  SAVE_SESSION();
  SAVESYS = SYSTEMCALLS;
  EXPECT_EQ(CONTENT(INI()), before);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir / "home")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"kel.ini"}) << "no temporary file is left";
}

// The terminal goes away: the settings and the session are written all the same.
TEST_F(SessionTest, TheEndOfTheTerminalSessionWritesTheSession) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a, b});
  CONFIG.restoresession = 1;
  hb->hangup();
  MESSAGELOOP();
  EXPECT_FALSE(IsWindow(HWNDFRAME));
  EXPECT_EQ(std::filesystem::file_size(INI()), 10240u + 2 * 116u);
}

}  // namespace
}  // namespace startup_test
