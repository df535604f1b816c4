// The About box's figures are the system's own.
#include <fstream>
#include <string>

#include "kel/core/init.h"
#include "kel/resources/resources.h"
#include "startup_fixture.h"

namespace {

std::string ABOUTMEMORY;

// The About box's own procedure, read back once it has filled its items.
BOOL READINGDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  BOOL r = ABOUTDLG(dlg, msg, wp, lp);
  if (msg == WM_INITDIALOG) {
    char buf[128] = {0};
    GetDlgItemText(dlg, 791, buf, sizeof buf);
    ABOUTMEMORY = buf;
    EndDialog(dlg, 1);
  }
  return r;
}

// MemAvailable of /proc/meminfo in kB, 0 without one.
unsigned long long MEMAVAILABLE() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  unsigned long long kb = 0;
  while (std::getline(in, line))
    if (std::sscanf(line.c_str(), "MemAvailable: %llu", &kb) == 1) return kb;
  return 0;
}

class AboutBox : public startup_test::EditorTest {};

// The figure is what the system reports as available, also past 4 GB (a 32-bit figure gave
// 4194303K there).
TEST_F(AboutBox, ShowsTheAvailableMemory) {
  START();
  ASSERT_EQ(DialogBox(HINST, IDD_ABOUT, HWNDFRAME, READINGDLG), 1);
  unsigned long long want = MEMAVAILABLE();
  if (!want) GTEST_SKIP() << "no MemAvailable in /proc/meminfo";
  unsigned long long shown = 0;
  ASSERT_EQ(std::sscanf(ABOUTMEMORY.c_str(), "Free memory: %lluK", &shown), 1) << ABOUTMEMORY;
  // Memory moves while the test runs: a tenth either way.
  EXPECT_GT(shown, want - want / 10) << ABOUTMEMORY;
  EXPECT_LT(shown, want + want / 10) << ABOUTMEMORY;
}

}  // namespace
