// An editor killed in the middle of a save: the file holds the old or the new text, whole, and
// so does its backup.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kel/files/file_identity.h"
#include "save_fixture.h"

namespace startup_test {
namespace {

TEST_F(SaveTest, AKillInTheMiddleOfASaveLeavesAWholeFile) {
  std::string lines;
  while (lines.size() < (4u << 20)) lines += std::string(79, 'x') + "\n";
  const std::string texts[] = {"A" + lines, "B" + lines};
  std::string path = WRITE("f.c", texts[0]);
  START({path});
  CONFIG.backup = 1;
  int leftovers = 0;
  for (int trial = 0; trial < 10; ++trial) {
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Saves the two texts in turn until it is killed, from the file an earlier trial left.
      CURBP->fileid = FILE_IDENTITY(path);
      for (int i = 1;; ++i) {
        CURBP->firstp->text[0] = "AB"[i % 2];
        CURBP->flags |= BF_MODIFIED;
        if (!SAVEBUFFER(CURBP)) _exit(1);
      }
    }
    usleep(static_cast<useconds_t>(3000 + trial * 2100));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saves failed before the kill";
    for (const char* name : {"f.c", "f.bak"}) {
      if (!std::filesystem::exists(PATH(name))) continue;
      std::string now = CONTENT(PATH(name));
      EXPECT_TRUE(now == texts[0] || now == texts[1]) << name << ": " << now.size() << " bytes, trial " << trial;
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    for (const std::string& n : LS()) {
      if (n == "f.c" || n == "f.bak") continue;
      ++leftovers;  // a temporary file named in the instant before its rename
      std::filesystem::remove(PATH(n));
    }
  }
  RecordProperty("leftover_temporary_files", leftovers);
  EXPECT_LE(leftovers, 2) << "the temporary file has no name while it is written";
}

}  // namespace
}  // namespace startup_test
