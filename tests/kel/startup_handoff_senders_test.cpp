// The running copy hears the second copies without waiting on them: a sender that trickles its
// message, stalls or sends too much never holds up the editor, and what fails to open of one
// hand-off is told in one box.
#include <atomic>
#include <chrono>
#include <thread>

#include "handoff_fixture.h"

namespace {

class HandoffSenders : public startup_test::ListeningEditor {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    START({WRITE("a.txt", "first\n")});
    LISTEN();
  }
  // True when the editor has closed the connection (read gives its end), without waiting.
  static bool DROPPED(int fd) {
    char c;
    return ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
  }
};

TEST_F(HandoffSenders, ATricklingSenderLeavesKeysShownAtOnce) {
  const std::string b = WRITE("b.txt", "handed\n");
  const std::string msg = HANDOFF_ENCODE({dir.string(), {b}});
  int peer = CONNECT();
  ASSERT_EQ(::write(peer, msg.data(), 3), 3);
  // A byte every 300 ms until the editor has shown the keys typed meanwhile (or 10 s have
  // gone): a reader that waits for the whole message would keep reading, never at the keys.
  std::atomic<bool> shown{false}, gave_up{false};
  std::atomic<size_t> sent{3};
  std::thread trickle([&] {
    for (auto t0 = std::chrono::steady_clock::now(); !shown && sent + 1 < msg.size();) {
      if (std::chrono::steady_clock::now() - t0 > std::chrono::seconds(10)) {
        gave_up = true;
        return;
      }
      if (::write(peer, msg.data() + sent, 1) == 1) ++sent;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  });
  SCRIPT("<wait 250>xy<wait 250>");
  RUN();
  shown = true;
  trickle.join();
  EXPECT_FALSE(gave_up) << "the editor waited on the sender";
  EXPECT_NE(hb->screen_text().find("xyfirst"), std::string::npos) << hb->screen_text();
  EXPECT_FALSE(DROPPED(peer)) << "a sender still sending is heard on";
  // The rest comes: at the next look the message is whole, answered and opened.
  ASSERT_EQ(::write(peer, msg.data() + sent, msg.size() - sent), static_cast<ssize_t>(msg.size() - sent));
  SCRIPT("<wait 250>");
  RUN();
  char reply = 0;
  EXPECT_EQ(::recv(peer, &reply, 1, MSG_DONTWAIT), 1);
  EXPECT_EQ(reply, 'K');
  EXPECT_EQ(TITLES(), (std::vector<std::string>{PATH("a.txt"), b}));
  ::close(peer);
}

TEST_F(HandoffSenders, SilentOrOverlongSendersAreDropped) {
  std::string huge("KEL\x01\0\0\x20\0", 8);  // announces 2 MiB
  struct Case {
    const char* what;
    std::string bytes;
    const char* wait;
    bool dropped;
  } cases[] = {
      {"silent for 2 s", "KEL\x01\x10", "<wait 250><wait 2000>", true},
      {"silent for 1 s", "KEL\x01\x10", "<wait 250><wait 750>", false},
      {"more than 1 MiB announced", huge, "<wait 250>", true},
      {"another magic", std::string("XYZ\x01\0\0\0\0", 8), "<wait 250>", true},
  };
  for (const Case& c : cases) {
    int peer = CONNECT();
    ASSERT_EQ(::write(peer, c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
    SCRIPT(std::string(c.wait) + "k");
    RUN();
    EXPECT_EQ(DROPPED(peer), c.dropped) << c.what;
    ::close(peer);
  }
  EXPECT_EQ(TITLES(), std::vector<std::string>{PATH("a.txt")});
  EXPECT_NE(hb->screen_text().find("kkkkfirst"), std::string::npos) << hb->screen_text();
}

// A name that does not exist is a question, as on the editor's own command line; Yes makes
// its buffer, No leaves it out.
TEST_F(HandoffSenders, FilesThatDoNotOpenAreToldInOneBox) {
  const std::string b = WRITE("b.txt", "handed\n");
  const std::string msg =
      HANDOFF_ENCODE({dir.string(), {PATH("gone.txt"), b, PATH("sub"), PATH("new.txt"), PATH("sub2")}});
  std::filesystem::create_directories(dir / "sub");
  std::filesystem::create_directories(dir / "sub2");
  int peer = CONNECT();
  ASSERT_EQ(::write(peer, msg.data(), msg.size()), static_cast<ssize_t>(msg.size()));
  hb->answer(IDNO);
  hb->answer(IDYES);
  hb->answer(IDOK);
  SCRIPT("<wait 250>");
  RUN();
  ::close(peer);
  ASSERT_EQ(BOXES().size(), 3u);
  EXPECT_EQ(BOXES()[0], PATH("gone.txt") + " does not exist. Create it?");
  EXPECT_EQ(BOXES()[1], PATH("new.txt") + " does not exist. Create it?");
  const std::string box = BOXES()[2];
  for (const char* name : {"sub", "sub2"}) EXPECT_NE(box.find(PATH(name)), std::string::npos) << name << " in: " << box;
  EXPECT_EQ(TITLES(), (std::vector<std::string>{PATH("a.txt"), b, PATH("new.txt")}));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.txt")) << "written by its first save";
}

}  // namespace
