// What a save leaves on disk: the file with the buffer's line ends, its backup beside it under
// the right name, its mode, links and locks as they were.
#include <sys/file.h>

#include "kel/files/file.h"
#include "save_fixture.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;

// One save case. The test writes `files`, opens `open`, puts an X before its text, saves once and
// compares the whole folder tree with `after`, so a stray temporary file or an unexpected backup
// fails a row just as wrong text does.
struct Layout {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // written first
  std::string open;                                         // the file edited
  uint16_t backup;
  // Must be listed in ascending path order, because the test sorts what it finds before comparing:
  // "f.bak" comes before "f.c", but ".profile" before ".profile.bak".
  std::vector<std::pair<std::string, std::string>> after;  // every file afterwards and its text
};

// Each edited file's expected text starts with the X that OPEN_CHANGED inserts, so "a\nb" is
// expected as "Xa\nb\n": the X in front, and a line end added after b.
const Layout kLayouts[] = {
    {"BackupBesideTheFile", {{"src/main.c", "old\n"}}, "src/main.c", 1,
     {{"src/main.bak", "old\n"}, {"src/main.c", "Xold\n"}}},
    // Only the last name of the path gives the backup its name.
    {"DottedFolder", {{"proj.v2/main.c", "old\n"}}, "proj.v2/main.c", 1,
     {{"proj.v2/main.bak", "old\n"}, {"proj.v2/main.c", "Xold\n"}}},
    {"EveryExtensionGoes", {{"pack.tar.gz", "old\n"}}, "pack.tar.gz", 1,
     {{"pack.bak", "old\n"}, {"pack.tar.gz", "Xold\n"}}},
    {"DotFile", {{".profile", "old\n"}}, ".profile", 1, {{".profile", "Xold\n"}, {".profile.bak", "old\n"}}},
    // A file whose backup would be itself is saved without one, never deleted.
    {"BackupNameIsItsOwn", {{"notes.bak", "old\n"}}, "notes.bak", 1, {{"notes.bak", "Xold\n"}}},
    {"NoBackup", {{"f.c", "old\n"}}, "f.c", 0, {{"f.c", "Xold\n"}}},
    {"BackupReplaced", {{"f.c", "old\n"}, {"f.bak", "older\n"}}, "f.c", 1, {{"f.bak", "old\n"}, {"f.c", "Xold\n"}}},
    {"CrLfFile", {{"f.c", "a\r\nb\r\n"}}, "f.c", 0, {{"f.c", "Xa\r\nb\r\n"}}},
    {"CrFile", {{"f.c", "a\rb\r"}}, "f.c", 0, {{"f.c", "Xa\rb\r"}}},
    {"LfFileWithACarriageReturnInALine", {{"f.c", "a\r\nb\n"}}, "f.c", 0, {{"f.c", "Xa\r\nb\n"}}},
    {"LastLineGetsItsLineEnd", {{"f.c", "a\nb"}}, "f.c", 0, {{"f.c", "Xa\nb\n"}}},
};

class SaveLayout : public SaveTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(SaveLayout, LeavesTheFilesExpected) {
  const Layout& l = GetParam();
  for (const auto& [name, text] : l.files) WRITE(name, text);
  OPEN_CHANGED(PATH(l.open));
  CONFIG.backup = l.backup;
  ASSERT_EQ(SAVE(), 1);
  EXPECT_TRUE(hb->message_boxes.empty());
  std::vector<std::pair<std::string, std::string>> found;
  // Walks subfolders too, since some rows expect a backup inside one; paths are made relative to
  // `dir` to match the table.
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // Folders are not listed themselves, and files lying directly in a folder called "home" belong
    // to the editor, not to the case.
    if (!e.is_regular_file() || e.path().parent_path().filename() == "home") continue;
    found.emplace_back(fs::relative(e.path(), dir).string(), CONTENT(e.path()));
  }
  // Directory iteration has no defined order.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, l.after);
  EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTest, ASymbolicLinkIsSavedThroughAndStaysALink) {
  std::string real = WRITE("real/f.c", "old\n");
  // The link's target is relative and resolves from the link's own folder. The test later compares
  // this stored text, so a link rebuilt with an absolute path would fail too.
  fs::create_symlink("real/f.c", dir / "link.c");
  OPEN_CHANGED(PATH("link.c"));
  ASSERT_EQ(SAVE(), 1);
  EXPECT_TRUE(fs::is_symlink(dir / "link.c"));
  EXPECT_EQ(fs::read_symlink(dir / "link.c"), "real/f.c");
  EXPECT_EQ(CONTENT(real), "Xold\n");
  EXPECT_EQ(CONTENT(PATH("real/f.bak")), "old\n") << "the backup lies beside the file itself";
  // LS does not descend, so this shows that no link.bak and no temporary file appeared beside the
  // link.
  EXPECT_EQ(LS(), (std::vector<std::string>{"link.c", "real"}));
}

TEST_F(SaveTest, HardLinksStayOneFile) {
  std::string a = WRITE("a.c", "old\n");
  fs::create_hard_link(a, dir / "b.c");
  // Taken before the save: replacing a.c by a rename would give that name another inode and leave
  // b.c with the old text.
  ino_t inode = STAT(a).st_ino;
  OPEN_CHANGED(a);
  ASSERT_EQ(SAVE(), 1);
  EXPECT_EQ(STAT(a).st_ino, inode);
  EXPECT_EQ(STAT(PATH("b.c")).st_ino, inode);
  EXPECT_EQ(CONTENT(PATH("b.c")), "Xold\n");
  EXPECT_EQ(CONTENT(PATH("a.bak")), "old\n");
  EXPECT_NE(STAT(PATH("a.bak")).st_ino, inode) << "the backup is a copy of its own";
  EXPECT_EQ(LS(), (std::vector<std::string>{"a.bak", "a.c", "b.c"}));
}

TEST_F(SaveTest, TheModeStaysAndANewFileGetsTheUsualOne) {
  std::string a = WRITE("run.sh", "old\n");
  ::chmod(a.c_str(), 0750);
  OPEN_CHANGED(a);
  ASSERT_EQ(SAVE(), 1);
  // The mask 07777 drops the file type bits from st_mode and keeps the permissions with setuid,
  // setgid and sticky.
  EXPECT_EQ(STAT(a).st_mode & 07777, 0750u);
  EXPECT_EQ(STAT(PATH("run.bak")).st_mode & 07777, 0750u);

  // Fixes the umask so the expected mode does not depend on who runs the test: 0666 without 022 is
  // 0644. The umask belongs to the whole process, hence the old value is put back after the save.
  mode_t mask = ::umask(022);
  NEW_FILE();
  INSERTTEXT("new", 3);
  // The new buffer is given its name directly, so no dialog input is scripted here.
  CURBP->fname = PATH("new.c");
  ASSERT_EQ(SAVE(), 1);
  ::umask(mask);
  EXPECT_EQ(STAT(PATH("new.c")).st_mode & 07777, 0644u);
  EXPECT_EQ(CONTENT(PATH("new.c")), "new\n");
}

// A line of any length goes out whole, among short ones.
TEST_F(SaveTest, AVeryLongLineIsWrittenWhole) {
  // 3 MiB and 17 bytes, 3145745 in all, so the line does not end on a round block boundary.
  std::string longline(3 * 1024 * 1024 + 17, 'l');
  std::string text = "a\n" + longline + "\n" + std::string(1000, 'b') + "\nc\n";
  std::string path = WRITE("f.c", text);
  OPEN_CHANGED(path);
  ASSERT_EQ(SAVE(), 1);
  EXPECT_EQ(CONTENT(path), "X" + text);
}

TEST_F(SaveTest, AFileLockedByAnotherCopyIsLeftAlone) {
  std::string path = WRITE("f.c", "old\n");
  OPEN_CHANGED(path);
  // A second handle in this process plays the other copy and has to stay open across SAVE. The ::
  // selects the global access flag, as plain WRITE here is the helper that creates files.
  HFILE other = _lopen(path.c_str(), ::WRITE | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(other, HFILE_ERROR);
  hb->answer(IDOK);
  EXPECT_EQ(SAVE(), 0);
  _lclose(other);
  EXPECT_EQ(BOXES(), std::vector<std::string>{path + " is locked by another copy of the editor."});
  EXPECT_EQ(CONTENT(path), "old\n");
}

// With locking on, the lock follows the file: after the save it holds the new file.
TEST_F(SaveTest, TheLockMovesToTheNewFile) {
  std::string path = WRITE("f.c", "old\n");
  OPEN_CHANGED(path);
  CONFIG.locking = 1;
  // Locking was switched on only after the file was opened, so the lock is taken explicitly here.
  ASSERT_TRUE(LOCK_FILE(CURBP));
  ASSERT_EQ(SAVE(), 1);
  EXPECT_NE(CURBP->lockfh, 0);
  EXPECT_EQ(OPEN_ERROR(path), EBUSY) << "another copy finds the saved file locked";
  // A lock still held on the old file would show up as EBUSY under its backup name.
  EXPECT_EQ(OPEN_ERROR(PATH("f.bak")), 0) << "the old file is free";
}

TEST_F(SaveTest, AnUnmodifiedBufferIsNotWritten) {
  std::string path = WRITE("f.c", "old\n");
  START({path});
  struct stat before = STAT(path);
  EXPECT_EQ(SAVE(), 1);
  EXPECT_EQ(SZSTATUS, " Buffer not modified");
  // A save that replaced the file would change its inode; the same inode and the absence of f.bak
  // show that SAVE returned 1 without writing.
  EXPECT_EQ(STAT(path).st_ino, before.st_ino);
  EXPECT_EQ(LS(), std::vector<std::string>{"f.c"});
}

TEST_F(SaveTest, TheBackupToggleSaysWhatItDid) {
  START();
  BIND_KEY("Alt+Q", "toggle_backup");
  // The order matters: the first press has to turn backups off, so this relies on them being on
  // after START.
  for (const char* want : {" Backup files will not be created", " Backup files will be created"}) {
    hb->key("Alt+Q");
    RUN();
    EXPECT_EQ(SZSTATUS, want);
    // The expected setting is derived from the message: the one containing "not" goes with 0, the
    // other with 1.
    EXPECT_EQ(CONFIG.backup, std::string(want).find("not") == std::string::npos ? 1 : 0);
  }
  DEFAULT_BINDINGS();
}

}  // namespace
}  // namespace startup_test
