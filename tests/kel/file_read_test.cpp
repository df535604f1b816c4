// READFILE: line ends, chunk boundaries, long lines, stripping and the lock.
#include <random>

#include "file_read_fixture.h"

namespace model_test {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

struct Case {
  const char* name;
  std::string bytes;
  Lines lines;
  LINEEND kind;
  bool strip = false;
};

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
  CONFIG.striptrailing = c.strip;
  BUFFER* b = NEWBUFFER();
  b->lineend = LINEEND_CR;  // the reader sets it whatever it was
  ASSERT_EQ(READFILE(b, WRITE(c.bytes).c_str()), 1);
  EXPECT_EQ(LINES(b), c.lines);
  EXPECT_EQ(b->nlines, c.lines.size());
  EXPECT_EQ(b->lineend, c.kind);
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
  for (int i = 0; n < total; ++i) {
    std::string s(static_cast<size_t>(i * 37 % 211), static_cast<char>('a' + i % 26));
    n += s.size() + 2;
    v.push_back(std::move(s));
  }
  return v;
}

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
      EXPECT_EQ(b->lineend, std::string(end) == "\n"   ? LINEEND_LF
                            : std::string(end) == "\r" ? LINEEND_CR
                                                       : LINEEND_CRLF);
    }
  }
}

TEST_F(FileTest, LinesLongerThanAChunkAreReadWhole) {
  for (uint32_t chunk : CHUNKS(default_chunk)) {
    NREADCHUNK = chunk;
    std::string longest(3 * chunk + 123, 'x');
    std::string longer(70000, 'y');  // over 64 KB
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
  Lines lines(20000, "crlf line");
  std::string bytes = JOIN(lines, "\r\n") + "bare\n";
  BUFFER* b = NEWBUFFER();
  CONFIG.striptrailing = 1;
  ASSERT_EQ(READFILE(b, WRITE(bytes).c_str()), 1);
  Lines want(20000, "crlf line\r");
  want.push_back("bare");
  EXPECT_EQ(LINES(b), want);
  EXPECT_EQ(b->lineend, LINEEND_LF);
}

// The lines and line end of a file by the rules alone, the whole file at once.
std::pair<Lines, LINEEND> SPLIT_BY_RULES(const std::string& bytes, bool strip) {
  bool lf = bytes.find('\n') != std::string::npos;
  char sep = lf || bytes.find('\r') == std::string::npos ? '\n' : '\r';
  LINEEND kind = lf ? LINEEND_CRLF : sep == '\r' ? LINEEND_CR : LINEEND_LF;
  for (size_t i = 0; lf && i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) kind = LINEEND_LF;
  Lines lines;
  size_t begin = 0;
  do {
    size_t q = std::min(bytes.find(sep, begin), bytes.size());
    std::string line = bytes.substr(begin, q - begin);
    if (q < bytes.size() && kind == LINEEND_CRLF) line.pop_back();
    if (strip) line.erase(line.find_last_not_of(" \t") + 1);
    lines.push_back(line);
    begin = q + 1;
  } while (begin < bytes.size());
  return {lines, kind};
}

TEST_F(FileTest, AnyBytesSplitAsTheRulesSayWhateverTheReadsAndThreads) {
  // Short random files of line ends, blanks and text, read in tiny pieces by several threads,
  // so that the stretches of the threads begin and end everywhere: inside a CR LF, on either
  // side of a line end, in a line longer than a stretch.
  std::mt19937 rng(11);
  const char alphabet[] = "ab \t\r\n\n";
  for (int round = 0; round < 600; ++round) {
    size_t n = rng() % (round % 10 == 0 ? 4000 : 300);
    std::string bytes;
    for (size_t i = 0; i < n; ++i) bytes += round % 7 == 0 ? 'x' : alphabet[rng() % 7];
    if (round % 5 == 0) std::replace(bytes.begin(), bytes.end(), '\n', '\r');
    if (round % 3 == 0) {  // CR LF files, sometimes with one bare LF
      std::string crlf;
      for (char c : bytes) crlf += c == '\n' ? "\r\n" : std::string(1, c);
      if (round % 2 && !crlf.empty()) crlf.insert(rng() % crlf.size(), "\n");
      bytes = crlf;
    }
    bool strip = round % 4 == 1;
    NREADCHUNK = 1 + rng() % 70;
    NREADTHREADS = 1 + static_cast<int>(rng() % 9);
    CONFIG.striptrailing = strip;
    auto [lines, kind] = SPLIT_BY_RULES(bytes, strip);
    BUFFER* b = NEWBUFFER();
    ASSERT_EQ(READFILE(b, WRITE(bytes, "r" + std::to_string(round)).c_str()), 1);
    SCOPED_TRACE(testing::Message() << "round " << round << " chunk " << NREADCHUNK << " threads "
                                    << NREADTHREADS << " bytes " << testing::PrintToString(bytes));
    ASSERT_EQ(LINES(b), lines);
    EXPECT_EQ(b->nlines, lines.size());
    EXPECT_EQ(b->lineend, kind);
    // The lines lie one after another in the text, each with its line end.
    const LINE* prev = nullptr;
    size_t covered = 0;
    for (const LINE* lp = b->firstp; lp; prev = lp, lp = lp->nextp) {
      ASSERT_EQ(lp->prevp, prev);
      if (prev) {
        ASSERT_EQ(lp->text, prev->text + prev->size);
      }
      covered += lp->size;
    }
    EXPECT_EQ(covered, bytes.size());
  }
}

// A CR LF file read as two stretches: a lone LF, a lone CR and a CR LF pair placed at the
// meeting point of the stretches and one byte either side of it come out as one reading does.
TEST_F(FileTest, LineEndsAtTheMeetingOfTwoStretches) {
  const std::string before = "one\r\ntwo", after = "three\r\nfour\r\n";
  for (const char* end : {"\n", "\r", "\r\n"}) {
    std::string bytes = before + end + after;
    const uint64_t at = before.size();  // the line end's first byte
    for (uint64_t meet : {at - 1, at, at + 1, at + 2}) {
      NREADSTRETCH = meet;
      auto [lines, kind] = SPLIT_BY_RULES(bytes, false);
      BUFFER* b = NEWBUFFER();
      ASSERT_EQ(READFILE(b, WRITE(bytes).c_str()), 1);
      SCOPED_TRACE(testing::Message() << testing::PrintToString(std::string(end)) << " meeting at " << meet);
      EXPECT_EQ(LINES(b), lines);
      EXPECT_EQ(b->lineend, kind);
      const LINE* prev = nullptr;
      for (const LINE* lp = b->firstp; lp; prev = lp, lp = lp->nextp) ASSERT_EQ(lp->prevp, prev);
    }
  }
}

TEST_F(FileTest, MoreLinesThanOneBlockOfRecordsHolds) {
  // A million line records go to one allocation; the next begins a new one.
  NREADCHUNK = 4096;
  std::string bytes(1100000, '\n');
  bytes.replace(1048575, 4, "abcd");
  BUFFER* b = NEWBUFFER();
  ASSERT_EQ(READFILE(b, WRITE(bytes).c_str()), 1);
  ASSERT_EQ(b->nlines, 1099996u);
  const LINE* lp = b->firstp;
  for (uint32_t n = 0; n < 1048575; ++n) lp = lp->nextp;
  EXPECT_EQ(std::string(lp->text, lp->used), "abcd");
  EXPECT_EQ(lp->nextp->prevp, lp);
  EXPECT_EQ(lp->prevp->nextp, lp);
  uint32_t n = 0;
  const LINE* last = nullptr;
  for (lp = b->firstp; lp; last = lp, lp = lp->nextp)
    ASSERT_TRUE(lp->nstamp == NUMBERS_READSTAMP && lp->nkept == n++);
  EXPECT_EQ(n, b->nlines);
  EXPECT_EQ(LASTLINE(b), last);
  EXPECT_EQ(last->text + last->size, b->firstp->text + bytes.size());
}

TEST_F(FileTest, MissingFileGivesZero) {
  BUFFER* b = NEWBUFFER();
  EXPECT_EQ(READFILE(b, (dir / "none").c_str()), 0);
  EXPECT_EQ(READFILE(b, dir.c_str()), 0) << "a directory is no file";
  EXPECT_EQ(b->firstp, nullptr);
}

TEST_F(FileTest, LackOfMemoryGivesZeroWithoutAMessage) {
  NREADCHUNK = 4096;
  std::string path = WRITE(JOIN(VARIED(3 * NREADCHUNK), "\n"));
  // Every allocation a read makes fails in its turn.
  NXALLOCLEFT = 1000;
  ASSERT_EQ(READFILE(NEWBUFFER(), path.c_str()), 1);
  long needed = 1000 - NXALLOCLEFT;
  for (long left = 0; left < needed; ++left) {
    BUFFER* b = NEWBUFFER();
    NXALLOCLEFT = left;
    EXPECT_EQ(READFILE(b, path.c_str()), 0) << left;
    NXALLOCLEFT = -1;
    EXPECT_EQ(FREADNOMEM, 1) << left;
    EXPECT_EQ(b->firstp, nullptr);
    // The file was closed: it can be read, and so locked, again.
    BUFFER* again = NEWBUFFER();
    EXPECT_EQ(READFILE(again, path.c_str()), 1);
    EXPECT_EQ(FREADNOMEM, 0);
  }
  EXPECT_TRUE(screen->message_boxes.empty());
}

TEST_F(FileTest, WithLockingTheFileStaysOpenAndASecondReadSeesTheLock) {
  CONFIG.locking = 1;
  std::string path = WRITE("text\n");
  BUFFER* first = NEWBUFFER();
  ASSERT_EQ(READFILE(first, path.c_str()), 1);
  EXPECT_GT(first->lockfh, 0);

  BUFFER* second = NEWBUFFER();
  EXPECT_EQ(READFILE(second, path.c_str()), 0);
  EXPECT_EQ(second->firstp, nullptr);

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
  BUFFER* second = NEWBUFFER();
  EXPECT_EQ(READFILE(second, path.c_str()), 1);
}

TEST_F(FileTest, AnEmptyFileIsNeverKeptLocked) {
  CONFIG.locking = 1;
  std::string path = WRITE("");
  BUFFER* b = NEWBUFFER();
  ASSERT_EQ(READFILE(b, path.c_str()), 1);
  EXPECT_EQ(b->lockfh, 0);
  EXPECT_EQ(b->firstp->used, 0u);
  EXPECT_NE(b->firstp->text, nullptr);
}

}  // namespace
}  // namespace model_test
