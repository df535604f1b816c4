// Full paths, wildcards and extensions.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel_fixture.h"
#include "platform/kernel/kernel.h"

namespace {

// The path is worked out from text alone: "x", "y" and "/usr/lib/x" need not exist. ".." at the
// root stays at the root, repeated and trailing slashes go, and "..." is an ordinary name. An
// empty name means the current directory, and upper and lower case are kept.
TEST(FullPath, NormalisesAgainstTheCurrentDirectory) {
  TempDir tmp;
  std::filesystem::create_directories(tmp / "a/b");
  const std::string t = tmp.path();
  struct Case {
    std::string cwd, name, want;
  } cases[] = {
      {"/", ".", "/"},
      {"/", "..", "/"},
      {"/", "../../x", "/x"},
      {"/", "", "/"},
      {t + "/a/b", "c.txt", t + "/a/b/c.txt"},
      {t + "/a/b", "./c.txt", t + "/a/b/c.txt"},
      {t + "/a/b", "../c.txt", t + "/a/c.txt"},
      {t + "/a/b", "x//y/", t + "/a/b/x/y"},
      {t + "/a/b", "", t + "/a/b"},
      {t + "/a/b", "Mixed/Case.C", t + "/a/b/Mixed/Case.C"},
      {t + "/a/b", "//usr///lib/./x/../y", "/usr/lib/y"},
      {t + "/a/b", "/a/b/../../../..", "/"},
      {t + "/a/b", "/..", "/"},
      {t + "/a/b", "/a/./b/.", "/a/b"},
      {t + "/a/b", "...", t + "/a/b/..."},
  };
  for (const auto& c : cases) {
    // Set anew for each row and undone at its end, so no row depends on the one before and the
    // process is out of tmp when that is removed.
    ScopedCwd cwd(c.cwd);
    EXPECT_EQ(full_path(c.name), c.want) << "in " << c.cwd << ": " << c.name;
  }
}

TEST(FullPath, KeepsPathsLongerThanAnyOldLimit) {
  std::string name, want;
  for (int i = 0; i < 1000; ++i) {
    // The "/." after each part must be dropped. The expected path has 1000 parts, 4000 bytes for
    // "/dir" and 2890 for the digits, 6890 together, more than the 4096 bytes Linux allows for a
    // path in one call.
    name += "/dir" + std::to_string(i) + "/.";
    want += "/dir" + std::to_string(i);
  }
  ASSERT_GT(want.size(), 4096u);
  EXPECT_EQ(full_path(name), want);
}

TEST(CurrentDirectory, FollowsChangeDirectory) {
  TempDir tmp;
  std::filesystem::create_directory(tmp / "sub");
  // Also undoes the change_directory below, since it restores the directory that was current
  // before the test.
  ScopedCwd cwd(tmp.path());
  EXPECT_EQ(current_directory(), tmp.path());
  EXPECT_TRUE(change_directory("sub"));
  EXPECT_EQ(current_directory(), tmp / "sub");
  EXPECT_FALSE(change_directory("no-such-dir"));
  // An empty name is refused here, although full_path takes it as the current directory. Neither
  // failure may move the process, as the next check shows.
  EXPECT_FALSE(change_directory(""));
  EXPECT_EQ(current_directory(), tmp / "sub");
}

// "*.*" is the exception: it takes names without a dot and hidden ones too. In the other patterns
// a leading dot must be written out, so "*.c" passes over ".hidden.c" and ".*.c" finds it. Case
// matters: "a.C" is not "*.c".
TEST(WildcardMatch, StarDotStarIsEveryNameOthersAreTheShells) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},     {"*.*", "a.c", true},        {"*.*", ".profile", true},
      {"*.c", "a.c", true},        {"*.c", "a.C", false},       {"*.c", "a.cc", false},
      {"*.c", ".hidden.c", false}, {".*.c", ".hidden.c", true}, {"*", "x", true},
      {"*", ".x", false},          {"?.c", "ab.c", false},      {"?.c", "b.c", true},
      {"[ab].c", "b.c", true},     {"[ab].c", "c.c", false},    {"A*", "abc", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

// A dot anywhere in the last name is enough, at its start (".bashrc") or at its end ("file.").
// After a trailing slash the last name is empty, so "dir.d/" has none.
TEST(HasExtension, LooksAtTheLastNameOnly) {
  struct Case {
    const char* path;
    bool has;
  } cases[] = {
      {"a.c", true},       {"file", false},      {"dir.d/file", false}, {"/x/y.z/w.c", true},
      {".bashrc", true},   {"file.", true},      {"dir.d/", false},     {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has_extension(c.path), c.has) << c.path;
}

TEST(FileKinds, FilesAndFoldersWithAndWithoutTheirLinks) {
  TempDir d;
  std::ofstream(d / "f") << "x";
  std::filesystem::create_directory(d / "dir");
  // The targets are full paths, so the links work whatever the current directory is.
  std::filesystem::create_symlink(d / "f", d / "to_f");
  std::filesystem::create_directory_symlink(d / "dir", d / "to_dir");
  std::filesystem::create_symlink(d / "gone", d / "dangling");
  // file and dir describe what a link leads to. dir_itself is the answer of is_directory with
  // false as second argument, which looks at the entry itself: to_dir is then no directory, while
  // dir still is. A dangling link counts as neither, just like a name that does not exist.
  struct Case {
    const char* name;
    bool file, dir, dir_itself;
  } cases[] = {
      {"f", true, false, false},       {"dir", false, true, true},      {"to_f", true, false, false},
      {"to_dir", false, true, false},  {"dangling", false, false, false}, {"none", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_file(d / c.name), c.file) << c.name;
    EXPECT_EQ(is_directory(d / c.name), c.dir) << c.name;
    EXPECT_EQ(is_directory(d / c.name, false), c.dir_itself) << c.name;
  }
}

}  // namespace
