// What a hand-off carries beyond names: the line and column of each, read-only and the wait;
// the waiting sender's answer when its views are closed; and a running copy too old for the
// message, which refuses it instead of opening the names wrongly.
#include <gtest/gtest.h>

#include <thread>

#include "handoff_fixture.h"
#include "kel/core/cmdline.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"

namespace {

TEST(HandoffForms, PlainNamesTravelInTheFirstFormAndTheRestInTheSecond) {
  struct Case {
    const char* what;
    HANDOFF h;
    unsigned char form;
  };
  HANDOFF placed("/d", {"/d/a", "/d/b"});
  placed.places = {{3, 0}, {7, 12}};
  HANDOFF readonly("/d", {"/d/a"});
  readonly.readonly = true;
  HANDOFF waiting("/d", {"/d/a", "/d/*.c"});
  waiting.wait = true;
  HANDOFF unplaced("/d", {"/d/a"});
  unplaced.places = {{0, 0}};
  HANDOFF all("/d", {"/d/a"});
  all.places = {{UINT32_MAX, 1}};
  all.readonly = all.wait = true;
  const Case cases[] = {
      {"names only", HANDOFF("/d", {"/d/a"}), HANDOFF_FORM_NAMES},
      {"places that say nothing", unplaced, HANDOFF_FORM_NAMES},
      {"lines and columns", placed, HANDOFF_FORM_PLACED},
      {"read-only", readonly, HANDOFF_FORM_PLACED},
      {"a wait", waiting, HANDOFF_FORM_PLACED},
      {"everything", all, HANDOFF_FORM_PLACED},
  };
  for (const Case& c : cases) {
    unsigned char form = 0;
    const std::string bytes = HANDOFF_ENCODE(c.h, &form);
    EXPECT_EQ(form, c.form) << c.what;
    EXPECT_EQ(static_cast<unsigned char>(bytes[3]), c.form) << c.what;
    HANDOFF out;
    ASSERT_TRUE(HANDOFF_DECODE(bytes, out)) << c.what;
    EXPECT_EQ(out.dir, c.h.dir) << c.what;
    EXPECT_EQ(out.names, c.h.names) << c.what;
    EXPECT_EQ(out.readonly, c.h.readonly) << c.what;
    EXPECT_EQ(out.wait, c.h.wait) << c.what;
    if (form == HANDOFF_FORM_PLACED) {
      std::vector<HANDOFFPLACE> want = c.h.places;
      want.resize(c.h.names.size());
      EXPECT_EQ(out.places, want) << c.what;
    }
  }
}

TEST(HandoffForms, MalformedSecondFormsAreRefused) {
  HANDOFF h("/d", {"/d/a"});
  h.places = {{2, 3}};
  const std::string good = HANDOFF_ENCODE(h);
  std::string unknown_flag = good;
  unknown_flag[8] = '\x04';
  std::string cut = good.substr(0, good.size() - 4);
  cut[4] = static_cast<char>(cut[4] - 4);  // the length still agrees: the column is missing
  for (const std::string& bytes : {unknown_flag, cut, good.substr(0, good.size() - 1)}) {
    HANDOFF out;
    EXPECT_FALSE(HANDOFF_DECODE(bytes, out));
  }
}

// The editor running headless and listening, with a second copy played by the test.
class HandoffPlaced : public startup_test::ListeningEditor {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    WRITE("a.txt", "one\ntwo\nthree\n");
    WRITE("b.txt", "alpha\nbeta\n");
    START({PATH("b.txt")});
    LISTEN();
  }
  // Sends the message and lets the editor take it; the connection stays open.
  int SEND(const HANDOFF& h) {
    int fd = CONNECT();
    const std::string msg = HANDOFF_ENCODE(h);
    EXPECT_EQ(::write(fd, msg.data(), msg.size()), static_cast<ssize_t>(msg.size()));
    TURN();
    return fd;
  }
  void TURN() {
    SCRIPT("<wait 250>");
    RUN();
  }
  // What the editor has said on the connection so far, without waiting.
  static std::string SAID(int fd) {
    std::string s;
    char c;
    while (::recv(fd, &c, 1, MSG_DONTWAIT) == 1) s += c;
    return s;
  }
  static Window* VIEW(const std::string& path) {
    for (Window* w = Window::wheadp; w; w = w->wnextp)
      if (w->bp->fname == path) return w;
    return nullptr;
  }
  void CLOSE(const std::string& path) {
    Window* w = VIEW(path);
    ASSERT_TRUE(w) << path;
    SendMessage(w->hwnd, WM_CLOSE, 0, 0);
    TURN();
  }
};

// The cursor goes where the second copy's command line said; a line past the end is the last
// one, a column past the line's end is its end; a file open already moves its cursor.
TEST_F(HandoffPlaced, TheCursorAndReadOnlyComeAsSent) {
  struct Case {
    const char* what;
    const char* file;
    HANDOFFPLACE place;
    bool readonly;
    uint32_t line, offset;  // the cursor's, from 0
  };
  const Case cases[] = {
      {"a line", "a.txt", {2, 0}, false, 1, 0},
      {"a line and a column", "a.txt", {3, 4}, false, 2, 3},
      {"a line past the end", "a.txt", {99, 0}, false, 2, 0},
      {"a column past the line's end", "a.txt", {1, 50}, false, 0, 3},
      {"read-only", "a.txt", {}, true, 0, 0},
      {"a file open already", "b.txt", {2, 3}, false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDOFF h(dir.string(), {PATH(c.file)});
    h.places = {c.place};
    h.readonly = c.readonly;
    int fd = SEND(h);
    EXPECT_EQ(SAID(fd), "K");
    ::close(fd);
    Window* w = VIEW(PATH(c.file));
    ASSERT_TRUE(w);
    EXPECT_EQ(CURWP, w);
    EXPECT_EQ(LINENUMBER(w->bp, w->dotp), c.line);
    EXPECT_EQ(w->doto, c.offset);
    EXPECT_EQ((w->bp->mode & MODE_READONLY) != 0, c.readonly);
    // The next case starts from a closed a.txt.
    if (std::string(c.file) == "a.txt") CLOSE(PATH("a.txt"));
  }
  EXPECT_TRUE(BOOTPLACES.empty()) << "a hand-off's places are its own";
}

// A message left from before the hand-off does not stand over the place the cursor went to.
TEST_F(HandoffPlaced, TheStatusLineShowsTheHandedPlace) {
  STATUS_OUT("Buffer not modified", 1);
  HANDOFF h(dir.string(), {PATH("b.txt")});
  h.places = {{2, 3}};
  ::close(SEND(h));
  const std::string status = hb->row_text(hb->height() - 1);
  EXPECT_NE(status.find("Line 2 Col 3"), std::string::npos) << status;
}

// A file open already that another program has written since (a commit message file left open
// from a commit given up, written anew by the next) shows what the file holds now, unless its
// buffer holds changes of its own, which are kept.
TEST_F(HandoffPlaced, AFileWrittenSinceIsReadAgainUnlessChanged) {
  struct Case {
    const char* file;
    bool typed;
    std::string first_line;
  };
  const Case cases[] = {
      {"unchanged.txt", false, "the file as written since"},
      {"changed.txt", true, "typed alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WRITE(c.file, "alpha\n");
    ::close(SEND(HANDOFF(dir.string(), {PATH(c.file)})));
    if (c.typed) INSERTTEXT("typed ", 6);
    WRITE(c.file, "the file as written since\n");
    ::close(SEND(HANDOFF(dir.string(), {PATH(c.file)})));
    Window* w = VIEW(PATH(c.file));
    ASSERT_TRUE(w);
    EXPECT_EQ(CURWP, w);
    EXPECT_EQ(std::string(w->bp->firstp->text, w->bp->firstp->used), c.first_line);
    EXPECT_EQ((w->bp->flags & BF_MODIFIED) != 0, c.typed);
  }
}

// A waiting sender hears only when every view of its files is gone: '0', or '1' when a name
// showed nothing. After each close, what it has heard so far.
TEST_F(HandoffPlaced, AWaitingSenderHearsWhenItsViewsAreClosed) {
  WRITE("c.txt", "c\n");
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int answer;  // to the question about a name that does not exist
    std::vector<std::string> closes;
    std::vector<std::string> heard;  // at once, then after each close
  };
  const Case cases[] = {
      {"two files, one open already", {"a.txt", "b.txt"}, 0, {"a.txt", "b.txt"}, {"K", "", "0"}},
      {"a name that showed nothing", {"c.txt", "gone.txt"}, IDNO, {"c.txt"}, {"K", "1"}},
      {"nothing to wait for", {"gone.txt"}, IDNO, {}, {"K1"}},
      {"no names at all", {}, 0, {}, {"K0"}},
      {"a name made after the question", {"new.txt"}, IDYES, {"new.txt"}, {"K", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDOFF h(dir.string());
    for (const std::string& n : c.names) h.names.push_back(PATH(n));
    h.wait = true;
    if (c.answer) hb->answer(c.answer);
    int fd = SEND(h);
    std::vector<std::string> heard{SAID(fd)};
    for (const std::string& n : c.closes) {
      CLOSE(PATH(n));
      heard.push_back(SAID(fd));
    }
    EXPECT_EQ(heard, c.heard);
    ::close(fd);
  }
}

TEST_F(HandoffPlaced, AWaitingSenderHearsWhenTheEditorEnds) {
  HANDOFF h(dir.string(), {PATH("a.txt")});
  h.wait = true;
  int fd = SEND(h);
  EXPECT_EQ(SAID(fd), "K");
  HANDOFF_CLOSE();
  EXPECT_EQ(SAID(fd), "0");
  ::close(fd);
}

// A form newer than the editor knows is answered so, and nothing opens.
TEST_F(HandoffPlaced, ANewerFormIsRefused) {
  std::string msg = HANDOFF_ENCODE({dir.string(), {PATH("a.txt")}});
  msg[3] = 9;
  int fd = CONNECT();
  ASSERT_EQ(::write(fd, msg.data(), msg.size()), static_cast<ssize_t>(msg.size()));
  TURN();
  EXPECT_EQ(SAID(fd), "V");
  EXPECT_EQ(VIEW(PATH("a.txt")), nullptr);
  ::close(fd);
}

// A running copy of an older version, which knows only the first form: it closes the
// connection on anything else. It still takes plain names; a request with more is refused
// with a reason, rather than opened without its lines or read-only.
class HandoffOldCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::temp_directory_path() / ("kel_oldcopy_" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::filesystem::permissions(home, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("KEL_HOME", home.c_str(), 1);
    SZPREFIX = home_directory();
    listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, HANDOFF_SOCKET().c_str());
    mode_t old = ::umask(0177);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::umask(old);
    ASSERT_EQ(::listen(listener, 4), 0);
  }
  void TearDown() override {
    ::close(listener);
    SZPREFIX.clear();
    ::unsetenv("KEL_HOME");
    std::filesystem::remove_all(home);
  }
  // Plays one connection of the old copy; what it was sent goes to got.
  std::thread OLD_COPY(std::string& got) {
    return std::thread([this, &got] {
      int fd = ::accept(listener, nullptr, nullptr);
      char buf[4096];
      ssize_t n = ::read(fd, buf, sizeof buf);
      got.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
      if (got.size() >= 4 && got.compare(0, 4, std::string("KEL\x01", 4)) == 0) (void)!::write(fd, "K", 1);
      ::close(fd);
    });
  }
  std::filesystem::path home;
  int listener = -1;
};

TEST_F(HandoffOldCopy, TakesPlainNamesAndRefusesTheRest) {
  struct Case {
    const char* what;
    std::vector<HANDOFFPLACE> places;
    bool readonly, wait;
    HANDOFFRESULT result;
  };
  const Case cases[] = {
      {"plain names", {}, false, false, HANDOFF_SENT},
      {"a line", {{4, 0}}, false, false, HANDOFF_FAILED},
      {"read-only", {}, true, false, HANDOFF_FAILED},
      {"a wait", {}, false, true, HANDOFF_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HANDOFF request("", {"/tmp/x.txt"});
    request.places = c.places;
    request.readonly = c.readonly;
    request.wait = c.wait;
    std::string got, error;
    std::thread old = OLD_COPY(got);
    long peer = 0;
    EXPECT_EQ(HANDOFF_CLAIM(request, error, &peer), c.result);
    old.join();
    EXPECT_EQ(peer, static_cast<long>(getpid()));
    if (c.result == HANDOFF_SENT) {
      EXPECT_EQ(got.compare(0, 4, std::string("KEL\x01", 4)), 0) << "the form every copy reads";
    } else {
      EXPECT_NE(error.find("is an older version that cannot take line numbers, --read-only or --wait"),
                std::string::npos)
          << error;
      EXPECT_NE(error.find("--new"), std::string::npos) << error;
    }
  }
}

}  // namespace
