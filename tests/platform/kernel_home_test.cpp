// The editor's home directory and the program's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "kernel_fixture.h"
#include "platform/kernel/kernel.h"

namespace {

// The permission bits with set-id and sticky bits, or 0 when there is no such file, which matches
// none of the modes expected here.
mode_t mode_of(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(HomeDirectory, ChosenFromTheEnvironmentAndMadePrivate) {
  TempDir tmp;
  // Marks a variable that is to be removed, since "" is a case of its own: set, but empty.
  const std::string unset = "(unset)";
  // KEL_HOME goes first and is used as it is, a relative one from the current directory. Next
  // comes XDG_CONFIG_HOME with "kel/" added, then HOME with ".config/kel/". An empty variable
  // counts as unset, and a relative XDG_CONFIG_HOME is passed over. The result ends in a slash, so
  // a file name can be appended directly.
  struct Case {
    std::string kel_home, xdg, home, want;
  } cases[] = {
      {"k1", "/unused", "/unused", tmp / "k1/"},
      {unset, tmp / "xdg/deeper", "/unused", tmp / "xdg/deeper/kel/"},
      {"", "", tmp / "h", tmp / "h/.config/kel/"},
      {unset, "relative", tmp / "h2", tmp / "h2/.config/kel/"},
  };
  // Takes its argument by reference, so the pointer returned leads into the table's own string and
  // stays valid.
  auto value = [&](const std::string& v) { return v == unset ? nullptr : v.c_str(); };
  ScopedCwd cwd(tmp.path());
  for (const auto& c : cases) {
    ScopedEnv kel("KEL_HOME", value(c.kel_home)), xdg("XDG_CONFIG_HOME", value(c.xdg)),
        home("HOME", value(c.home));
    EXPECT_EQ(home_directory(), c.want);
    // The directories do not exist beforehand, so home_directory must make them, missing parents
    // included, with access for the owner alone.
    EXPECT_EQ(mode_of(c.want), 0700u) << c.want;
  }
}

TEST(HomeDirectory, AnExistingOneIsLeftAsItIs) {
  TempDir tmp;
  std::filesystem::create_directory(tmp / "mine");
  // The mode is set separately because the umask affects the one a new directory gets. 0750
  // differs from the 0700 of a home made by the program, so any change to it would show.
  chmod((tmp / "mine").c_str(), 0750);
  ScopedEnv kel("KEL_HOME", (tmp / "mine/").c_str());
  EXPECT_EQ(home_directory(), tmp / "mine/");
  EXPECT_EQ(mode_of(tmp / "mine"), 0750u);
}

// A home another user owns or others may write would hand them the key map, the autosave files
// and the start-up lock: it is refused, with the reason.
TEST(HomeDirectory, OneOfAnotherUserOrWritableByOthersIsRefused) {
  TempDir tmp;
  // Reading by others is allowed and only writing is not. The sticky bit of 01777 is no excuse: it
  // limits deleting, but others could still add files.
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;  // -1: the user's own
    const char* problem;  // part of the reason, or empty for a fit home
  } cases[] = {
      {"private", 0700, static_cast<uid_t>(-1), ""},
      {"readable", 0755, static_cast<uid_t>(-1), ""},
      {"groupwritable", 0770, static_cast<uid_t>(-1), "can be written by others"},
      {"worldwritable", 01777, static_cast<uid_t>(-1), "can be written by others"},
      {"others", 0700, 65534, "belongs to another user"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dir = tmp / c.name;
    std::filesystem::create_directory(dir);
    ::chmod(dir.c_str(), c.mode);
    // Giving a directory away usually takes root's rights. Without them chown fails and the case
    // is skipped, not failed.
    if (c.owner != static_cast<uid_t>(-1) && ::chown(dir.c_str(), c.owner, static_cast<gid_t>(-1)) != 0) continue;
    ScopedEnv home("KEL_HOME", dir.c_str());
    std::string why = home_problem();
    if (*c.problem) {
      EXPECT_NE(why.find(c.problem), std::string::npos) << why;
      // The message must also name the directory, so the user knows which one is meant.
      EXPECT_NE(why.find(dir), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, "");
    }
  }
  ScopedEnv missing("KEL_HOME", (tmp / "not/yet").c_str());
  EXPECT_EQ(home_problem(), "") << "a home not made yet is made private";
}

TEST(ModulePath, NamesThisProgram) {
  std::string self = module_path();
  // The name of the test program as it is built: renaming the build target means changing it here
  // as well.
  EXPECT_EQ(std::filesystem::path(self).filename(), "platform_tests");
  char small[5];
  // Five bytes hold four characters and the closing zero. The return value counts the characters
  // only.
  EXPECT_EQ(GetModuleFileName(0, small, sizeof small), 4);
  EXPECT_EQ(std::string(small), self.substr(0, 4));
}

TEST(GetEnv, NullWhenUnset) {
  ScopedEnv unset("KEL_TEST_UNSET", nullptr), set("KEL_TEST_SET", "v");
  EXPECT_EQ(GetEnv("KEL_TEST_UNSET"), nullptr);
  EXPECT_STREQ(GetEnv("KEL_TEST_SET"), "v");
}

}  // namespace
