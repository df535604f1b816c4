// File handles, OpenFile's modes and the advisory lock of exclusive opens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "kernel_fixture.h"
#include "platform/kernel/kernel.h"

namespace {

// The calls that return a UINT count report failure as all bits set, which keeps 0 free to mean
// the end of the file.
constexpr UINT kFail = static_cast<UINT>(-1);

// The members are built in this order: path needs tmp, and cwd goes back to the old directory
// before tmp is removed. The file itself is not made here, so a test starts without it.
class FileTest : public testing::Test {
 protected:
  TempDir tmp;
  ScopedCwd cwd{tmp.path()};
  std::string path = tmp / "file.txt";
};

TEST_F(FileTest, ReadWriteSeekAndClose) {
  HFILE f = _lcreat(path.c_str(), 0);
  ASSERT_GT(f, 0);
  EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
  // A seek returns the new position counted from the start, so seeking to the end also gives the
  // size.
  EXPECT_EQ(_llseek(f, 0, SEEK_END_), 11);
  EXPECT_EQ(_llseek(f, 6, SEEK_BEGIN), 6);
  char buf[16] = {};
  // Five bytes are left after position 6, so the request for 16 comes back short. The buffer was
  // zeroed, which ends the string for the comparison.
  EXPECT_EQ(_lread(f, buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(_lread(f, buf, sizeof buf), 0u);
  // The reads left the position at 11, and 11 - 5 is 6. The next seek would land at -94, before
  // the start, and is refused.
  EXPECT_EQ(_llseek(f, -5, SEEK_CURRENT), 6);
  EXPECT_EQ(_llseek(f, -100, SEEK_CURRENT), -1);
  EXPECT_EQ(_lclose(f), 0);

  // A closed handle is dead for every call.
  EXPECT_EQ(_lread(f, buf, 1), kFail);
  EXPECT_EQ(_lwrite(f, "x", 1), kFail);
  EXPECT_EQ(_llseek(f, 0, SEEK_BEGIN), -1);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
  EXPECT_EQ(read_file(path), "hello world");
}

TEST_F(FileTest, ReadsAtAnOffsetLeaveThePositionAlone) {
  HFILE f = _lcreat(path.c_str(), 0);
  ASSERT_GT(f, 0);
  EXPECT_EQ(_lwrite(f, "hello world", 11), 11u);
  EXPECT_EQ(_llseek(f, 2, SEEK_BEGIN), 2);
  char buf[16] = {};
  // The arguments are the count and then the offset: 5 bytes from offset 6, while the handle's own
  // position stays at 2.
  EXPECT_EQ(_lreadat(f, buf, 5, 6), 5u);
  EXPECT_STREQ(buf, "world");
  // From offset 9 only "ld" remains. Offset 11 is the end and gives 0, while a negative offset is
  // an error.
  EXPECT_EQ(_lreadat(f, buf, sizeof buf, 9), 2u) << "less only at the end";
  EXPECT_EQ(_lreadat(f, buf, 1, 11), 0u);
  EXPECT_EQ(_lreadat(f, buf, 1, -1), kFail);
  EXPECT_EQ(_llseek(f, 0, SEEK_CURRENT), 2);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lreadat(f, buf, 1, 0), kFail);
}

// The system hands out the lowest free descriptor again at once. These handles must differ from
// one just closed, so that a stale copy fails instead of reaching the next file.
TEST_F(FileTest, HandlesAreNotReusedAtOnce) {
  HFILE a = _lcreat(path.c_str(), 0);
  ASSERT_GT(a, 0);
  ASSERT_EQ(_lclose(a), 0);
  HFILE b = _lopen(path.c_str(), READ);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  _lclose(b);
}

TEST_F(FileTest, ParseFillsTheFullPathAndOpensNothing) {
  OFSTRUCT of;
  // "sub" does not exist, yet "sub/.." cancels out: the path is worked out from its text and not
  // looked up on disk.
  EXPECT_EQ(OpenFile("sub/../new.c", &of, OF_PARSE), 0);
  EXPECT_EQ(of.szPathName, tmp / "new.c");
  EXPECT_FALSE(std::filesystem::exists(tmp / "new.c"));
  EXPECT_EQ(OpenFile("", &of, OF_PARSE), HFILE_ERROR);
}

TEST_F(FileTest, ExistCreateDeleteAndReopen) {
  OFSTRUCT of;
  EXPECT_EQ(OpenFile("file.txt", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ENOENT);

  write_file(path, "old contents");
  // Only the sign of the result matters for OF_EXIST: there is no handle to close afterwards.
  // Success also sets nErrCode back to 0 after the ENOENT above.
  EXPECT_GE(OpenFile(path.c_str(), &of, OF_EXIST), 0);
  EXPECT_EQ(of.nErrCode, 0);
  EXPECT_EQ(of.szPathName, path);

  // The relative name comes back as a full path in the OFSTRUCT, which is what lets the later
  // OF_REOPEN do without a name.
  HFILE f = OpenFile("file.txt", &of, OF_CREATE);  // truncates
  ASSERT_GT(f, 0);
  EXPECT_EQ(of.szPathName, path);
  EXPECT_EQ(_lwrite(f, "new", 3), 3u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(read_file(path), "new");

  // The name kept in the OFSTRUCT is the one deleted, whatever is passed now.
  EXPECT_GE(OpenFile(nullptr, &of, OF_DELETE | OF_REOPEN), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(OpenFile("file.txt", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ENOENT);
}

TEST_F(FileTest, ReadOpensAndTheirFailures) {
  write_file(path, "abc");
  std::filesystem::create_directory(tmp / "dir");
  OFSTRUCT of;
  HFILE f = OpenFile("file.txt", &of, OF_READ);
  ASSERT_GT(f, 0);
  EXPECT_EQ(_lwrite(f, "x", 1), kFail);  // opened for reading only
  _lclose(f);
  f = OpenFile("file.txt", &of, OF_READWRITE);
  ASSERT_GT(f, 0);
  // OF_READWRITE does not truncate: one byte is written over the first and "bc" stays.
  EXPECT_EQ(_lwrite(f, "X", 1), 1u);
  _lclose(f);
  EXPECT_EQ(read_file(path), "Xbc");

  EXPECT_EQ(OpenFile("missing", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ENOENT);
  // The system's own open accepts a directory for reading, so this refusal depends on a check of
  // the file's kind.
  EXPECT_EQ(OpenFile("dir", &of, OF_READ), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, EISDIR);
  EXPECT_EQ(OpenFile("./dir", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(_lopen("dir", READ), HFILE_ERROR);
}

TEST_F(FileTest, OpeningAFifoDoesNotWait) {
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // A plain open of a FIFO for reading waits until somebody opens it for writing, which would hang
  // the test here.
  HFILE f = _lopen(path.c_str(), READ);
  ASSERT_GT(f, 0);
  char c;
  EXPECT_EQ(_lread(f, &c, 1), 0u);  // no writer: the end at once
  _lclose(f);
}

TEST_F(FileTest, ExistFindsABareNameAlongThePath) {
  std::filesystem::create_directories(tmp / "bin");
  std::filesystem::create_directories(tmp / "elsewhere");
  write_file(tmp / "bin/tool.hlp", "");
  // The slash binds tighter than the plus, so this is "<tmp>/nothing:<tmp>/bin". The first entry
  // does not exist and must be passed over, not end the search.
  ScopedEnv env("PATH", (tmp.path() + "/nothing:" + tmp / "bin").c_str());
  // Moves to a directory without the file, so that it can only be found through PATH.
  ScopedCwd inside(tmp / "elsewhere");
  OFSTRUCT of;
  EXPECT_GE(OpenFile("tool.hlp", &of, OF_EXIST), 0);
  EXPECT_EQ(of.szPathName, tmp / "bin/tool.hlp");
  EXPECT_EQ(OpenFile("absent.hlp", &of, OF_EXIST), HFILE_ERROR);
}

// Starts with a file that has contents, so that a refused open which truncated it all the same
// would show.
class LockTest : public FileTest {
 protected:
  void SetUp() override { write_file(path, "keep"); }
  // Returns a handle that holds the lock until the caller closes it, or HFILE_ERROR when the lock
  // cannot be had.
  HFILE lock() { return _lopen(path.c_str(), WRITE | OF_SHARE_EXCLUSIVE); }  // as the editor locks
};

TEST_F(LockTest, ASecondExclusiveOrWriteOpenFails) {
  HFILE held = lock();
  ASSERT_GT(held, 0);
  OFSTRUCT of;
  // The second try comes from the same process, so a lock that only shuts out other processes
  // would not be enough.
  EXPECT_EQ(lock(), HFILE_ERROR);
  // EBUSY is the code for a file held by another exclusive open. Asking for exclusive use fails
  // even when only reading is wanted, and so does opening for writing without asking for it.
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, EBUSY);
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_READWRITE), HFILE_ERROR);
  EXPECT_EQ(_lopen(path.c_str(), WRITE), HFILE_ERROR);

  // A refused create leaves the text, and a refused delete the file.
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_CREATE), HFILE_ERROR);
  EXPECT_EQ(_lcreat(path.c_str(), 0), HFILE_ERROR);
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, EBUSY);
  // Holds only if the lock is tried before the file is emptied: truncating as part of the open
  // would have lost the text already.
  EXPECT_EQ(read_file(path), "keep");

  // The lock is advisory: a plain read still opens.
  HFILE reader = OpenFile(path.c_str(), &of, OF_READ);
  EXPECT_GT(reader, 0);
  _lclose(reader);

  EXPECT_EQ(_lclose(held), 0);
  HFILE again = lock();
  EXPECT_GT(again, 0);
  _lclose(again);
}

// Whoever can only read the file holds read locks at most (fcntl's and flock's): they keep the
// editor from locking, never from opening, saving or deleting.
TEST_F(LockTest, AReaderCannotMakeTheFileLookLocked) {
  int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // Zeroed because l_len 0 covers the file to its end and F_OFD_SETLK demands an l_pid of 0. Such
  // a lock belongs to the open file and not to the process, so it also conflicts with opens made
  // by this same test.
  struct flock l{};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &l), 0);
  // flock grants even its exclusive lock on a descriptor opened for reading only, so a mere reader
  // can hold this one.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  OFSTRUCT of;
  HFILE reader = OpenFile(path.c_str(), &of, OF_READ | OF_SHARE_EXCLUSIVE);
  EXPECT_GT(reader, 0);
  _lclose(reader);
  HFILE writer = _lopen(path.c_str(), WRITE);
  EXPECT_GT(writer, 0);
  _lclose(writer);
  // An exclusive open for writing needs a lock that the reader's lock rules out. The code is
  // EAGAIN here and EBUSY when another exclusive open is the holder, so a caller can tell the two
  // apart.
  EXPECT_EQ(OpenFile(path.c_str(), &of, OF_WRITE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, EAGAIN) << "held by something else, not by another copy";
  ::close(fd);
  HFILE held = lock();
  EXPECT_GT(held, 0);
  _lclose(held);
}

TEST_F(LockTest, AnotherProcessSeesTheLock) {
  HFILE held = lock();
  ASSERT_GT(held, 0);
  auto child_can_lock = [&] {
    pid_t pid = fork();
    // _exit skips the destructors and gtest's own ending. A normal return would let the child
    // remove the temporary directory that the parent still uses. The exit code carries the answer:
    // 0 when the child got the lock.
    if (pid == 0) _exit(lock() == HFILE_ERROR ? 1 : 0);
    int st = 0;
    waitpid(pid, &st, 0);
    // A child killed by a signal counts as not having got the lock.
    return WIFEXITED(st) && WEXITSTATUS(st) == 0;
  };
  EXPECT_FALSE(child_can_lock());
  _lclose(held);
  EXPECT_TRUE(child_can_lock());
}

}  // namespace
