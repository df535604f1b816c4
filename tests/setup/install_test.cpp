// Whole installations, headless: the files arrive with their bytes, modes and times; a failing
// disk, a cancel and a second copy leave no claim of success.
#include <sys/stat.h>

#include "setup_fixture.h"

namespace setup_test {
namespace {

struct stat STAT(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st;
}

TEST_F(SetupTest, FilesArriveWithTheirBytesModesAndTimes) {
  hb->key("Enter");  // the default destination, ~/kel
  hb->answer(IDOK);
  EXPECT_EQ(RUN(), SETUP_INSTALLED);
  EXPECT_TRUE(SHOWN(IDS_INSTALLED));
  EXPECT_FALSE(SHOWN(IDS_NOTINSTALLED));
  for (const char* f : {"a.sh", "b.txt", "share/icons/c.svg"}) {
    EXPECT_EQ(READ(dest() / f), READ(dist() / f)) << f;
    struct stat a = STAT(dist() / f), b = STAT(dest() / f);
    EXPECT_EQ(a.st_mode & 07777, b.st_mode & 07777) << f;
    EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec) << f;
    EXPECT_EQ(a.st_mtim.tv_nsec, b.st_mtim.tv_nsec) << f;
  }
  EXPECT_FALSE(fs::exists(dest() / "d.txt")) << "a skipped file is not copied";
  EXPECT_EQ(hb->message_boxes.size(), 1u) << "and asks nothing";
}

// A destination that exists already is used as it stands.
TEST_F(SetupTest, ExistingDestinationIsUsed) {
  WRITE(dest() / "mine.txt", "kept");
  WRITE(dest() / "b.txt", "an older copy that is much longer than nothing");
  hb->key("Enter");
  hb->answer(IDOK);
  RUN();
  EXPECT_EQ(READ(dest() / "mine.txt"), "kept");
  EXPECT_EQ(READ(dest() / "b.txt"), READ(dist() / "b.txt"));
}

// A destination typed in the dialog, relative to the current directory and many levels deep.
TEST_F(SetupTest, TypedDestinationWithMissingParents) {
  fs::current_path(dir);
  hb->type("deep/er/kel");
  hb->key("Enter");
  hb->answer(IDOK);
  RUN();
  EXPECT_EQ(SZDSTDIR, (dir / "deep/er/kel").string());
  EXPECT_EQ(READ(dir / "deep/er/kel/share/icons/c.svg"), "<svg/>\n");
}

// Every write fails as on a full disk: the failure is reported with the file's name, the
// install is cancelled and says so, and no message claims success.
TEST_F(SetupTest, FullDiskIsReportedAndNeverCountsAsInstalled) {
  fs::create_directories(dest());
  fs::create_symlink("/dev/full", dest() / "b.txt");
  hb->key("Enter");
  hb->answer(IDCANCEL);  // the write failed: Retry or Cancel
  hb->answer(IDYES);     // sure to cancel
  hb->answer(IDOK);      // not installed
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  ASSERT_EQ(hb->message_boxes.size(), 3u);
  EXPECT_TRUE(SHOWN(IDS_COPYWRITE));
  EXPECT_NE(hb->message_boxes[0].text.find((dest() / "b.txt").string()), std::string::npos);
  EXPECT_NE(hb->message_boxes[0].text.find(strerror(ENOSPC)), std::string::npos);
  EXPECT_TRUE(SHOWN(IDS_NOTINSTALLED));
  EXPECT_FALSE(SHOWN(IDS_INSTALLED));
  EXPECT_FALSE(SHOWN(IDS_INSTALLEDNOPM));
  EXPECT_FALSE(fs::exists(dest() / "share/icons/c.svg")) << "nothing after the cancel is copied";
}

// A missing source offers Retry and Cancel; No to "are you sure" goes back to the same file.
TEST_F(SetupTest, MissingSourceOffersRetryAndCancel) {
  fs::remove(dist() / "b.txt");
  hb->key("Enter");
  for (int a : {IDCANCEL, IDNO, IDRETRY, IDCANCEL, IDYES, IDOK}) hb->answer(a);
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  const std::string nosrc = load_string(IDS_COPYNOSRC), ask = load_string(IDS_CANCELASK);
  EXPECT_EQ(BOXES(), (std::vector<std::string>{nosrc, ask, nosrc, nosrc, ask, load_string(IDS_NOTINSTALLED)}));
  EXPECT_TRUE(fs::exists(dest() / "a.sh"));
  EXPECT_FALSE(fs::exists(dest() / "b.txt"));
}

TEST_F(SetupTest, RefusedDescriptionWritesNothing) {
  WRITE(dist() / "SETUP.INF", std::string(kInf) + "[Dirs]\n2=../outside\n");
  hb->answer(IDOK);
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  ASSERT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_TRUE(SHOWN(IDS_BADINFLINE));
  EXPECT_NE(hb->message_boxes[0].text.find("line 19"), std::string::npos) << hb->message_boxes[0].text;
  EXPECT_NE(hb->message_boxes[0].text.find(load_string(IDS_INF_DOTDOT)), std::string::npos);
  EXPECT_FALSE(fs::exists(dest()));
  EXPECT_FALSE(fs::exists(dir / "outside"));
}

TEST_F(SetupTest, MissingDescription) {
  fs::remove(dist() / "SETUP.INF");
  hb->answer(IDOK);
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  EXPECT_TRUE(SHOWN(IDS_NOINF));
  EXPECT_NE(BOXES().at(0).find((dist() / "SETUP.INF").string()), std::string::npos);
}

// Characters a menu command cannot carry are refused in the dialog, which stays; a destination
// that is a file cannot be made and the dialog comes again; Cancel there ends without a word.
TEST_F(SetupTest, DestinationsThatCannotBeUsed) {
  WRITE(dir / "afile", "x");
  hb->type(dir.string() + "/kel(2)");  // the default is selected: typing replaces it
  hb->key("Enter");
  hb->answer(IDOK);  // the characters
  hb->key("Home");
  hb->key("Shift+End");
  hb->type(dir.string() + "/afile");
  hb->key("Enter");
  hb->answer(IDOK);   // cannot be created
  hb->key("Esc");  // the dialog again: Cancel
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  std::vector<std::string> b = BOXES();
  ASSERT_EQ(b.size(), 2u) << ::testing::PrintToString(b);
  EXPECT_TRUE(SHOWN(IDS_BADDSTCHARS));
  EXPECT_TRUE(SHOWN(IDS_NODIR));
  EXPECT_FALSE(fs::exists(dir / "kel(2)"));
  EXPECT_FALSE(fs::exists(dest()));
}

// A name typed without those characters whose full path holds them, from the home or the
// current directory: refused in the dialog before anything is made or copied.
struct FullPathCase {
  const char* name;
  const char* home;  // below the test's folder
  const char* cwd;
  const char* typed;
};
class FullPath : public SetupTest, public ::testing::WithParamInterface<FullPathCase> {};

TEST_P(FullPath, IsCheckedForCommandChars) {
  const FullPathCase& c = GetParam();
  fs::create_directories(dir / c.home);
  fs::create_directories(dir / c.cwd);
  ::setenv("HOME", (dir / c.home).c_str(), 1);
  fs::current_path(dir / c.cwd);
  hb->type(c.typed);
  hb->key("Enter");
  hb->answer(IDOK);  // the characters
  hb->key("Esc");    // the dialog again: Cancel
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  ASSERT_EQ(hb->message_boxes.size(), 1u) << ::testing::PrintToString(BOXES());
  EXPECT_TRUE(SHOWN(IDS_BADDSTCHARS));
  EXPECT_FALSE(fs::exists(dir / c.cwd / "kel"));
  EXPECT_FALSE(fs::exists(dir / c.home / "kel"));
  EXPECT_FALSE(fs::exists(dir / "data"));
}

INSTANTIATE_TEST_SUITE_P(Table, FullPath,
                         ::testing::Values(FullPathCase{"ParenInHome", "home (2)", ".", "~/kel"},
                                           FullPathCase{"CommaInCurrentDirectory", "home", "a,b", "kel"},
                                           FullPathCase{"BracketsInCurrentDirectory", "home", "[x]", "kel"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A destination longer than any old field: installed there, and named whole in the menu entry.
TEST_F(SetupTest, DestinationOfAnyLength) {
  fs::path to = dir;
  for (int i = 0; i < 5; ++i) to /= std::string(60, static_cast<char>('p' + i));
  hb->type(to.string());
  hb->key("Enter");
  hb->answer(IDOK);
  EXPECT_EQ(RUN(), SETUP_INSTALLED);
  EXPECT_EQ(SZDSTDIR, to.string());
  EXPECT_EQ(READ(to / "share/icons/c.svg"), "<svg/>\n");
  bool named = false;
  for (const auto& e : fs::directory_iterator(dir / "data/applications"))
    named = named || READ(e.path()).find("Exec=" + (to / "a.sh").string() + "\n") != std::string::npos;
  EXPECT_TRUE(named);
}

// The terminal hangs up while the files are copied: the install stops as cancelled, and the
// questions nobody can answer do not hold it up.
TEST_F(SetupTest, HangupStopsTheCopy) {
  fs::create_directories(dest());
  fs::create_symlink("/dev/full", dest() / "a.sh");  // a failure that would ask Retry or Cancel
  hb->key("Enter");
  hb->hangup();
  EXPECT_EQ(RUN(), SETUP_NOT_INSTALLED);
  EXPECT_TRUE(SHOWN(IDS_NOTINSTALLED));
  EXPECT_FALSE(SHOWN(IDS_INSTALLED));
  EXPECT_FALSE(fs::exists(dest() / "b.txt"));
}

// A second copy ends at once: no window, no message, nothing read from the script.
TEST_F(SetupTest, SecondCopyEndsAtOnce) {
  std::string why;
  ASSERT_EQ(SETUP_LOCK(why), 1) << why;
  hb->key("Enter");
  EXPECT_EQ(RUN(), SETUP_ALREADY_RUNNING);
  EXPECT_TRUE(hb->message_boxes.empty());
  EXPECT_EQ(hb->pending(), 1u);
  EXPECT_FALSE(fs::exists(dest()));
  SETUP_UNLOCK();
  ASSERT_EQ(SETUP_LOCK(why), 1) << "the lock goes with its holder";
  SETUP_UNLOCK();
}

}  // namespace
}  // namespace setup_test
