// A distribution folder, a home and a runtime directory of their own, and the setup program run
// headless on them.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/win.h"
#include "setup/resources/setupres.h"
#include "setup/setup.h"
#include "setup/setupinf.h"

namespace setup_test {

namespace fs = std::filesystem;

// The bytes are read as they are. A file that cannot be opened gives an empty string, not an
// error, so existence needs its own check.
inline std::string READ(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary, so the text is written and closed before chmod. That lets a file be
// made read-only (0444) and gives the exact mode whatever the umask.
inline void WRITE(const fs::path& p, const std::string& text, mode_t mode = 0644) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  ::chmod(p.c_str(), mode);
}

// A distribution of three files: a program, a text and an icon below two directory levels.
constexpr char kInf[] =
    "[Application]\n"
    "AppName=Kel Test\n"
    "DefDir=~/kel\n"
    "SpaceNeeded=1\n"
    "DefPMGroup=KEL.GRP,Kel Test\n"
    "[Disks]\n"
    "1=Distribution\n"
    "[Dirs]\n"
    "0=.\n"
    "1=share/icons\n"
    "[Files]\n"
    "Program,a.sh,0,1,N\n"
    "Text,b.txt,0,1,N\n"
    "Icon,c.svg,1,1,N\n"
    "Not shipped,d.txt,0,1,Y\n"
    "[PM Info]\n"
    "a.sh,Kel Test,c.svg,0\n";

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps parallel runs apart. A parameterised test has a slash in its name,
    // so the folder may lie two levels down, which create_directories allows for.
    dir = fs::temp_directory_path() /
          ("kel_setup_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    // Owner only: the lock is placed here only while others may not enter.
    fs::permissions(dir / "run", fs::perms::owner_all);
    old_cwd = fs::current_path();
    for (const char* v : {"HOME", "XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* old = std::getenv(v);
      // An empty optional marks a variable that was unset, so TearDown can unset it again instead
      // of leaving it empty.
      saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    fs::create_directories(dir / "home");
    WRITE(dist() / "SETUP.INF", kInf);
    WRITE(dist() / "a.sh", "#!/bin/sh\necho a\n", 0755);
    WRITE(dist() / "b.txt", std::string(200000, 'b'), 0640);  // more than one piece
    WRITE(dist() / "share/icons/c.svg", "<svg/>\n", 0444);
    hb = &platform::use_headless(80, 25);
  }

  void TearDown() override {
    // A test that stops at a failed ASSERT may still hold the lock, which the next test in this
    // process would run into.
    SETUP_UNLOCK();
    // Some tests move below dir, so the process steps out before the folder is removed.
    fs::current_path(old_cwd);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
    for (auto& [name, value] : saved)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
  }

  fs::path dist() const { return dir / "dist"; }
  fs::path dest() const { return dir / "home/kel"; }

  int RUN() { return WINMAIN(1, (dist() / "setup").string()); }

  // The texts of the message boxes shown, in order.
  std::vector<std::string> BOXES() const {
    std::vector<std::string> t;
    for (const auto& b : hb->message_boxes) t.push_back(b.text);
    return t;
  }
  // Whether message id was shown: its literal parts, between the conversions, in order.
  bool SHOWN(UINT id) const {
    // The format is cut at its conversions: "Cannot open %s: %lu." would give "Cannot open ", ": "
    // and ".". Only a percent sign, any number of l and one letter are skipped, so a width such as
    // %5d would leave its d in the literal text.
    std::vector<std::string> parts{""};
    const std::string f = load_string(id);
    for (size_t i = 0; i < f.size(); ++i) {
      if (f[i] != '%') {
        parts.back() += f[i];
        continue;
      }
      while (i + 1 < f.size() && f[i + 1] == 'l') ++i;
      ++i;
      parts.emplace_back();
    }
    for (const auto& b : hb->message_boxes) {
      size_t at = 0;
      bool all = true;
      for (const std::string& part : parts) {
        // Each search starts behind the previous part, which keeps the order. The match may begin
        // anywhere in the box, so a very short message can match another's text.
        size_t found = b.text.find(part, at);
        if (found == std::string::npos) {
          all = false;
          break;
        }
        at = found + part.size();
      }
      if (all) return true;
    }
    return false;
  }

  fs::path dir, old_cwd;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  platform::HeadlessBackend* hb = nullptr;
};

}  // namespace setup_test
