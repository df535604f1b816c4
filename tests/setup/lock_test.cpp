// Where the lock against a second copy lives: the runtime directory when it is private, else a
// private directory of the user's own in the temporary directory; none when neither can be had.
#include <sys/stat.h>

#include "setup_fixture.h"

namespace setup_test {
namespace {

class Lock : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    const char* t = std::getenv("TMPDIR");
    old_tmpdir = t ? std::optional<std::string>(t) : std::nullopt;
    fs::create_directories(dir / "tmp");
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir) ::setenv("TMPDIR", old_tmpdir->c_str(), 1);
    else ::unsetenv("TMPDIR");
    SetupTest::TearDown();
  }
  std::string fallback() const { return (dir / "tmp").string() + "/kel-setup-" + std::to_string(::getuid()); }
  std::optional<std::string> old_tmpdir;
};

TEST_F(Lock, RuntimeDirectoryWhenPrivateElseOneOfItsOwn) {
  EXPECT_EQ(SETUP_LOCK_PATH(), (dir / "run/kel-setup.lock").string());
  fs::permissions(dir / "run", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(SETUP_LOCK_PATH(), fallback() + "/kel-setup.lock") << "a runtime directory others may enter";
  struct stat st {};
  ASSERT_EQ(::lstat(fallback().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::setenv("XDG_RUNTIME_DIR", "run", 1);
  EXPECT_EQ(SETUP_LOCK_PATH(), fallback() + "/kel-setup.lock") << "a relative runtime directory";
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SETUP_LOCK_PATH(), fallback() + "/kel-setup.lock");
}

// A fallback that is not ours (here a file in its place) gives no lock, and setup says why.
TEST_F(Lock, NoPrivateDirectoryEndsWithAMessage) {
  ::unsetenv("XDG_RUNTIME_DIR");
  WRITE(fallback(), "");
  std::string why;
  EXPECT_EQ(SETUP_LOCK(why), -1);
  hb->answer(IDOK);
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  EXPECT_TRUE(SHOWN(IDS_NOLOCK));
  EXPECT_FALSE(fs::exists(dest()));
}

}  // namespace
}  // namespace setup_test
