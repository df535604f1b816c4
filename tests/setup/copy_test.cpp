// Copying one file, and the copy of them all with its status window and Cancel.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "setup_fixture.h"

namespace setup_test {
namespace {

struct CopyCase {
  const char* name;
  const char* source;  // relative to the test's folder unless absolute
  const char* destination;
  int result;
  int error;
};

const CopyCase kCopies[] = {
    {"Done", "dist/b.txt", "out.txt", COPY_DONE, 0},
    {"EmptyFile", "empty", "out.txt", COPY_DONE, 0},
    {"OntoItself", "dist/b.txt", "dist/./b.txt", COPY_DONE, 0},  // left whole
    {"MissingSource", "dist/none", "out.txt", COPY_NOSOURCE, ENOENT},
    {"SourceIsADirectory", "dist", "out.txt", COPY_NOSOURCE, EISDIR},
    {"NoDestinationDirectory", "dist/b.txt", "no/such/out.txt", COPY_NODEST, ENOENT},
    {"FullDisk", "dist/b.txt", "/dev/full", COPY_WRITE, ENOSPC},
    // A read that fails (this process's memory, unmapped at 0) ends the copy at once.
    {"FailingRead", "/proc/self/mem", "out.txt", COPY_READ, EIO},
};

class Copy : public SetupTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(Copy, ReportsWhatFailed) {
  const CopyCase& c = GetParam();
  WRITE(dir / "empty", "");
  auto at = [&](const char* p) { return p[0] == '/' ? std::string(p) : (dir / p).string(); };
  const std::string before = c.result == COPY_DONE ? READ(at(c.source)) : "";
  int err = -1;
  EXPECT_EQ(COPYFILE(at(c.source), at(c.destination), &err), c.result);
  EXPECT_EQ(err, c.error) << strerror(err);
  if (c.result == COPY_DONE) {
    EXPECT_EQ(READ(at(c.destination)), before);
  } else if (c.destination[0] != '/') {
    EXPECT_FALSE(fs::exists(at(c.destination))) << "a failed copy leaves no file";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Copy, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return std::string(info.param.name); });

// Installing again while the editor of the last install runs: its file cannot be opened for
// writing, so it is replaced, and the running program goes on with the old one.
TEST_F(SetupTest, CopyOverARunningProgram) {
  std::string running = (dir / "running").string();
  fs::copy_file("/bin/sleep", running);
  std::string arg = "30";
  char* argv[] = {running.data(), arg.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, running.c_str(), nullptr, nullptr, argv, environ), 0);
  int err = -1;
  EXPECT_EQ(COPYFILE((dist() / "a.sh").string(), running, &err), COPY_DONE) << strerror(err);
  EXPECT_TRUE(READ(running) == READ(dist() / "a.sh")) << "the new file in its place";
  EXPECT_EQ(::kill(pid, 0), 0) << "the program runs on";
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// The status text of each file as it is shown; Cancel pressed while the third is named.
WNDPROC STATICPROC = nullptr;
HWND STATUS = 0;
std::vector<std::string> TEXTS;
LRESULT WATCH(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SETTEXT && lp) {
    TEXTS.emplace_back(reinterpret_cast<const char*>(lp));
    if (TEXTS.back() == "Copying c.svg") PostMessage(STATUS, WM_COMMAND, IDCANCEL, 0);
  }
  return CallWindowProc(STATICPROC, h, msg, wp, lp);
}

TEST_F(SetupTest, CancelMidwayStopsBeforeTheNextFile) {
  REGISTER_SETUP_RESOURCES();
  std::string inf = (dist() / "SETUP.INF").string();
  ASSERT_EQ(SETUPINFOSYS(INF_READ, 0, inf), 0);
  SZSRCDIR = dist().string() + "/";
  SZDSTDIR = dest().string();
  HINST = 1;
  fs::create_directories(dest() / "share/icons");
  STATUS = CreateDialog(1, IDD_STATUS, 0, STATUSDLGPROC);
  ASSERT_TRUE(STATUS);
  ShowWindow(STATUS, SW_SHOWNORMAL);
  HWND text = GetDlgItem(STATUS, IDC_STATUSTEXT);
  STATICPROC = reinterpret_cast<WNDPROC>(GetWindowLongPtr(text, GWL_WNDPROC));
  SetWindowLongPtr(text, GWL_WNDPROC, reinterpret_cast<intptr_t>(&WATCH));
  TEXTS.clear();
  hb->answer(IDNO);  // not sure: the copy goes on
  EXPECT_EQ(COPYALLFILES(STATUS), 1) << "No to the question lets the copy finish";
  EXPECT_TRUE(fs::exists(dest() / "share/icons/c.svg"));
  fs::remove_all(dest());
  fs::create_directories(dest() / "share/icons");
  TEXTS.clear();
  hb->answer(IDYES);  // this time sure: the copy stops before the next file
  EXPECT_EQ(COPYALLFILES(STATUS), 0);
  EXPECT_EQ(TEXTS, (std::vector<std::string>{"Copying a.sh", "Copying b.txt", "Copying c.svg"}));
  EXPECT_TRUE(fs::exists(dest() / "a.sh"));
  EXPECT_TRUE(fs::exists(dest() / "b.txt"));
  EXPECT_FALSE(fs::exists(dest() / "share/icons/c.svg"));
  EXPECT_EQ(hb->message_boxes.size(), 2u);
  EXPECT_TRUE(COPY_CANCELLED(STATUS));
  DestroyWindow(STATUS);
}

}  // namespace
}  // namespace setup_test
