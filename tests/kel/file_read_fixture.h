// Small files written by the tests, in a folder of their own that goes with the fixture.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kel/core/line_numbers.h"
#include "kel/files/file_read.h"
#include "model_fixture.h"

namespace model_test {

class FileTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("kel_fileread_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterized test has a slash in its name, so the path can be more than one level deep.
    std::filesystem::create_directories(dir);
    default_chunk = NREADCHUNK;
    default_threads = NREADTHREADS;
  }
  void TearDown() override {
    NREADCHUNK = default_chunk;
    NREADTHREADS = default_threads;
    NREADSTRETCH = 0;
    // Discarding a buffer ends its file lock, so this comes before the folder is removed.
    for (BUFFER* b : made) BDISCARD(b);
    std::filesystem::remove_all(dir);
    ModelTest::TearDown();
  }

  std::string WRITE(const std::string& bytes, const std::string& name = "f") {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  BUFFER* NEWBUFFER() {
    made.push_back(BFIND());
    return made.back();
  }
  static std::vector<std::string> LINES(const BUFFER* b) {
    std::vector<std::string> v;
    uint32_t n = 0;
    for (const LINE* lp = b->firstp; lp; lp = lp->nextp) {
      // Line numbers must run 0, 1, 2 from firstp with the reader's stamp, so this suits buffers
      // whose lines are still those a read made.
      EXPECT_TRUE(lp->nstamp == NUMBERS_READSTAMP && lp->nkept == n++)
          << "lines are numbered as they are made";
      EXPECT_LE(lp->used, lp->size);
      v.emplace_back(lp->text, lp->used);
    }
    return v;
  }

  std::filesystem::path dir;
  // Buffers that TearDown discards; a test that discards one itself must take it out of here
  // first.
  std::vector<BUFFER*> made;
  uint32_t default_chunk = 0;
  int default_threads = 0;
};

}  // namespace model_test
