// Saving while another user or program works in the same folder: links swapped in, files
// changed or replaced, backup names taken. Whatever they do, no byte reaches a file the editor
// did not open, and the victim's file keeps its text and its access. The other user is played
// by a second uid in a child process; swaps during a save run between the save's own steps.
#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "kel/files/file_identity.h"
#include "save_fixture.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t OTHER = 65534;  // the other user, who shares the folder
constexpr gid_t TEAM = 65534;
constexpr uid_t SAVER = 65533;  // a user of TEAM who saves OTHER's file

std::function<void(const char*)> ON_STEP;
void STEP(const char* name, const char*) {
  if (ON_STEP) ON_STEP(name);
}

class OthersTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "playing another user needs a second uid";
    ::chmod(dir.c_str(), 0755);  // the other users reach the shared folder whatever the umask
    shared = dir / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    victim = WRITE("victim", "secret\n");  // the editor's user's own private file
    ::chmod(victim.c_str(), 0600);
  }
  void TearDown() override {
    ON_STEP = nullptr;
    SaveTest::TearDown();
  }
  // Runs fn as uid (in gid and its groups) in a child; its result, or -1.
  static int AS_USER(uid_t uid, gid_t gid, const std::function<int()>& fn) {
    fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
      gid_t groups[] = {gid};
      if (::setgroups(1, groups) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(99);
      _exit(fn());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  static int AS_OTHER(const std::function<int()>& fn) { return AS_USER(OTHER, TEAM, fn); }
  // The other user's file in the shared folder, opened and changed by the editor.
  std::string OTHERS_FILE(const std::string& name = "f.c") {
    std::string path = (shared / name).string();
    EXPECT_EQ(AS_OTHER([&] {
                int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                return fd >= 0 && ::write(fd, "old\n", 4) == 4 && ::fchmod(fd, 0666) == 0 ? 0 : 1;
              }),
              0);
    OPEN_CHANGED(path);
    return path;
  }
  // The victim is as it was, and no other file holds its text.
  void VICTIM_UNTOUCHED() {
    struct stat st{};
    ASSERT_EQ(::lstat(victim.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_nlink, 1u) << "no name of the victim was made";
    EXPECT_EQ(CONTENT(victim), "secret\n");
    for (const auto& e : fs::directory_iterator(shared))
      if (!e.is_symlink() && e.is_regular_file()) {
        EXPECT_EQ(CONTENT(e.path()).find("secret"), std::string::npos) << e.path();
      }
  }
  static std::string LINK_OF(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(p) ? fs::read_symlink(p, ec).string() : std::string();
  }

  fs::path shared;
  std::string victim;
};

// What the other user does.
struct Attack {
  const char* name;
  int (*run)(const std::string& file, const std::string& victim);
};
const Attack kAttacks[] = {
    {"LinkToTheVictim",
     [](const std::string& f, const std::string& v) -> int { return ::unlink(f.c_str()) || ::symlink(v.c_str(), f.c_str()); }},
    {"FileMovedAsideAndAnotherPutThere",
     [](const std::string& f, const std::string&) -> int {
       std::string aside = f + ".old";
       int fd = -1;
       return ::rename(f.c_str(), aside.c_str()) ||
              (fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) < 0 || ::write(fd, "theirs\n", 7) != 7;
     }},
};

// Between the save's own steps: the checks stand, so the save goes on; it replaces the name
// and writes nothing through what was put there.
struct Swap {
  const char* step;
  Attack attack;
};
class SwapDuringSave : public OthersTest, public ::testing::WithParamInterface<Swap> {};

TEST_P(SwapDuringSave, WritesNothingThroughTheSwap) {
  const Swap& s = GetParam();
  std::string f = OTHERS_FILE();
  std::string v = victim;
  ON_STEP = [&](const char* step) {
    if (strcmp(step, s.step) == 0) {
      ASSERT_EQ(AS_OTHER([&] { return s.attack.run(f, v); }), 0);
    }
  };
  SAVESYS.step = STEP;
  EXPECT_EQ(SAVE(), 1);
  VICTIM_UNTOUCHED();
  EXPECT_FALSE(fs::is_symlink(f));
  EXPECT_EQ(CONTENT(f), "Xold\n");
  EXPECT_EQ(CONTENT(shared / "f.bak"), "old\n") << "the backup is of the file that was opened";
}

INSTANTIATE_TEST_SUITE_P(Save, SwapDuringSave,
                         ::testing::Values(Swap{"checked", kAttacks[0]}, Swap{"written", kAttacks[0]},
                                           Swap{"backup", kAttacks[0]}, Swap{"checked", kAttacks[1]},
                                           Swap{"written", kAttacks[1]}, Swap{"backup", kAttacks[1]}),
                         [](const auto& info) {
                           return std::string(info.param.attack.name) + "At_" + info.param.step;
                         });

// Between the reading and the save: the save notices and asks. No leaves everything as the other
// user left it; Yes gives the name a file of its own, never writing through a new link.
struct Answer {
  const char* name;
  int answer;
};
class SwapBeforeSave : public OthersTest,
                       public ::testing::WithParamInterface<std::tuple<Attack, Answer>> {};

TEST_P(SwapBeforeSave, AsksAndNeverWritesThroughIt) {
  const auto& [attack, answer] = GetParam();
  std::string f = OTHERS_FILE();
  std::string v = victim;
  ASSERT_EQ(AS_OTHER([&] { return attack.run(f, v); }), 0);
  std::string link = LINK_OF(f), before = CONTENT(f);
  hb->answer(answer.answer);
  EXPECT_EQ(SAVE(), answer.answer == IDYES ? 1 : 0);
  EXPECT_EQ(BOXES(), std::vector<std::string>{f + " is no longer the file that was opened. Save anyway?"});
  VICTIM_UNTOUCHED();
  if (answer.answer == IDYES) {
    EXPECT_FALSE(fs::is_symlink(f));
    EXPECT_EQ(CONTENT(f), "Xold\n");
    EXPECT_FALSE(fs::exists(shared / "f.bak")) << "no backup of a file that was not opened";
    EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
  } else {
    EXPECT_EQ(LINK_OF(f), link);
    EXPECT_EQ(CONTENT(f), before);
    EXPECT_TRUE(CURBP->flags & BF_MODIFIED) << "the text stays unsaved";
  }
}

INSTANTIATE_TEST_SUITE_P(Save, SwapBeforeSave,
                         ::testing::Combine(::testing::ValuesIn(kAttacks),
                                            ::testing::Values(Answer{"Yes", IDYES}, Answer{"No", IDNO})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A file changed by another program since it was read: one question, Yes saves, No does not; a
// file deleted meanwhile is saved without a word.
struct Change {
  const char* name;
  void (*change)(const std::string& path);
  int answer;  // 0: no question
  int result;
  std::string after;
};
const Change kChanges[] = {
    {"AppendedYes", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\n"; }, IDYES, 1, "Xold\n"},
    {"AppendedNo", [](const std::string& p) { std::ofstream(p, std::ios::app) << "more\n"; }, IDNO, 0, "old\nmore\n"},
    // The same size, only the time moved on.
    {"TouchedNo",
     [](const std::string& p) {
       struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
       ::utimensat(AT_FDCWD, p.c_str(), times, 0);
     },
     IDNO, 0, "old\n"},
    {"Deleted", [](const std::string& p) { ::unlink(p.c_str()); }, 0, 1, "Xold\n"},
};
class ChangedSince : public SaveTest, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangedSince, AsksOnceBeforeOverwriting) {
  const Change& c = GetParam();
  std::string path = WRITE("f.c", "old\n");
  OPEN_CHANGED(path);
  c.change(path);
  if (c.answer) hb->answer(c.answer);
  EXPECT_EQ(SAVE(), c.result);
  std::vector<std::string> asked;
  if (c.answer) asked.push_back(path + " has been changed by another program. Save anyway?");
  EXPECT_EQ(BOXES(), asked);
  EXPECT_EQ(CONTENT(path), c.after);
  // After a save the file is as the editor last saw it: the next save asks nothing.
  if (c.result) {
    INSERTTEXT("Y", 1);
    EXPECT_EQ(SAVE(), 1);
    EXPECT_EQ(BOXES(), asked);
  }
}

INSTANTIATE_TEST_SUITE_P(Save, ChangedSince, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A name that held nothing when the buffer got it is created exclusively: a link put there
// meanwhile is asked about before the save, and refused during it.
TEST_F(OthersTest, ANewFileIsNeverCreatedThroughALink) {
  std::string n = (shared / "n.c").string(), v = victim;
  START();
  INSERTTEXT("new", 3);
  CURBP->fname = n;
  CURBP->fileid = FILE_IDENTITY(n);
  ON_STEP = [&](const char* step) {
    if (strcmp(step, "checked") == 0) {
      ASSERT_EQ(AS_OTHER([&] { return ::symlink(v.c_str(), n.c_str()); }), 0);
    }
  };
  SAVESYS.step = STEP;
  hb->answer(IDOK);
  EXPECT_EQ(SAVE(), 0);
  EXPECT_EQ(BOXES(), std::vector<std::string>{n + " is no longer the file that was opened."});
  VICTIM_UNTOUCHED();
  EXPECT_EQ(LINK_OF(n), victim);

  SAVESYS.step = SYSTEMCALLS.step;
  hb->message_boxes.clear();
  hb->answer(IDNO);
  EXPECT_EQ(SAVE(), 0);
  EXPECT_EQ(BOXES(), std::vector<std::string>{n + " is no longer the file that was opened. Save anyway?"});
  VICTIM_UNTOUCHED();
}

// In a shared folder the backup of another user's file is a copy: a link there would give its
// owner a name of it that outlives the editor's user's rights.
TEST_F(OthersTest, TheBackupOfAnotherUsersFileInASharedFolderIsACopy) {
  std::string f = OTHERS_FILE();
  ino_t inode = STAT(f).st_ino;
  ASSERT_EQ(SAVE(), 1);
  struct stat bak = STAT((shared / "f.bak").string());
  EXPECT_NE(bak.st_ino, inode);
  EXPECT_EQ(bak.st_uid, OTHER);
  EXPECT_EQ(CONTENT(shared / "f.bak"), "old\n");
  EXPECT_EQ(STAT(f).st_uid, OTHER) << "the file stays its owner's";
}

// Another user's file, group-writable for a team the saver belongs to: it stays its owner's,
// with its group, written in place after a copied backup.
TEST_F(OthersTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
  std::string f = OTHERS_FILE();
  ASSERT_EQ(::chown(f.c_str(), OTHER, TEAM), 0);
  ASSERT_EQ(::chmod(f.c_str(), 0664), 0);
  struct stat before = STAT(f);
  EXPECT_EQ(AS_USER(SAVER, TEAM, [this] { return SAVE() == 1 && hb->message_boxes.empty() ? 0 : 1; }), 0);
  struct stat after = STAT(f);
  EXPECT_EQ(CONTENT(f), "Xold\n");
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, OTHER);
  EXPECT_EQ(after.st_gid, TEAM);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(CONTENT(shared / "f.bak"), "old\n");
}

std::string ACL_TEXT(const std::string& path) {
  acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (!acl) return "none";
  char* text = acl_to_any_text(acl, nullptr, ',', 0);
  std::string s = text ? text : "";
  acl_free(text);
  acl_free(acl);
  return s;
}

std::string XATTR(const std::string& path, const char* name) {
  char buf[256];
  ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
  return n < 0 ? std::string("none") : std::string(buf, static_cast<size_t>(n));
}

// The ACL and the extended attributes go to the new file; the group keeps its own rights, not
// the mask's.
TEST_F(SaveTest, TheAclAndExtendedAttributesStay) {
  std::string path = WRITE("f.c", "old\n");
  const char* text = "user::rw-,user:65534:r--,group::---,mask::r--,other::---";
  acl_t acl = acl_from_text(text);
  ASSERT_TRUE(acl);
  int set = acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl);
  acl_free(acl);
  if (set != 0 || ::setxattr(path.c_str(), "user.kel", "1", 1, 0) != 0)
    GTEST_SKIP() << "this file system holds no ACL or extended attributes";
  std::string want = ACL_TEXT(path);
  OPEN_CHANGED(path);
  ASSERT_EQ(SAVE(), 1);
  EXPECT_EQ(CONTENT(path), "Xold\n");
  EXPECT_EQ(ACL_TEXT(path), want);
  EXPECT_EQ(XATTR(path, "user.kel"), "1");
  EXPECT_EQ(ACL_TEXT(PATH("f.bak")), want);
}

// Another user who can only read the file holds every lock a reader can take: the file still
// opens and saves; with locking on, the editor says it goes on without a lock of its own.
TEST_F(OthersTest, AReadersLocksNeitherBlockNorPassForAnotherCopy) {
  std::string path = WRITE("a.c", "old\n");
  ::chmod(path.c_str(), 0644);
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(30);  // never outlives a test that stopped half-way
    ::close(done[1]);
    if (::setgid(TEAM) != 0 || ::setuid(OTHER) != 0) _exit(1);
    int fd = ::open(path.c_str(), O_RDONLY);
    struct flock l{};
    l.l_type = F_RDLCK;
    l.l_whence = SEEK_SET;
    char c = 'x';
    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &l) != 0 || ::flock(fd, LOCK_SH) != 0 || ::write(ready[1], &c, 1) != 1) _exit(1);
    _exit(::read(done[0], &c, 1) >= 0 ? 0 : 1);  // holds the locks until the test lets go
  }
  // However the test ends, the reader goes.
  struct Reader {
    pid_t pid;
    int fds[4];
    int status = -1;
    ~Reader() {
      for (int fd : fds) ::close(fd);
      if (status < 0) ::waitpid(pid, nullptr, 0);
    }
  } reader{pid, {ready[0], ready[1], done[0], done[1]}};
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  START();
  CONFIG.locking = 1;
  hb->answer(IDOK);
  EXPECT_EQ(ADDFILE(path.c_str(), 0, 0, 1), 1);
  EXPECT_EQ(BOXES(), std::vector<std::string>{path + " is locked by another program; it is edited without a lock."});
  ASSERT_EQ(CURBP->fname, path);
  INSERTTEXT("X", 1);
  EXPECT_EQ(SAVE(), 1);
  EXPECT_EQ(CONTENT(path), "Xold\n");
  EXPECT_GT(CURBP->lockfh, 0) << "the new file has no reader's lock";
  ::close(done[1]);
  reader.fds[3] = -1;
  reader.status = 0;
  ASSERT_EQ(::waitpid(pid, &reader.status, 0), pid);
  EXPECT_TRUE(WIFEXITED(reader.status) && WEXITSTATUS(reader.status) == 0);
}

// Opening a file to edit it reads it and asks whether it may be written; it is never opened for
// writing, which watchers of the file would take for a change.
TEST_F(SaveTest, OpeningAFileNeverOpensItForWriting) {
  std::string path = WRITE("f.c", "old\n");
  int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_ALL_EVENTS), 0);
  START({path});
  ASSERT_EQ(CURBP->fname, path);
  uint32_t seen = 0;
  alignas(struct inotify_event) char buf[4096];
  for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n; p += sizeof(struct inotify_event) + reinterpret_cast<struct inotify_event*>(p)->len)
      seen |= reinterpret_cast<struct inotify_event*>(p)->mask;
  ::close(watch);
  EXPECT_TRUE(seen & IN_OPEN);
  EXPECT_FALSE(seen & (IN_CLOSE_WRITE | IN_MODIFY)) << std::hex << seen;
}

// A backup name taken by something that cannot be replaced: the reason, and the choice to save
// without the backup.
class BackupNameTaken : public SaveTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackupNameTaken, SaysWhyAndOffersToSaveWithoutIt) {
  int answer = GetParam();
  std::string path = WRITE("main.c", "old\n");
  fs::create_directory(dir / "main.bak");
  WRITE("main.bak/keep", "k\n");
  OPEN_CHANGED(path);
  hb->answer(answer);
  EXPECT_EQ(SAVE(), answer == IDYES);
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Error renaming backup file " + PATH("main.bak") +
                                              " (Is a directory). Save without a backup?"});
  EXPECT_EQ(CONTENT(path), answer == IDYES ? "Xold\n" : "old\n");
  EXPECT_EQ(CONTENT(dir / "main.bak/keep"), "k\n");
  EXPECT_EQ(LS(), (std::vector<std::string>{"main.bak", "main.c"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Save, BackupNameTaken, ::testing::Values(IDNO, IDYES),
                         [](const auto& info) { return std::string(info.param == IDYES ? "Yes" : "No"); });

// As root every file is writable: one that says otherwise is asked about first.
class WriteProtected : public SaveTest, public ::testing::WithParamInterface<std::tuple<mode_t, int>> {};

TEST_P(WriteProtected, IsAskedAboutFirst) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can open a write-protected file for editing";
  const auto& [mode, answer] = GetParam();
  std::string path = WRITE("f.c", "old\n");
  ::chmod(path.c_str(), mode);
  OPEN_CHANGED(path);
  hb->answer(answer);
  EXPECT_EQ(SAVE(), answer == IDYES);
  EXPECT_EQ(BOXES(), std::vector<std::string>{path + " is write-protected. Save anyway?"});
  EXPECT_EQ(CONTENT(path), answer == IDYES ? "Xold\n" : "old\n");
  EXPECT_EQ(STAT(path).st_mode & 07777, mode);
}

INSTANTIATE_TEST_SUITE_P(Save, WriteProtected,
                         ::testing::Combine(::testing::Values(0444, 0000), ::testing::Values(IDNO, IDYES)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Mode444" : "Mode000") +
                                  (std::get<1>(info.param) == IDYES ? "Yes" : "No");
                         });

}  // namespace
}  // namespace startup_test
