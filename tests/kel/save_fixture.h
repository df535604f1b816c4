// Saving with the whole editor started: a file opened, changed, saved, and the folder looked at
// afterwards. The system calls of saving can be made to fail.
#pragma once
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "kel/core/line.h"
#include "kel/files/file_save.h"
#include "kel/files/file_write.h"
#include "startup_fixture.h"

namespace startup_test {

class SaveTest : public EditorTest {
 protected:
  void TearDown() override {
    SAVESYS = SYSTEMCALLS;
    EditorTest::TearDown();
  }
  // Opens the file (written first when bytes are given) and puts "X" before its text.
  void OPEN_CHANGED(const std::string& path) {
    START({path});
    ASSERT_EQ(CURBP->fname, path);
    INSERTTEXT("X", 1);
  }
  int SAVE() { return SAVEFILE(CURWP->hwnd); }
  static std::string CONTENT(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The names in the folder (the editor's home left out), sorted.
  std::vector<std::string> LS(const std::filesystem::path& in = {}) const {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(in.empty() ? dir : in))
      if (e.path().filename() != "home") v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  static struct stat STAT(const std::string& path) {
    struct stat st{};
    ::stat(path.c_str(), &st);
    return st;
  }
};

}  // namespace startup_test
