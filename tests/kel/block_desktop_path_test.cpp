// The desktop clipboard's helpers are found only in absolute entries of PATH: a cloned
// repository's own ./xclip never runs on a Copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kel/editing/block_desktop.h"

namespace {

namespace fs = std::filesystem;

// Executable xclip files are put in the current folder, in a relative subfolder and in bin, and
// FIND_PROGRAM is asked which one it picks for several values of PATH. An empty entry
// traditionally means the current folder, so ":rel:." offers only files that must be ignored.
TEST(DesktopClipboard, HelpersComeOnlyFromAbsolutePathEntries) {
  fs::path dir = fs::temp_directory_path() / ("kel_path_" + std::to_string(getpid()));
  fs::remove_all(dir);
  for (const char* sub : {"repo", "repo/rel", "bin"}) fs::create_directories(dir / sub);
  for (const char* where : {"repo/xclip", "repo/rel/xclip", "bin/xclip"}) {
    std::ofstream(dir / where) << "#!/bin/sh\n";
    ::chmod((dir / where).c_str(), 0755);
  }
  fs::path cwd = fs::current_path();
  fs::current_path(dir / "repo");
  const char* old = std::getenv("PATH");
  // Copied because the setenv calls below may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  struct Case {
    std::string path, found;
  } cases[] = {
      {":rel:.", ""},
      {"::rel:" + (dir / "bin").string(), (dir / "bin/xclip").string()},
      {"rel", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    ::setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(FIND_PROGRAM("xclip"), c.found) << "PATH=" << c.path;
  }
  ::setenv("PATH", saved.c_str(), 1);
  // The test leaves the scratch tree before deleting it.
  fs::current_path(cwd);
  fs::remove_all(dir);
}

}  // namespace
