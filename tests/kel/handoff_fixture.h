// The whole editor started headless and listening for hand-offs, with the second copies played
// by the test on connections of its own.
#pragma once
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "kel/core/handoff.h"
#include "kel/core/init.h"
#include "platform/backend/script.h"
#include "platform/kernel/kernel.h"
#include "startup_fixture.h"

namespace startup_test {

class ListeningEditor : public EditorTest {
 protected:
  // After START: the editor takes the socket in its home and looks for senders from its loop.
  void LISTEN() {
    SZPREFIX = home_directory();
    std::string error;
    ASSERT_TRUE(HANDOFF_LISTEN(error)) << error;
    HANDOFF_WATCH();
  }
  void TearDown() override {
    HANDOFF_CLOSE();
    SZPREFIX.clear();
    EditorTest::TearDown();
  }
  int CONNECT() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, HANDOFF_SOCKET().c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
  }
  void SCRIPT(const std::string& s) {
    std::string error;
    ASSERT_TRUE(platform::load_script(*hb, s, error)) << error;
  }
};

}  // namespace startup_test
