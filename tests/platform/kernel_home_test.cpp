// The editor's home directory and the program's own file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "kernel_fixture.h"
#include "platform/kernel/kernel.h"

namespace {

mode_t mode_of(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(HomeDirectory, ChosenFromTheEnvironmentAndMadePrivate) {
  TempDir tmp;
  const std::string unset = "(unset)";
  struct Case {
    std::string kel_home, xdg, home, want;
  } cases[] = {
      {"k1", "/unused", "/unused", tmp / "k1/"},
      {unset, tmp / "xdg/deeper", "/unused", tmp / "xdg/deeper/kel/"},
      {"", "", tmp / "h", tmp / "h/.config/kel/"},
      {unset, "relative", tmp / "h2", tmp / "h2/.config/kel/"},
  };
  auto value = [&](const std::string& v) { return v == unset ? nullptr : v.c_str(); };
  ScopedCwd cwd(tmp.path());
  for (const auto& c : cases) {
    ScopedEnv kel("KEL_HOME", value(c.kel_home)), xdg("XDG_CONFIG_HOME", value(c.xdg)),
        home("HOME", value(c.home));
    EXPECT_EQ(home_directory(), c.want);
    EXPECT_EQ(mode_of(c.want), 0700u) << c.want;
  }
}

TEST(HomeDirectory, AnExistingOneIsLeftAsItIs) {
  TempDir tmp;
  std::filesystem::create_directory(tmp / "mine");
  chmod((tmp / "mine").c_str(), 0750);
  ScopedEnv kel("KEL_HOME", (tmp / "mine/").c_str());
  EXPECT_EQ(home_directory(), tmp / "mine/");
  EXPECT_EQ(mode_of(tmp / "mine"), 0750u);
}

TEST(ModulePath, NamesThisProgram) {
  std::string self = module_path();
  EXPECT_EQ(std::filesystem::path(self).filename(), "platform_tests");
  char small[5];
  EXPECT_EQ(GetModuleFileName(0, small, sizeof small), 4);
  EXPECT_EQ(std::string(small), self.substr(0, 4));
}

TEST(GetEnv, NullWhenUnset) {
  ScopedEnv unset("KEL_TEST_UNSET", nullptr), set("KEL_TEST_SET", "v");
  EXPECT_EQ(GetEnv("KEL_TEST_UNSET"), nullptr);
  EXPECT_STREQ(GetEnv("KEL_TEST_SET"), "v");
}

}  // namespace
