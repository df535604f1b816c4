// File-name helpers: the default extension, wildcards, and the stamp line of the Open dialog.
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "kel/files/file.h"

namespace {

struct ExtCase {
  const char* name;
  const char* ext;
  const char* result;
};

TEST(FileNames, DefaultExtension) {
  const ExtCase cases[] = {
      {"foo", "c", "foo.c"},
      {"foo.", "c", "foo"},          // a full stop at the end: no extension
      {"foo.h", "c", "foo.h"},
      {"foo", "", "foo"},
      {"foo", "*", "foo"},           // a wild extension is none
      {"dir.d/foo", "c", "dir.d/foo.c"},  // only the last name counts
      {"/src/.profile", "c", "/src/.profile"},
      {"a.b.", "c", "a.b"},
  };
  for (const auto& c : cases) {
    std::string name = c.name;
    // ADDEXT edits the string in place, so each case works on its own copy.
    ADDEXT(name, c.ext);
    EXPECT_EQ(name, c.result) << c.name << " with " << c.ext;
  }
}

TEST(FileNames, Parts) {
  EXPECT_EQ(FILENAME_ONLY("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(FILENAME_ONLY("c.txt"), "c.txt");
  EXPECT_EQ(EXTENSION_ONLY("*.H"), "H");
  // The extension starts at the first full stop of the last name, giving "tar.gz" and not "gz";
  // the full stop in the directory "x.y" is not considered.
  EXPECT_EQ(EXTENSION_ONLY("/x.y/archive.tar.gz"), "tar.gz");
  EXPECT_EQ(EXTENSION_ONLY("/x.y/README"), "");
  EXPECT_TRUE(ISWILD("src/*.c"));
  EXPECT_TRUE(ISWILD("a?.c"));
  // Square brackets do not count as wildcards, so a file really named this way is taken literally.
  EXPECT_FALSE(ISWILD("[id].tsx"));
}

// Gives each test a path that carries the process id, so test processes running at once do not
// share a file, and fixes the time zone to UTC so that the expected hours do not depend on the
// machine.
class Stamp : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied because the pointer from getenv may not survive the setenv below. had_tz
    // tells an unset TZ from an empty one, so TearDown can restore either.
    old_tz = tz ? tz : "";
    had_tz = tz != nullptr;
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    path = std::filesystem::temp_directory_path() / ("kel_stamp_" + std::to_string(getpid()));
  }
  void TearDown() override {
    if (had_tz)
      ::setenv("TZ", old_tz.c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    std::filesystem::remove(path);
  }
  std::string old_tz;
  bool had_tz = false;
  std::filesystem::path path;
};

TEST_F(Stamp, SizeDateAndTwelveHourTime) {
  struct Case {
    int year, month, day, hour, minute;
    const char* stamp;
  };
  const Case cases[] = {
      {1991, 9, 30, 14, 5, "1234 09-30-91 2:05pm"},
      {2024, 1, 2, 0, 7, "1234 01-02-24 12:07am"},
      {2024, 1, 2, 12, 0, "1234 01-02-24 12:00pm"},
      {2024, 12, 31, 11, 59, "1234 12-31-24 11:59am"},
  };
  // The temporary stream closes at the end of this statement, so the 1234 bytes are on disk before
  // utime sets the time; a later write would change it again.
  std::ofstream(path, std::ios::binary) << std::string(1234, 'x');
  for (const auto& c : cases) {
    struct tm tm{};
    // struct tm counts years from 1900 and months from 0, so September 1991 becomes 91 and 8.
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    struct utimbuf times{};
    // timegm reads the fields as UTC, which matches the zone set in SetUp: 14:05 goes in and
    // "2:05pm" comes out. Hour 0 is shown as 12am and hour 12 as 12pm.
    times.actime = times.modtime = ::timegm(&tm);
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
    EXPECT_EQ(GET_FILESTAMP(path.string()), c.stamp);
  }
  EXPECT_EQ(GET_FILESTAMP(path.string() + ".missing"), "");
}

}  // namespace
