// A working directory deeper than a full path may be long: names relative to it still open,
// from the command line as from the Open dialog's road.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "startup_fixture.h"

namespace {

class DeepFolder : public startup_test::EditorTest {
 protected:
  // Goes down into folders of 100-letter names until the working directory is past PATH_MAX.
  void DESCEND() {
    const std::string name(100, 'd');
    while (current_directory().size() <= PATH_MAX + 200) {
      ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
      ASSERT_EQ(::chdir(name.c_str()), 0);
      ++depth;
    }
  }
  // Climbs back, removing the folders by their short names (a full path would be too long).
  void ASCEND() {
    const std::string name(100, 'd');
    for (::unlink("f.txt"); depth > 0; --depth) {
      if (::chdir("..") != 0) return;
      ::rmdir(name.c_str());
    }
  }
  void TearDown() override {
    ASCEND();
    EditorTest::TearDown();
  }
  int depth = 0;
};

TEST_F(DeepFolder, ARelativeNameOpensBelowALongWorkingDirectory) {
  DESCEND();
  {
    int fd = ::open("f.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "deep text\n", 10), 10);
    ::close(fd);
  }
  START({"f.txt"});
  EXPECT_TRUE(BOXES().empty()) << BOXES()[0].substr(0, 40);
  ASSERT_NE(CURBP, nullptr);
  EXPECT_EQ(std::string(CURBP->firstp->text, CURBP->firstp->used), "deep text");
  EXPECT_EQ(CURBP->fname, current_directory() + "/f.txt") << "the buffer keeps the full name";
  EXPECT_FALSE(CURBP->mode & MODE_READONLY);
}

}  // namespace
