// The hand-off of a command line from a second copy to the running one: the message, the
// socket's safety, and two real processes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "kel/core/handoff.h"
#include "kel/core/init.h"
#include "kel/resources/resources.h"
#include "platform/backend/script.h"
#include "platform/kernel/kernel.h"
#include "startup_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Message {
  const char* name;
  HANDOFF h;
};

const Message kMessages[] = {
    {"NoNames", {"/home/u", {}}},
    {"Names", {"/home/u/src", {"/home/u/src/a.c", "/home/u/src/*.h"}}},
    {"BlanksAndLineBreaks", {"/tmp/a b", {"/tmp/a b/x y.txt", "/tmp/new\nline"}}},
    {"Utf8", {"/tmp/é", {"/tmp/é/字.txt"}}},
    {"EmptyDirectory", {"", {"/x"}}},
};

class HandoffMessage : public ::testing::TestWithParam<Message> {};

TEST_P(HandoffMessage, ComesBackAsSent) {
  const HANDOFF& h = GetParam().h;
  HANDOFF out;
  ASSERT_TRUE(HANDOFF_DECODE(HANDOFF_ENCODE(h), out));
  EXPECT_EQ(out.dir, h.dir);
  EXPECT_EQ(out.names, h.names);
}

INSTANTIATE_TEST_SUITE_P(Handoff, HandoffMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandoffMessage, MalformedOnesAreRefused) {
  std::string good = HANDOFF_ENCODE({"/d", {"/d/a"}});
  auto with = [&](size_t at, char c) {
    std::string s = good;
    s[at] = c;
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"other magic", with(0, 'X')},
      {"cut short", good.substr(0, good.size() - 1)},
      {"bytes after it", good + "x"},
      {"length larger than what follows", with(4, static_cast<char>(good[4] + 1))},
      {"no strings at all", std::string("KEL\x01\x04\0\0\0\0\0\0\0", 12)},
      {"a name longer than the message", with(20, '\x7f')},
      {"a NUL inside a name", with(good.size() - 2, '\0')},
      {"a huge length", std::string("KEL\x01\xff\xff\xff\xff", 8)},
  };
  for (const Case& c : cases) {
    HANDOFF out;
    out.dir = "untouched";
    EXPECT_FALSE(HANDOFF_DECODE(c.bytes, out)) << c.what;
    EXPECT_EQ(out.dir, "untouched") << c.what;
  }
}

// Real processes of the program, with the editor's home in a folder of the test's own.
class HandoffProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kel_handoff_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    fs::permissions(dir / "home", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(dir / "a.txt") << "the first file\n";
    std::ofstream(dir / "b.txt") << "the second file\n";
    program = std::string(KEL_BINARY_DIR) + "/kel/kel";
    if (!fs::exists(program)) GTEST_SKIP() << program << " is not built";
  }
  void TearDown() override {
    for (pid_t p : running) {
      ::kill(p, SIGKILL);
      ::waitpid(p, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  // Starts the program in the test's folder; its output goes to out (and errors to out.err).
  pid_t SPAWN(const std::vector<std::string>& args, const fs::path& out) {
    pid_t p = ::fork();
    if (p == 0) {
      ::setenv("KEL_HOME", (dir / "home").c_str(), 1);
      if (::chdir(dir.c_str()) != 0) ::_exit(120);
      int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int e = ::open((out.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int n = ::open("/dev/null", O_RDONLY);
      ::dup2(n, 0);
      ::dup2(o, 1);
      ::dup2(e, 2);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(121);
    }
    running.push_back(p);
    return p;
  }
  // Its exit status, or -1 when it did not end within the time.
  int WAIT(pid_t p, int ms = 20000) {
    for (int waited = 0; waited < ms; waited += 10) {
      int status = 0;
      if (::waitpid(p, &status, WNOHANG) == p) {
        std::erase(running, p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  static std::string READ(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The socket is there, and is not the stale one made at `stale`.
  bool SOCKET_APPEARS(long stale = 0) {
    for (int i = 0; i < 500; ++i) {
      struct stat st{};
      if (::lstat((dir / "home" / "kel.sock").c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
          MADE(st) != stale)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // A socket file that nobody listens on, as a copy that died leaves it.
  static long MADE(const struct stat& st) { return st.st_ctim.tv_sec * 1000000000L + st.st_ctim.tv_nsec; }
  long STALE_SOCKET() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = (dir / "home" / "kel.sock").string();
    EXPECT_LT(path.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, path.c_str());
    mode_t old = ::umask(0177);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::umask(old);
    ::close(fd);
    struct stat st{};
    ::lstat(path.c_str(), &st);
    return MADE(st);
  }

  fs::path dir;
  std::string program;
  std::vector<pid_t> running;
};

// The second copy, given a name relative to its own directory, hands it over and ends; the
// first opens it. A socket left by a copy that died does not stand in the way.
TEST_F(HandoffProcess, TheRunningCopyOpensTheSecondCopysFile) {
  long stale = STALE_SOCKET();
  pid_t first = SPAWN({"--headless", "--listen", "a.txt"}, dir / "first.out");
  ASSERT_TRUE(SOCKET_APPEARS(stale));
  pid_t second = SPAWN({"b.txt"}, dir / "second.out");
  EXPECT_EQ(WAIT(second), 0) << READ(dir / "second.out.err");
  EXPECT_EQ(WAIT(first), 0) << READ(dir / "first.out.err");
  std::string screen = READ(dir / "first.out");
  EXPECT_NE(screen.find("the second file"), std::string::npos) << screen;
  EXPECT_EQ(READ(dir / "second.out"), "kel: opened in the running editor (process " + std::to_string(first) + ")\n")
      << "the second copy says where its file went";
  EXPECT_FALSE(fs::exists(dir / "home" / "kel.sock")) << "the socket goes with its copy";
}

// A copy that shows only its untouched Untitled-1 shows the file handed to it in that window.
TEST_F(HandoffProcess, TheHandedFileTakesTheUntitledWindow) {
  pid_t first = SPAWN({"--headless", "--listen"}, dir / "first.out");
  ASSERT_TRUE(SOCKET_APPEARS());
  EXPECT_EQ(WAIT(SPAWN({"b.txt"}, dir / "second.out")), 0) << READ(dir / "second.out.err");
  EXPECT_EQ(WAIT(first), 0) << READ(dir / "first.out.err");
  EXPECT_NE(READ(dir / "first.out").find("the second file"), std::string::npos) << READ(dir / "first.out");
}

// A headless run is a copy of its own: with a copy listening it still runs alone.
TEST_F(HandoffProcess, AHeadlessRunHandsNothingOver) {
  pid_t first = SPAWN({"--headless", "--listen", "a.txt"}, dir / "first.out");
  ASSERT_TRUE(SOCKET_APPEARS());
  pid_t own = SPAWN({"--headless", "b.txt"}, dir / "own.out");
  EXPECT_EQ(WAIT(own), 0);
  EXPECT_NE(READ(dir / "own.out").find("the second file"), std::string::npos);
  // The listening copy takes one hand-off: had the headless run handed b.txt over, this one
  // would find nobody listening.
  std::ofstream(dir / "c.txt") << "the third file\n";
  pid_t third = SPAWN({"c.txt"}, dir / "third.out");
  EXPECT_EQ(WAIT(third), 0) << READ(dir / "third.out.err");
  EXPECT_EQ(WAIT(first), 0);
  EXPECT_NE(READ(dir / "first.out").find("the third file"), std::string::npos) << READ(dir / "first.out");
}

// --new is a copy of its own too: it hands nothing over (here it then finds no terminal), and
// the running copy still takes the next hand-off.
TEST_F(HandoffProcess, ANewCopyHandsNothingOver) {
  pid_t first = SPAWN({"--headless", "--listen", "a.txt"}, dir / "first.out");
  ASSERT_TRUE(SOCKET_APPEARS());
  EXPECT_EQ(WAIT(SPAWN({"--new", "b.txt"}, dir / "new.out")), 2);
  // No usage text after it: nothing was wrong with the command line.
  EXPECT_EQ(READ(dir / "new.out.err"), "kel: not a terminal (use --headless)\n");
  std::ofstream(dir / "c.txt") << "the third file\n";
  EXPECT_EQ(WAIT(SPAWN({"c.txt"}, dir / "third.out")), 0) << READ(dir / "third.out.err");
  EXPECT_EQ(WAIT(first), 0);
  const std::string screen = READ(dir / "first.out");
  EXPECT_NE(screen.find("the third file"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("the second file"), std::string::npos) << screen;
}

// A socket that is not the user's own, private one is neither used nor removed: the copy runs
// on its own (here it then finds no terminal) and says why.
TEST_F(HandoffProcess, AnUnsafeSocketIsRefused) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& sock);
  };
  const Case cases[] = {
      {"a plain file", [](const fs::path& sock) { std::ofstream(sock) << "x"; }},
      {"a socket others may use", [](const fs::path& sock) { fs::permissions(sock, fs::perms::all); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path sock = dir / "home" / "kel.sock";
    fs::remove(sock);
    if (std::string(c.what) != "a plain file") STALE_SOCKET();
    c.make(sock);
    pid_t second = SPAWN({"b.txt"}, dir / "second.out");
    EXPECT_EQ(WAIT(second), 2);
    EXPECT_NE(READ(dir / "second.out.err").find("kel.sock"), std::string::npos) << READ(dir / "second.out.err");
    EXPECT_TRUE(fs::exists(sock) || fs::is_socket(sock));
  }
}

// A start-up lock held for longer than a start takes (a process stopped while holding it, or
// someone else's): the copy runs on its own after a short wait instead of waiting for ever.
TEST(HandoffLock, AHeldLockIsNotWaitedForEver) {
  fs::path home = fs::temp_directory_path() / ("kel_lock_" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  ::setenv("KEL_HOME", home.c_str(), 1);
  SZPREFIX = home_directory();
  int held = ::open((home / "kel.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  int wait = NHANDOFFLOCKMS;
  NHANDOFFLOCKMS = 20;
  std::string error;
  EXPECT_EQ(HANDOFF_CLAIM({}, error), HANDOFF_ALONE);
  EXPECT_NE(error.find("kel.lock is held by another process"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(home / "kel.sock"));
  ::close(held);
  EXPECT_EQ(HANDOFF_CLAIM({}, error), HANDOFF_FIRST) << error;
  HANDOFF_CLOSE();
  NHANDOFFLOCKMS = wait;
  SZPREFIX.clear();
  ::unsetenv("KEL_HOME");
  fs::remove_all(home);
}

// Only a peer of the same user is heard, even when the socket's mode would let others in.
TEST(HandoffPeer, AnotherUsersMessageIsDropped) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to run a peer as another user";
  fs::path home = fs::temp_directory_path() / ("kel_peer_" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home);
  fs::permissions(home, fs::perms::owner_all | fs::perms::others_exec, fs::perm_options::replace);
  ::setenv("KEL_HOME", home.c_str(), 1);
  SZPREFIX = home_directory();
  std::string error;
  ASSERT_TRUE(HANDOFF_LISTEN(error)) << error;
  fs::permissions(home / "kel.sock", fs::perms::all);
  std::string msg = HANDOFF_ENCODE({"/", {"/etc/passwd"}});
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, (home / "kel.sock").c_str());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(2);
    // The editor may drop the connection before the message is all written: not heard either.
    if (::send(fd, msg.data(), msg.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(msg.size())) ::_exit(0);
    char reply = 0;
    ::_exit(::read(fd, &reply, 1) == 1 ? 4 : 0);
  }
  EXPECT_FALSE(HANDOFF_ACCEPT(5000)) << "the message is not taken";
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the peer got no acknowledgement";
  HANDOFF_CLOSE();
  EXPECT_FALSE(fs::exists(home / "kel.sock"));
  SZPREFIX.clear();
  ::unsetenv("KEL_HOME");
  fs::remove_all(home);
}

// A hand-off that comes while a dialog holds the frame is acknowledged at once, and its file
// opens once the dialog has ended.
class HandoffDuringDialog : public startup_test::EditorTest {};

BOOL COUNTINGDLG(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
    EndDialog(dlg, static_cast<int>(Window::nCount));
    return TRUE;
  }
  return msg == WM_INITDIALOG;
}

TEST_F(HandoffDuringDialog, WaitsForTheDialogToEnd) {
  std::string b = WRITE("b.txt", "handed over\n");
  START({WRITE("a.txt", "first\n")});
  SZPREFIX = home_directory();
  std::string error;
  ASSERT_TRUE(HANDOFF_LISTEN(error)) << error;
  HANDOFF_WATCH();
  // A second copy, played here: connected and its message sent before the dialog runs.
  int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sock = HANDOFF_SOCKET();
  ASSERT_LT(sock.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sock.c_str());
  ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string msg = HANDOFF_ENCODE({dir.string(), {b}});
  ASSERT_EQ(::write(peer, msg.data(), msg.size()), static_cast<ssize_t>(msg.size()));
  ASSERT_TRUE(platform::load_script(*hb, "<wait 250><wait 250><Esc>", error)) << error;
  // The dialog ends with the number of document windows it saw at its end.
  EXPECT_EQ(DialogBox(HINST, IDD_ABOUT, HWNDFRAME, COUNTINGDLG), 1);
  char reply = 0;
  EXPECT_EQ(::recv(peer, &reply, 1, MSG_DONTWAIT), 1) << "the second copy was answered while the dialog ran";
  EXPECT_EQ(reply, 'K');
  ::close(peer);
  HANDOFF_ACCEPT(0);
  EXPECT_EQ(TITLES(), (std::vector<std::string>{PATH("a.txt"), b}));
  HANDOFF_CLOSE();
  SZPREFIX.clear();
}

}  // namespace
