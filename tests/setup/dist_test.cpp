// The distribution the build makes, and the real setup program run from it headless into a
// destination and a home of the test's own.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "setup_fixture.h"

namespace setup_test {
namespace {

const fs::path kDist = fs::path(KEL_BINARY_DIR) / "dist/kel-1.00.16";

// Runs a shell command; its exit status, and its standard output in *out.
int SH(const std::string& cmd, std::string* out = nullptr) {
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string text;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) text.append(buf.data(), n);
  int st = ::pclose(p);
  if (out) *out = text;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class Dist : public SetupTest {
 protected:
  static void SetUpTestSuite() {
    built = SH("cmake --build '" KEL_BINARY_DIR "' --target dist >/dev/null 2>&1") == 0;
  }
  void SetUp() override {
    SetupTest::SetUp();
    ASSERT_TRUE(built) << "cmake --build --target dist failed";
  }
  // setup from the distribution with this test's home and directories.
  std::string SETUP(const std::string& keys, const std::string& before = "") const {
    std::string env = "HOME='" + (dir / "home").string() + "' XDG_RUNTIME_DIR='" + (dir / "run").string() +
                      "' XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                      (dir / "config").string() + "'";
    return "cd '" + dir.string() + "' && " + before + "env " + env + " '" + (dist_ / "setup").string() +
           "' --headless --size 120x30 --keys '" + keys + "' 2>&1";
  }
  fs::path installed() const { return dir / "home/.local/opt/kel"; }
  fs::path dist_ = kDist;  // the distribution run
  static bool built;
};
bool Dist::built = false;

const char* const kShipped[] = {"kel", "kel.hlp", "DEFAULT.KEY", "README", "share/icons/kel.svg"};

TEST_F(Dist, HoldsSetupAndTheFilesItsDescriptionLists) {
  for (const char* f : {"setup", "kel"}) EXPECT_EQ(::access((kDist / f).c_str(), X_OK), 0) << f;
  std::string inf = (kDist / "SETUP.INF").string();
  ASSERT_EQ(SETUPINFOSYS(INF_READ, 0, inf), 0);
  std::string t;
  const int n = static_cast<int>(SETUPINFOSYS(INF_NFILES, 0, t));
  std::vector<std::string> listed;
  for (int i = 0; i < n; ++i) {
    std::string name, d;
    SETUPINFOSYS(INF_FILENAME, i, name);
    SETUPINFOSYS(INF_FILEDIR, i, d);
    listed.push_back(d == "." ? name : d + "/" + name);
  }
  EXPECT_EQ(listed, std::vector<std::string>(std::begin(kShipped), std::end(kShipped)));
  uint64_t bytes = 0;
  for (const char* f : kShipped) bytes += fs::file_size(kDist / f);
  // At least what the files take, up to the most the description can say.
  const uint64_t needed = static_cast<uint64_t>(SETUPINFOSYS(INF_SPACENEEDED, 0, t));
  EXPECT_GE(needed * 1024, std::min<uint64_t>(bytes, 65535ull * 1024));
  EXPECT_NE(READ(kDist / "README").find("Running setup from this folder is the whole installation"), std::string::npos);
  std::string list;
  ASSERT_EQ(SH("tar tvzf '" + kDist.string() + ".tar.gz'", &list), 0);
  for (const char* f : {"setup", "SETUP.INF", "kel", "kel.hlp", "DEFAULT.KEY", "README", "share/icons/kel.svg"})
    EXPECT_NE(list.find(std::string("kel-1.00.16/") + f + "\n"), std::string::npos) << f << "\n" << list;
  EXPECT_NE(list.find("-rwx"), std::string::npos) << "the programs keep their execute bits";
}

TEST_F(Dist, InstallsIntoTheHomeAndTheMenus) {
  std::string out;
  ASSERT_EQ(SH(SETUP("<Enter><answer OK>"), &out), SETUP_INSTALLED) << out;
  for (const char* f : kShipped) {
    EXPECT_EQ(READ(installed() / f), READ(kDist / f)) << f;
    struct stat a {}, b {};
    ASSERT_EQ(::stat((kDist / f).c_str(), &a), 0);
    ASSERT_EQ(::stat((installed() / f).c_str(), &b), 0) << f;
    EXPECT_EQ(a.st_mode & 07777, b.st_mode & 07777) << f;
    EXPECT_EQ(a.st_mtim.tv_sec, b.st_mtim.tv_sec) << f;
  }
  std::string version;
  EXPECT_EQ(SH("'" + (installed() / "kel").string() + "' --version", &version), 0);
  EXPECT_EQ(version, "Varnel Editor Version 1.00.16\n");

  std::vector<fs::path> desktop, menus, directories;
  auto collect = [](const fs::path& d, const char* ext, std::vector<fs::path>& into) {
    if (fs::exists(d))
      for (const auto& e : fs::directory_iterator(d))
        if (e.path().extension() == ext) into.push_back(e.path());
  };
  collect(dir / "data/applications", ".desktop", desktop);
  collect(dir / "data/desktop-directories", ".directory", directories);
  collect(dir / "config/menus/applications-merged", ".menu", menus);
  ASSERT_EQ(desktop.size(), 1u);
  EXPECT_EQ(directories.size(), 1u);
  EXPECT_EQ(menus.size(), 1u);
  const std::string entry = READ(desktop[0]);
  EXPECT_NE(entry.find("Exec=" + (installed() / "kel").string() + "\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Terminal=true\n"), std::string::npos) << entry;
  if (SH("command -v desktop-file-validate >/dev/null") == 0) {
    std::string why;
    EXPECT_EQ(SH("desktop-file-validate '" + desktop[0].string() + "'", &why), 0) << why;
  } else {
    std::printf("note: desktop-file-validate is not installed; the menu entry is not validated\n");
  }
}

// Writes past a small file size fail as on a full disk: the report names the file and the
// error, the install is cancelled and said to be, and nothing claims success.
TEST_F(Dist, FullDestinationIsReportedAndNotInstalled) {
  std::string out;
  const int r = SH(SETUP("<Enter><screen><Esc><screen>y<screen><Enter>", "trap '' XFSZ; ulimit -f 256; "), &out);
  EXPECT_EQ(r, SETUP_NOT_INSTALLED) << out;
  EXPECT_NE(out.find("Cannot write destination file"), std::string::npos) << out;
  EXPECT_NE(out.find(strerror(EFBIG)), std::string::npos) << out;
  EXPECT_NE(out.find("has not been successfully installed"), std::string::npos) << out;
  EXPECT_EQ(out.find("installed the demo successfully"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(installed() / "kel")) << "the part written goes";
  EXPECT_FALSE(fs::exists(dir / "data/applications"));
}

TEST_F(Dist, SecondCopyEndsAtOnce) {
  int fd = ::open((dir / "run/kel-setup.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  std::string out;
  EXPECT_EQ(SH(SETUP("<Enter><answer OK>"), &out), SETUP_ALREADY_RUNNING) << out;
  EXPECT_NE(out.find("setup: Setup is already running"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(installed()));
  ::close(fd);
  EXPECT_EQ(SH(SETUP("<Enter><answer OK>"), &out), SETUP_INSTALLED) << "once the first has ended\n" << out;
}

// A file system of 512 KB of its own (a tmpfs in a mount namespace of the test's), where the
// files cannot fit; skipped where namespaces cannot be made.
class SmallDisk : public Dist {
 protected:
  void SetUp() override {
    Dist::SetUp();
    if (SH("unshare --user --map-root-user --mount true >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "no mount namespace here for a small file system";
  }
  int RUN_ON_SMALL_DISK(const std::string& keys, std::string* out) {
    fs::create_directories(dir / "small");
    WRITE(dir / "run.sh", "mount -t tmpfs -o size=512k tmpfs '" + (dir / "small").string() + "' || exit 9\n" +
                              SETUP(keys) + "\n");
    return SH("unshare --user --map-root-user --mount sh '" + (dir / "run.sh").string() + "'", out);
  }
};

// The screens' text without the boxes' sides and with every run of blanks and line ends as one
// blank: a message reads the same however its lines were broken (the folder's name, and so
// where the lines break, varies with the test's process number).
std::string FLAT(const std::string& screens) {
  std::string out;
  for (size_t i = 0; i < screens.size(); ++i) {
    bool blank = screens[i] == ' ' || screens[i] == '\n' || screens.compare(i, 3, "\u2551") == 0;
    if (screens.compare(i, 3, "\u2551") == 0) i += 2;
    if (!blank) out += screens[i];
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

// Too little room: the message says how much there is and how much is needed, and the dialog
// comes again with the default directory.
TEST_F(SmallDisk, TooLittleSpaceOffersTheDialogAgain) {
  std::string screens;
  const std::string to = (dir / "small/kel").string();
  EXPECT_EQ(RUN_ON_SMALL_DISK(to + "<Enter><screen><Enter><screen><Esc>", &screens), SETUP_NOT_INSTALLED) << screens;
  const std::string out = FLAT(screens);
  EXPECT_NE(out.find("contains 512K of free disk space"), std::string::npos) << out;
  EXPECT_NE(out.find("Setup requires a minimum of"), std::string::npos) << out;
  const size_t again = out.find("Setup will install the demo", out.find("Setup requires a minimum of"));
  ASSERT_NE(again, std::string::npos) << out;
  EXPECT_NE(out.find("~/.local/opt/kel", again), std::string::npos) << "the default is offered again\n" << out;
  EXPECT_FALSE(fs::exists(dir / "small/kel"));
}

// A description that asks for less room than the files take: the disk fills, and the install
// is reported as not done.
TEST_F(SmallDisk, FullFileSystemIsReported) {
  // The distribution copied, with a description that says it needs 1 KB.
  fs::copy(kDist, dir / "dist", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string inf = READ(dir / "dist/SETUP.INF");
  const size_t at = inf.find("SpaceNeeded = ");
  ASSERT_NE(at, std::string::npos);
  inf.replace(at, inf.find('\r', at) - at, "SpaceNeeded = 1");
  WRITE(dir / "dist/SETUP.INF", inf);
  dist_ = dir / "dist";
  std::string out;
  const std::string to = (dir / "small/kel").string();
  EXPECT_EQ(RUN_ON_SMALL_DISK(to + "<Enter><screen><Esc><screen>y<screen><Enter>", &out), SETUP_NOT_INSTALLED) << out;
  EXPECT_NE(out.find(strerror(ENOSPC)), std::string::npos) << out;
  EXPECT_NE(out.find("has not been successfully installed"), std::string::npos) << out;
  EXPECT_EQ(out.find("installed the demo successfully"), std::string::npos) << out;
}

}  // namespace
}  // namespace setup_test
