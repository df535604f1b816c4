// The whole editor started headless in a folder of its own: files written there, the editor's
// home there too, and the start-up run up to its message loop.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kel/commands/bind.h"
#include "kel/core/buffer.h"
#include "kel/core/error.h"
#include "kel/core/init.h"
#include "kel/core/memory.h"
#include "kel/core/startup.h"
#include "kel/core/window.h"
#include "kel/files/file_open.h"
#include "kel/files/filedlg_open.h"
#include "kel/kel.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"
#include "kel/screen/document.h"
#include "kel/screen/frame.h"
#include "platform/backend/headless.h"

namespace startup_test {

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("kel_startup_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "home");
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    ::setenv("KEL_HOME", (dir / "home").c_str(), 1);
    hb = &platform::use_headless(80, 25);
    SCRIPT_DONE = [this] { return hb->script_empty(); };
  }

  void TearDown() override {
    FORGET();
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(dir);
    ::unsetenv("KEL_HOME");
  }

  // Ends the editor's state as if the program had ended, files and home kept.
  void FORGET() {
    NXALLOCLEFT = -1;
    if (HWNDFRAME && IsWindow(HWNDFRAME)) {
      EXITING = 1;
      DestroyWindow(HWNDFRAME);
    }
    while (Window::wheadp) delete Window::wheadp;
    while (BHEADP) BDISCARD(BHEADP);
    HWNDFRAME = HWNDCLIENT = HWNDSTATUS = HWNDACTIVE = 0;
    CURWP = nullptr;
    CURBP = nullptr;
    Window::nCount = 0;
    EXITING = VIRGIN = NUNTITLED = READONLY = 0;
    MEM_ERROR = 0;
    FORGET_MENUS();
    SCRIPT_DONE = nullptr;
    CONFIG = ConfigInfo{};
  }
  // A new run of the editor in the same folder and home, after the last one ended.
  // The answers go to the first message boxes of its start-up.
  void RESTART(const std::vector<std::string>& words = {}, const std::vector<int>& answers = {}) {
    FORGET();
    hb = &platform::use_headless(80, 25);
    SCRIPT_DONE = [this] { return hb->script_empty(); };
    for (int a : answers) hb->answer(a);
    START(words);
  }

  // Runs start-up with these command-line words; every message box it shows is answered OK.
  void START(const std::vector<std::string>& words = {}) {
    for (int i = 0; i < 8; ++i) hb->answer(IDOK);
    ASSERT_EQ(WINMAIN(1, words, SW_SHOWNORMAL), ENDED_BY_SCRIPT);
    hb->answers.clear();
  }
  // Runs what the script queued since, as the main loop does.
  void RUN() { ASSERT_EQ(MESSAGELOOP(), ENDED_BY_SCRIPT); }

  std::string WRITE(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string PATH(const std::string& name) const { return (dir / name).string(); }

  // The file names (or titles of untitled buffers) of the views, in view-list order.
  static std::vector<std::string> TITLES() {
    std::vector<std::string> v;
    for (Window* w = Window::wheadp; w; w = w->wnextp) v.push_back(w->title);
    return v;
  }
  static std::string WINDOWTEXT(HWND h) {
    char buf[4096] = {0};
    GetWindowText(h, buf, sizeof buf);
    return buf;
  }
  std::vector<std::string> BOXES() const {
    std::vector<std::string> v;
    for (const auto& m : hb->message_boxes) v.push_back(m.text);
    return v;
  }

  std::filesystem::path dir, old_cwd;
  platform::HeadlessBackend* hb = nullptr;
};

// Key scripts for dialogs: one list after another, Tab n times, and the keys that clear the
// focused field (any the settings can hold) and type text into it.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
inline std::vector<std::string> TABS(int n) { return std::vector<std::string>(static_cast<size_t>(n), "Tab"); }
inline std::vector<std::string> TYPED(const std::string& text) {
  std::vector<std::string> k = {"End"};
  for (int i = 0; i < 140; ++i) k.push_back("BkSp");
  for (char c : text) k.push_back(std::string(1, c));
  return k;
}

}  // namespace startup_test
