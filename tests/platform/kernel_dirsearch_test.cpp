// The directory search over a small tree of files, directories and links.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "kernel_fixture.h"
#include "platform/kernel/kernel.h"

namespace {

namespace fs = std::filesystem;

class DirSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    // A directory whose name matches *.c: only its kind can keep it out of the results.
    fs::create_directories(tmp / "sub/dir.c");
    write_file(tmp / "sub/b.c", "bb");
    write_file(tmp / "sub/a.c", "a");
    write_file(tmp / "sub/z.c", "zzz");
    write_file(tmp / "sub/readme", "");
    write_file(tmp / "sub/a.h", "");
    write_file(tmp / "top.c", "");
    // A link's relative target is resolved from the directory that holds the link, so this one
    // reaches sub/a.c and is listed under its own name. The next one leads nowhere and must be
    // left out.
    fs::create_symlink("a.c", tmp / "sub/link.c");
    fs::create_symlink("missing", tmp / "sub/dangling.c");
  }

  // Collects a whole search: find_first gives the first match and find_next the following ones
  // from the same DirSearch, until either returns false. A search without a match gives an empty
  // list.
  std::vector<std::string> names(const std::string& spec) {
    std::vector<std::string> out;
    DirSearch ds;
    FINDDATA f;
    for (bool more = find_first(spec, ds, f); more; more = find_next(ds, f)) out.push_back(f.name);
    return out;
  }

  TempDir tmp;
  // Declared after tmp, so it is destroyed first: the process leaves the tree before the tree is
  // removed.
  ScopedCwd cwd{tmp.path()};
};

using Names = std::vector<std::string>;

// "*.*" also finds "readme", which has no dot, and "?.c" leaves out "link.c" because it stands for
// one character. A spec that ends in a slash names no file and finds nothing.
TEST_F(DirSearchTest, ListsMatchingRegularFilesSortedByName) {
  struct Case {
    std::string spec;
    Names want;
  } cases[] = {
      {"sub/*.c", {"a.c", "b.c", "link.c", "z.c"}},
      {"sub/*.*", {"a.c", "a.h", "b.c", "link.c", "readme", "z.c"}},
      {"sub/?.c", {"a.c", "b.c", "z.c"}},
      {tmp / "sub/[ab].*", {"a.c", "a.h", "b.c"}},
      {"*.c", {"top.c"}},
      {"sub/b.c", {"b.c"}},
      {"sub/dir.c", {}},
      {"sub/dangling.c", {}},
      {"sub/*.x", {}},
      {"sub/", {}},
      {"nowhere/*.c", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(c.spec), c.want) << c.spec;
}

TEST_F(DirSearchTest, SpecWithoutDirectorySearchesTheCurrentOne) {
  ScopedCwd inside(tmp / "sub");
  EXPECT_EQ(names("*.h"), Names{"a.h"});
}

TEST_F(DirSearchTest, GivesSizeAndTheChangeTimeInDosForm) {
  struct tm tm{};
  tm.tm_year = 2021 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 4;
  tm.tm_hour = 5;
  tm.tm_min = 6;
  tm.tm_sec = 9;
  // Leaves it to mktime to decide whether daylight saving applies at that date, so that 05:06:09
  // is local time, the form the DOS fields are expected in.
  tm.tm_isdst = -1;
  time_t when = mktime(&tm);
  // The first entry is the access time, the second the modification time that the search reports.
  struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (tmp / "sub/z.c").c_str(), times, 0), 0);

  DirSearch ds;
  FINDDATA f;
  ASSERT_TRUE(find_first("sub/z.c", ds, f));
  EXPECT_EQ(f.size, 3u);
  EXPECT_EQ(f.mtime, when);
  // The year counts from 1980, so 2021 is 41, and the month from 1, so tm_mon 2 is stored as 3.
  EXPECT_EQ(f.date, (41 << 9) | (3 << 5) | 4);
  // Seconds are kept in steps of two, so 9 becomes 4 and the odd second is lost.
  EXPECT_EQ(f.time, (5 << 11) | (6 << 5) | 4);
  EXPECT_FALSE(find_next(ds, f));
}

TEST(DosDateTime, ClampsToTheRepresentableYears) {
  WORD date = 0, time = 0;
  // 1970 lies before the first DOS year and becomes 1 January 1980, 00:00: year 0, month 1, day 1.
  dos_date_time(0, &date, &time);  // 1970
  EXPECT_EQ(date, (0 << 9) | (1 << 5) | 1);
  EXPECT_EQ(time, 0);
  dos_date_time(int64_t{1} << 40, &date, &time);  // far beyond 2107
  // The year has seven bits, so 127, the year 2107, is the largest it can hold.
  EXPECT_EQ(date >> 9, 127);
}

}  // namespace
