// READFILE: line ends, chunk boundaries, long lines, stripping and the lock.
#include "fileread_fixture.h"

namespace model_test {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// One file image and what READFILE must make of it: bytes go in, lines and kind are compared with
// the buffer. strip defaults to false, so rows that leave it out read with stripping off.
struct Case {
  const char* name;
  std::string bytes;
  Lines lines;
  LINEEND kind;
  bool strip = false;
};

// A bare LF anywhere makes the whole file LF, and CRs before other LFs become text:
// "a\r\nb\nc\r\n" gives "a\r", "b", "c\r". The row with NUL bytes needs the s suffix, since a
// plain literal would end at its first NUL.
const Case kCases[] = {
    {"no line end", "abc", {"abc"}, LINEEND_LF},
    {"lf", "a\nb\n", {"a", "b"}, LINEEND_LF},
    {"lf no final end", "a\nb", {"a", "b"}, LINEEND_LF},
    {"crlf", "abc\r\n", {"abc"}, LINEEND_CRLF},
    {"crlf empty second line", "abc\r\n\r\n", {"abc", ""}, LINEEND_CRLF},
    {"crlf lone cr is text", "a\r\nb\rc\r\n", {"a", "b\rc"}, LINEEND_CRLF},
    {"crlf last line ends in cr", "a\r\nb\r", {"a", "b\r"}, LINEEND_CRLF},
    {"cr", "a\rb\r", {"a", "b"}, LINEEND_CR},
    {"cr no final end", "a\r\rb", {"a", "", "b"}, LINEEND_CR},
    {"mixed keeps stray cr", "a\r\nb\nc\r\n", {"a\r", "b", "c\r"}, LINEEND_LF},
    {"bare lf first", "a\nb\r\n", {"a", "b\r"}, LINEEND_LF},
    {"empty file", "", {""}, LINEEND_LF},
    {"one line end", "\n", {""}, LINEEND_LF},
    {"two line ends", "\n\n", {"", ""}, LINEEND_LF},
    {"nul bytes kept", "a\0b\n\0\n"s, {"a\0b"s, "\0"s}, LINEEND_LF},
    {"end-of-file mark is text", "a\x1a\n", {"a\x1a"}, LINEEND_LF},
    {"trailing blanks kept", "ab \t\n", {"ab \t"}, LINEEND_LF},
    {"trailing blanks stripped", "ab \t\n \t\nc d  ", {"ab", "", "c d"}, LINEEND_LF, true},
    {"stripped before crlf", "ab  \r\n", {"ab"}, LINEEND_CRLF, true},
    {"stripped stops at stray cr", "a \r\nb\n", {"a \r", "b"}, LINEEND_LF, true},
    {"stripped in cr file", "a \rb\t", {"a", "b"}, LINEEND_CR, true},
};

class Read : public FileTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Read, LinesAndLineEnd) {
  const Case& c = GetParam();
  // Set before the read, because stripping happens while READFILE builds the lines.
  CONFIG.striptrailing = c.strip;
  BUFFER* b = NEWBUFFER();
  b->lineend = LINEEND_CR;  // the reader sets it whatever it was
  // Fatal on failure, since the checks below go through b->firstp.
  ASSERT_EQ(READFILE(b, WRITE(c.bytes).c_str()), 1);
  EXPECT_EQ(LINES(b), c.lines);
  EXPECT_EQ(b->nlines, c.lines.size());
  EXPECT_EQ(b->lineend, c.kind);
  // Holds for the stripping rows too: text that lost its trailing blanks on reading does not count
  // as modified.
  EXPECT_FALSE(b->flags & BF_MODIFIED);
  EXPECT_EQ(b->lockfh, 0);
  EXPECT_EQ(b->firstp->prevp, nullptr);
}

INSTANTIATE_TEST_SUITE_P(File, Read, ::testing::ValuesIn(kCases), CASENAME<Case>);

// Lines of many lengths, so that chunk boundaries fall everywhere: in a line, just before
// and just after a line end, between the CR and LF of one.
Lines VARIED(size_t total) {
  Lines v;
  size_t n = 0;
  // Lengths run 0, 37, 74, 111, 148, 185, then 222 % 211 = 11, and repeat after 211 lines. The 2
  // added for a line end lets empty lines count towards total as well.
  for (int i = 0; n < total; ++i) {
    std::string s(static_cast<size_t>(i * 37 % 211), static_cast<char>('a' + i % 26));
    n += s.size() + 2;
    v.push_back(std::move(s));
  }
  return v;
}

// The last line gets an end too, so {"a", "b"} with "\n" gives "a\nb\n" and reads back as two
// lines.
std::string JOIN(const Lines& lines, const std::string& end) {
  std::string out;
  for (const auto& s : lines) out += s + end;
  return out;
}

// Chunks of an odd small size, a page, and the size files are read with.
std::vector<uint32_t> CHUNKS(uint32_t normal) { return {61, 4096, normal}; }

TEST_F(FileTest, FilesBiggerThanAChunkGiveTheSameLines) {
  for (uint32_t chunk : CHUNKS(default_chunk)) {
    NREADCHUNK = chunk;
    Lines lines = VARIED(5 * chunk);
    for (const char* end : {"\n", "\r\n", "\r"}) {
      BUFFER* b = NEWBUFFER();
      ASSERT_EQ(READFILE(b, WRITE(JOIN(lines, end)).c_str()), 1) << chunk << end;
      EXPECT_EQ(LINES(b), lines) << chunk;
      // end is made a std::string because == on two char pointers would compare addresses, not
      // text.
      EXPECT_EQ(b->lineend, std::string(end) == "\n"   ? LINEEND_LF
                            : std::string(end) == "\r" ? LINEEND_CR
                                                       : LINEEND_CRLF);
    }
  }
}

TEST_F(FileTest, LinesLongerThanAChunkAreReadWhole) {
  for (uint32_t chunk : CHUNKS(default_chunk)) {
    NREADCHUNK = chunk;
    // With a chunk of 61 this is 306 bytes, so the line spans several reads whatever the chunk
    // size.
    std::string longest(3 * chunk + 123, 'x');
    std::string longer(70000, 'y');  // over 64 KB
    // The empty line between the two long ones shows that no text is carried over from one to the
    // next.
    Lines lines = {"first", longest, "", longer, "last"};
    BUFFER* b = NEWBUFFER();
    ASSERT_EQ(READFILE(b, WRITE(JOIN(lines, "\r\n")).c_str()), 1);
    EXPECT_EQ(LINES(b), lines) << chunk;
    EXPECT_EQ(b->lineend, LINEEND_CRLF);

    // The same with the long line last and no line end after it.
    BUFFER* c = NEWBUFFER();
    ASSERT_EQ(READFILE(c, WRITE("a\n" + longest, "g").c_str()), 1);
    EXPECT_EQ(LINES(c), (Lines{"a", longest})) << chunk;
  }
}

TEST_F(FileTest, ABareLineFeedLateInTheFileMakesItAnLfFile) {
  // Many chunks of CR LF lines first: their CRs become text when the bare LF shows.
  NREADCHUNK = 4096;
  // At 11 bytes a line this is 220000 bytes, over 53 chunks of 4096, before the bare LF comes.
  Lines lines(20000, "crlf line");
  std::string bytes = JOIN(lines, "\r\n") + "bare\n";
  BUFFER* b = NEWBUFFER();
  // With stripping on, the CRs that turned into text must still survive: they do not count as
  // trailing blanks.
  CONFIG.striptrailing = 1;
  ASSERT_EQ(READFILE(b, WRITE(bytes).c_str()), 1);
  Lines want(20000, "crlf line\r");
  want.push_back("bare");
  EXPECT_EQ(LINES(b), want);
  EXPECT_EQ(b->lineend, LINEEND_LF);
}

TEST_F(FileTest, MissingFileGivesZero) {
  BUFFER* b = NEWBUFFER();
  EXPECT_EQ(READFILE(b, (dir / "none").c_str()), 0);
  EXPECT_EQ(READFILE(b, dir.c_str()), 0) << "a directory is no file";
  // Neither failed read may leave lines behind in the buffer.
  EXPECT_EQ(b->firstp, nullptr);
}

TEST_F(FileTest, LackOfMemoryGivesZeroWithoutAMessage) {
  NREADCHUNK = 4096;
  std::string path = WRITE(JOIN(VARIED(3 * NREADCHUNK), "\n"));
  for (long left : {0L, 1L, 5L, 60L}) {
    BUFFER* b = NEWBUFFER();
    // Set after NEWBUFFER, so that the shortage hits the read and not the making of the buffer.
    NXALLOCLEFT = left;
    EXPECT_EQ(READFILE(b, path.c_str()), 0) << left;
    // Lifted before the second read below, which has to succeed.
    NXALLOCLEFT = -1;
    EXPECT_EQ(b->firstp, nullptr);
    // The file was closed: it can be read, and so locked, again.
    BUFFER* again = NEWBUFFER();
    EXPECT_EQ(READFILE(again, path.c_str()), 1);
  }
  // Checked once after the loop, so it covers the four shortages together; the return value is the
  // sole report.
  EXPECT_TRUE(screen->message_boxes.empty());
}

TEST_F(FileTest, WithLockingTheFileStaysOpenAndASecondReadSeesTheLock) {
  CONFIG.locking = 1;
  std::string path = WRITE("text\n");
  BUFFER* first = NEWBUFFER();
  ASSERT_EQ(READFILE(first, path.c_str()), 1);
  EXPECT_GT(first->lockfh, 0);

  BUFFER* second = NEWBUFFER();
  // The refusal looks like a missing file to the caller: 0, and a buffer without lines.
  EXPECT_EQ(READFILE(second, path.c_str()), 0);
  EXPECT_EQ(second->firstp, nullptr);

  // first was the first buffer made here, so it is the front entry; it leaves the list because
  // BDISCARD ends it on the next line.
  made.erase(made.begin());
  BDISCARD(first);
  BUFFER* third = NEWBUFFER();
  EXPECT_EQ(READFILE(third, path.c_str()), 1) << "the lock ends with its buffer";
}

TEST_F(FileTest, WithoutLockingTheFileIsClosed) {
  std::string path = WRITE("text\n");
  BUFFER* first = NEWBUFFER();
  ASSERT_EQ(READFILE(first, path.c_str()), 1);
  EXPECT_EQ(first->lockfh, 0);
  // Both buffers exist at once here, so the second read succeeds because nothing is held open, not
  // because first went away.
  BUFFER* second = NEWBUFFER();
  EXPECT_EQ(READFILE(second, path.c_str()), 1);
}

TEST_F(FileTest, AnEmptyFileIsNeverKeptLocked) {
  CONFIG.locking = 1;
  std::string path = WRITE("");
  BUFFER* b = NEWBUFFER();
  ASSERT_EQ(READFILE(b, path.c_str()), 1);
  EXPECT_EQ(b->lockfh, 0);
  // An empty file still gives one line, of length 0 but with a text pointer that is not null.
  EXPECT_EQ(b->firstp->used, 0u);
  EXPECT_NE(b->firstp->text, nullptr);
}

}  // namespace
}  // namespace model_test
