// Saving under faults: whatever fails, the file keeps its old text whole, the buffer stays
// modified, the failure is reported, and no temporary file is left behind.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "save_fixture.h"

namespace startup_test {
namespace {

struct Fault {
  const char* name;
  void (*inject)();
  int result;
  std::string text;            // f.c afterwards
  std::vector<std::string> ls;  // the folder afterwards
  std::vector<std::string> boxes;
};

bool ENDS_WITH(const char* s, const char* end) {
  size_t n = strlen(s), m = strlen(end);
  return n >= m && strcmp(s + n - m, end) == 0;
}

const Fault kFaults[] = {
    {"ShortWriteThenFull",
     [] {
       SAVESYS.write = [](int fd, const void* p, size_t n) -> ssize_t {
         static int calls = 0;
         if (++calls % 2) return SYSTEMCALLS.write(fd, p, n / 2);
         errno = ENOSPC;
         return -1;
       };
     },
     0, "old\n", {"f.c"}, {"Disk full"}},
    {"WriteError",
     [] {
       SAVESYS.write = [](int, const void*, size_t) -> ssize_t {
         errno = EIO;
         return -1;
       };
     },
     0, "old\n", {"f.c"}, {"Disk full"}},
    {"FlushFails",
     [] {
       SAVESYS.fsync = [](int) {
         errno = EIO;
         return -1;
       };
     },
     0, "old\n", {"f.c"}, {"Error closing output file"}},
    {"DirectoryRefusesNewFiles",
     [] {
       SAVESYS.open = [](const char* p, int flags, mode_t mode) {
         if (flags & (O_CREAT | O_TMPFILE)) {
           errno = EACCES;
           return -1;
         }
         return SYSTEMCALLS.open(p, flags, mode);
       };
     },
     0, "old\n", {"f.c"}, {"Error creating output file"}},
    {"RenameFails",
     [] {
       SAVESYS.rename = [](const char* from, const char* to) {
         if (ENDS_WITH(to, "/f.c")) {
           errno = EIO;
           return -1;
         }
         return SYSTEMCALLS.rename(from, to);
       };
     },
     0, "old\n", {"f.bak", "f.c"}, {"Error renaming temporary file"}},
    {"BackupFails",
     [] {
       SAVESYS.rename = [](const char* from, const char* to) {
         if (ENDS_WITH(to, ".bak")) {
           errno = EIO;
           return -1;
         }
         return SYSTEMCALLS.rename(from, to);
       };
     },
     0, "old\n", {"f.c"}, {"Error renaming backup file BACKUP (Input/output error). Save without a backup?"}},
    // A file system without hard links: the temporary file gets a name of its own from the
    // start, and the backup is a copy.
    {"NoHardLinks",
     [] {
       SAVESYS.link = [](const char*, const char*) {
         errno = EPERM;
         return -1;
       };
     },
     1, "Xold\n", {"f.bak", "f.c"}, {}},
    {"NoUnnamedFiles",
     [] {
       SAVESYS.open = [](const char* p, int flags, mode_t mode) {
         if ((flags & O_TMPFILE) == O_TMPFILE) {
           errno = EOPNOTSUPP;
           return -1;
         }
         return SYSTEMCALLS.open(p, flags, mode);
       };
     },
     1, "Xold\n", {"f.bak", "f.c"}, {}},
};

class SaveFault : public SaveTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SaveFault, LeavesTheFileWholeAndSaysSo) {
  const Fault& f = GetParam();
  std::string path = WRITE("f.c", "old\n");
  OPEN_CHANGED(path);
  hb->answer(IDOK);
  f.inject();
  EXPECT_EQ(SAVE(), f.result);
  SAVESYS = SYSTEMCALLS;
  EXPECT_EQ(CONTENT(path), f.text);
  EXPECT_EQ(LS(), f.ls);
  std::vector<std::string> boxes = f.boxes;
  for (std::string& box : boxes)
    if (size_t at = box.find("BACKUP"); at != std::string::npos) box.replace(at, 6, PATH("f.bak"));
  EXPECT_EQ(BOXES(), boxes);
  EXPECT_EQ((CURBP->flags & BF_MODIFIED) != 0, f.result == 0);
  if (f.result == 0) {
    EXPECT_EQ(SZSTATUS, " Save failed");
    // Nothing was lost: the next save, without the fault, writes the text.
    EXPECT_EQ(SAVE(), 1);
    EXPECT_EQ(CONTENT(path), "Xold\n");
  } else {
    EXPECT_EQ(CONTENT(dir / "f.bak"), "old\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Save, SaveFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A real short write: the file size limit stops the write part of the way, as a full disk
// does. In a child process, so that the limit stays there.
TEST_F(SaveTest, AFileSizeLimitStopsTheSaveAndKeepsTheFile) {
  std::string old(64 * 1024, 'o');
  std::string path = WRITE("f.c", old + "\n");
  OPEN_CHANGED(path);
  hb->answer(IDOK);
  fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit lim{16 * 1024, 16 * 1024};
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lim);
    int r = SAVE();
    _exit(r == 0 && SZSTATUS == " Save failed" && BOXES() == std::vector<std::string>{"Disk full"} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(CONTENT(path), old + "\n");
  EXPECT_EQ(LS(), std::vector<std::string>{"f.c"});
}

// Without the privilege that passes over permissions, a read-only folder refuses the
// temporary file for real.
TEST_F(SaveTest, AReadOnlyFolderKeepsTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind this user; the injected refusal covers it";
  std::filesystem::create_directory(dir / "ro");
  std::string path = WRITE("ro/f.c", "old\n");
  OPEN_CHANGED(path);
  hb->answer(IDOK);
  ::chmod((dir / "ro").c_str(), 0555);
  EXPECT_EQ(SAVE(), 0);
  ::chmod((dir / "ro").c_str(), 0755);
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Error creating output file"});
  EXPECT_EQ(CONTENT(path), "old\n");
  EXPECT_EQ(LS(dir / "ro"), std::vector<std::string>{"f.c"});
}

}  // namespace
}  // namespace startup_test
