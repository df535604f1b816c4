// INSERT_FILE and reading a buffer's file again.
#include "file_read_fixture.h"

namespace model_test {
namespace {

using namespace std::string_literals;

struct Case {
  const char* name;
  std::string bytes;
  std::string after;  // of "a|b"
  unsigned long count;
};

// The count takes each line end as one character: the six bytes of the CR LF case give 4. Where a
// bare LF makes the file an LF file, the CR is text and counts, so five bytes give 5.
const Case kCases[] = {
    {"crlf", "x\r\ny\r\n", "ax\ny\n|b", 4},
    {"lf no final end", "x\nyz", "ax\nyz|b", 4},
    {"cr file", "x\ry\r", "ax\ny\n|b", 4},
    {"stray cr kept", "x\r\ny\n", "ax\r\ny\n|b", 5},
    {"nul kept", "x\0y"s, "ax\0y|b"s, 3},
    {"empty file", "", "a|b", 0},
    {"blank line", "\n", "a\n|b", 1},
};

class Insert : public FileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Insert, TextAtTheCursor) {
  const Case& c = GetParam();
  CONFIG.striptrailing = 1;  // never applies to an inserted file
  Model m("a|b");
  EXPECT_EQ(INSERT_FILE(WRITE(c.bytes).c_str()), c.count);
  EXPECT_EQ(m.TEXT(), c.after);
}

INSTANTIATE_TEST_SUITE_P(File, Insert, ::testing::ValuesIn(kCases), CASENAME<Case>);

TEST_F(FileTest, InsertingALockedFileReadsIt) {
  CONFIG.locking = 1;
  std::string path = WRITE("locked  \n");
  BUFFER* holder = NEWBUFFER();
  ASSERT_EQ(READFILE(holder, path.c_str()), 1);
  Model m("|");
  // The holder keeps the file locked, and a READFILE into another buffer would fail; inserting
  // must read it all the same. The 9 is six letters, two blanks and the line end.
  EXPECT_EQ(INSERT_FILE(path.c_str()), 9u);
  EXPECT_EQ(m.TEXT(), "locked  \n|");
}

TEST_F(FileTest, InsertingStopsAtTheFirstRefusal) {
  std::string path = WRITE("one\ntwelve\n");
  {
    Model m("a|b", true);
    EXPECT_EQ(INSERT_FILE(path.c_str()), 0u);
    // The file has two lines, so going on after the refused first one would beep twice.
    EXPECT_EQ(screen->beeps, 1) << "one refusal, one beep";
    EXPECT_EQ(m.TEXT(), "a|b");
  }
  {
    Model m("a|b");
    NMAXLINE = 5;  // "aone" fits, "twelveb" does not
    // The first line and its line end went in before the second was refused, which makes 4; they
    // are not taken back.
    EXPECT_EQ(INSERT_FILE(path.c_str()), 4u) << "the count is what was inserted";
    EXPECT_EQ(m.TEXT(), "aone\n|b");
  }
  EXPECT_EQ(INSERT_FILE((dir / "none").c_str()), 0u);
}

class Reread : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    path = WRITE("old one\nold two\n");
    b = BFIND();
    ASSERT_EQ(READFILE(b, path.c_str()), 1);
    // Rereading takes the path from fname, and an empty one makes it fail, so the name is set here
    // by hand.
    b->fname = path;
    for (Window*& w : views) {
      w = new Window;
      w->bp = b;
      ++b->nwindows;
      // Top line, cursor and anchor all start on the second line, with an offset and a mark, so
      // that a view the reread forgets to reset is noticed.
      w->linep = w->dotp = w->markp = b->firstp->nextp;
      w->doto = 3;
      w->marked = 1;
    }
    SETCURRENTWINDOW(views[0]);
    // Goes in at offset 3 of the current view's line, turning "old two" into "oldnew  two" and
    // marking the buffer modified.
    INSERTTEXT("new ", 4);
  }
  void TearDown() override {
    for (Window* w : views) delete w;
    FileTest::TearDown();
  }
  std::string path;
  BUFFER* b = nullptr;
  Window* views[2] = {};
};

TEST_F(Reread, PutsEveryViewAtTheStartOfTheFreshText) {
  WRITE("fresh\r\ntext\r\n");
  ASSERT_EQ(REREAD_BUFFER(b), 1);
  EXPECT_EQ(LINES(b), (std::vector<std::string>{"fresh", "text"}));
  EXPECT_EQ(b->lineend, LINEEND_CRLF);
  EXPECT_FALSE(b->flags & BF_MODIFIED);
  for (Window* w : views) {
    EXPECT_EQ(w->linep, b->firstp);
    EXPECT_EQ(w->dotp, b->firstp);
    EXPECT_EQ(w->markp, b->firstp);
    EXPECT_EQ(w->doto, 0u);
    EXPECT_EQ(w->marked, 0);
    EXPECT_EQ(w->flags & (WFREFRAME | WFHARD | WFSCROLL), WFREFRAME | WFHARD | WFSCROLL);
  }
}

TEST_F(Reread, AFailedReadKeepsTheText) {
  std::filesystem::remove(path);
  EXPECT_EQ(REREAD_BUFFER(b), 0);
  EXPECT_EQ(LINES(b), (std::vector<std::string>{"old one", "oldnew  two"}));
  EXPECT_TRUE(b->flags & BF_MODIFIED);
  // The view that is not current is checked too: a failed read must leave its cursor on a line
  // that still exists.
  EXPECT_EQ(views[1]->dotp, b->firstp->nextp);
}

TEST_F(Reread, ItsOwnLockIsTakenAgain) {
  CONFIG.locking = 1;
  // SetUp read the file before locking was switched on, so this reread is what first takes the
  // lock.
  ASSERT_EQ(REREAD_BUFFER(b), 1);
  ASSERT_GT(b->lockfh, 0);
  EXPECT_EQ(_lopen(path.c_str(), READ | OF_SHARE_EXCLUSIVE), HFILE_ERROR);

  // Locked by another buffer: the read fails and the text stays; the own lock survives.
  BUFFER* other = NEWBUFFER();
  other->fname = path;
  EXPECT_EQ(REREAD_BUFFER(other), 0) << "the file is locked by b";
  // b holds the lock itself at this point, so its own lock must not make the reread fail, and one
  // must be held again afterwards.
  ASSERT_EQ(REREAD_BUFFER(b), 1);
  EXPECT_GT(b->lockfh, 0);
}

TEST_F(Reread, AnUntitledBufferIsNotRead) {
  b->fname.clear();
  EXPECT_EQ(REREAD_BUFFER(b), 0);
}

}  // namespace
}  // namespace model_test
