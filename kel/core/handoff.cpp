// The hand-off between copies over a Unix socket. The socket lives in the editor's home (a
// directory of the user's, mode 0700) with mode 0600; a copy trusts a socket only when it is
// the user's own and talks only to a peer of the same user (SO_PEERCRED). A socket left by a
// copy that died is removed and taken over. A lock file serialises copies that start together.
// The first copy reads its connections without blocking: a message gathers across the turns
// of the main loop, and a sender that stalls or sends too much is dropped.
#include "kel/core/handoff.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <list>

#include "kel/core/init.h"
#include "kel/screen/display.h"
#include "kel/screen/frame.h"

int NHANDOFFLOCKMS = 2000;

namespace {

// A message starts "KEL" and the number of its form.
constexpr char MAGIC[3] = {'K', 'E', 'L'};
constexpr uint32_t NMAXMESSAGE = 1u << 20;  // bytes of one hand-off
constexpr uint32_t NMAXNAMES = 1u << 16;
constexpr char ACCEPTED = 'K';
constexpr char UNKNOWN_FORM = 'V';  // the answer to a form newer than this copy knows
// The answer to a waiting sender once its views are closed: all its names opened, or not.
constexpr char ALL_CLOSED = '0', CLOSED_SOME_FAILED = '1';
constexpr uint32_t FLAG_READONLY = 1, FLAG_WAIT = 2;
constexpr uint32_t NSTALLMS = 2000;  // a sender silent this long is dropped
constexpr int NREPLYMS = 10000;      // how long the second copy waits to hear it was taken
constexpr size_t NMAXCONNS = 16;     // senders heard at once

int LISTENFD = -1;
ino_t LISTENINO = 0;
dev_t LISTENDEV = 0;
bool BUSY = false;
int WAITFD = -1;  // a second copy's connection to the running one, while it waits

// A hand-off taken, not opened yet; fd is the connection of a sender that waits.
struct TAKEN {
  HANDOFF h;
  int fd = -1;
};
std::deque<TAKEN> WAITING;

// A sender that waits until the views of the buffers its names opened are closed.
struct WAITER {
  int fd = -1;
  std::vector<const BUFFER*> buffers;
  bool failed = false;
};
std::list<WAITER> WAITERS;

struct FD {
  int fd = -1;
  explicit FD(int f = -1) : fd(f) {}
  ~FD() {
    if (fd >= 0) ::close(fd);
  }
  FD(const FD&) = delete;
  FD& operator=(const FD&) = delete;
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

void PUT32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool GET32(const std::string& in, size_t& at, uint32_t& v) {
  if (in.size() - at < 4) return false;
  v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  at += 4;
  return true;
}

std::string DIRECTORY() {
  std::string home = SZPREFIX.empty() ? home_directory() : SZPREFIX;
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

// The user's own private directory, and in it nothing but the user's own socket (or none).
bool SAFE_PLACE(const std::string& dir, const std::string& sock, bool& exists, std::string& error) {
  struct stat st{};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 022)) {
    error = "the directory " + dir + " is not the user's own private directory";
    return false;
  }
  exists = ::lstat(sock.c_str(), &st) == 0;
  if (!exists) return true;
  if (!S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077)) {
    error = sock + " is not a socket of the user's own; remove it to let copies find each other";
    return false;
  }
  return true;
}

// The address of sock; through /proc/self/fd when its path is too long for one.
bool ADDRESS(const std::string& dir, sockaddr_un& addr, FD& dirfd) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::string path = dir + "/kel.sock";
  if (path.size() >= sizeof addr.sun_path) {
    dirfd.fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirfd.fd < 0) return false;
    path = "/proc/self/fd/" + std::to_string(dirfd.fd) + "/kel.sock";
    if (path.size() >= sizeof addr.sun_path) return false;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The peer's process goes to pid when given.
bool PEER_IS_USER(int fd, long* pid = nullptr) {
  ucred cred{};
  socklen_t n = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) != 0 || cred.uid != ::geteuid()) return false;
  if (pid) *pid = cred.pid;
  return true;
}

// Waits until fd is ready for events or the time is up.
bool READY(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && (p.revents & (events | POLLHUP));
  }
}

// One byte of answer, waiting up to ms (-1: for ever). 1: it came; 0: the peer closed the
// connection without one; -1: the time ran out, or an error.
int READ_REPLY(int fd, char& reply, int ms) {
  for (;;) {
    if (!READY(fd, POLLIN, ms)) return -1;
    ssize_t r = ::read(fd, &reply, 1);
    if (r < 0 && errno == EINTR) continue;
    if (r == 1) return 1;
    // A peer that closes with our message unread resets the connection instead.
    return r == 0 || errno == ECONNRESET ? 0 : -1;
  }
}

bool WRITE_ALL(int fd, const char* buf, size_t n) {
  while (n > 0) {
    ssize_t r = ::send(fd, buf, n, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    buf += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// The lock that keeps two starting copies from both taking the socket. A copy holds it for an
// instant only: one that holds it longer is waited for a little, never for ever. -1 with busy
// when it stayed held.
int LOCK(const std::string& dir, bool& busy) {
  busy = false;
  int fd = ::open((dir + "/kel.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fd;
  for (int waited = 0;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waited >= NHANDOFFLOCKMS) break;
    ::usleep(10000);
    waited += 10;
  }
  busy = errno == EWOULDBLOCK;
  ::close(fd);
  return -1;
}

enum class Peer { NONE, STALE, LIVE };

// Connects to the socket; LIVE leaves the connection in fd.
Peer CONNECT(const sockaddr_un& addr, FD& fd) {
  fd.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd.fd < 0) return Peer::NONE;
  while (::connect(fd.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno == EINTR) continue;
    return errno == ECONNREFUSED ? Peer::STALE : Peer::NONE;
  }
  return Peer::LIVE;
}

bool BIND(const std::string& sock, const sockaddr_un& addr, std::string& error) {
  FD fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  mode_t old = ::umask(0177);
  int r = fd.fd < 0 ? -1 : ::bind(fd.fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::umask(old);
  struct stat st{};
  if (r != 0 || ::chmod(sock.c_str(), 0600) != 0 || ::listen(fd.fd, 8) != 0 || ::lstat(sock.c_str(), &st) != 0) {
    error = "cannot listen on " + sock + ": " + std::strerror(errno);
    return false;
  }
  LISTENINO = st.st_ino;
  LISTENDEV = st.st_dev;
  LISTENFD = fd.release();
  return true;
}

bool SEND(int fd, const HANDOFF& h, std::string& error, long* peer) {
  unsigned char form = 0;
  std::string msg = HANDOFF_ENCODE(h, &form);
  char reply = 0;
  long pid = 0;
  if (!PEER_IS_USER(fd, &pid)) {
    error = "the running copy belongs to another user";
    return false;
  }
  if (peer) *peer = pid;
  const bool written = WRITE_ALL(fd, msg.data(), msg.size());
  const int got = READ_REPLY(fd, reply, NREPLYMS);
  if (written && got == 1 && reply == ACCEPTED) return true;
  // A copy that does not know the form drops the message, or says so: nothing was opened.
  if (form > HANDOFF_FORM_NAMES && (got == 0 || (got == 1 && reply == UNKNOWN_FORM) || !written)) {
    error = "the running editor (process " + std::to_string(pid) +
            ") is an older version that cannot take line numbers, --read-only or --wait; nothing was "
            "opened: end it, or start this one with --new";
    return false;
  }
  error = "the running copy did not take the file names";
  return false;
}

// Under the lock: hand over to a live copy (when asked), or take the socket. A waiting
// request keeps its connection in WAITFD.
HANDOFFRESULT CLAIM(const HANDOFF* handoff, std::string& error, long* peer = nullptr) {
  std::string dir = DIRECTORY(), sock = dir + "/kel.sock";
  bool busy = false;
  FD lock(LOCK(dir, busy));
  if (busy) {
    error = dir + "/kel.lock is held by another process";
    return HANDOFF_ALONE;
  }
  bool exists = false;
  if (!SAFE_PLACE(dir, sock, exists, error)) return HANDOFF_ALONE;
  sockaddr_un addr;
  FD dirfd;
  if (!ADDRESS(dir, addr, dirfd)) {
    error = "no address for " + sock;
    return HANDOFF_ALONE;
  }
  if (exists) {
    FD conn;
    switch (CONNECT(addr, conn)) {
      case Peer::LIVE:
        if (!handoff) {
          error = "another copy of the editor is running";
          return HANDOFF_FAILED;
        }
        if (!SEND(conn.fd, *handoff, error, peer)) return HANDOFF_FAILED;
        if (handoff->wait) WAITFD = conn.release();
        return HANDOFF_SENT;
      case Peer::STALE: ::unlink(sock.c_str()); break;
      case Peer::NONE:
        error = "cannot reach " + sock + ": " + std::strerror(errno);
        return HANDOFF_ALONE;
    }
  }
  return BIND(sock, addr, error) ? HANDOFF_FIRST : HANDOFF_ALONE;
}

// A sender being heard: what it has sent so far, and when it last sent anything.
struct CONNECTION {
  int fd = -1;
  std::string bytes;
  uint32_t heard = 0;
};
std::list<CONNECTION> CONNECTIONS;

void DROP(std::list<CONNECTION>::iterator& it) {
  if (it->fd >= 0) ::close(it->fd);
  it = CONNECTIONS.erase(it);
}

// Reads what the sender has for us without waiting. 1: a whole hand-off, acknowledged, in h;
// 0: more to come; -1: the sender is to be dropped (it went, sent too much or a bad message).
int GATHER(CONNECTION& c, HANDOFF& h, uint32_t now) {
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(c.fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (r <= 0) return -1;
    c.bytes.append(buf, static_cast<size_t>(r));
    c.heard = now;
    if (c.bytes.size() > 8 + size_t{NMAXMESSAGE}) return -1;
  }
  if (c.bytes.size() < 8) return 0;
  size_t at = 4;
  uint32_t len = 0;
  GET32(c.bytes, at, len);
  if (std::memcmp(c.bytes.data(), MAGIC, 3) != 0) return -1;
  const auto form = static_cast<unsigned char>(c.bytes[3]);
  if (form > HANDOFF_FORM_PLACED) {
    // A newer copy's: it is told, so that it can say so instead of opening anything wrongly.
    ::send(c.fd, &UNKNOWN_FORM, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    return -1;
  }
  if (len > NMAXMESSAGE || c.bytes.size() > 8 + size_t{len}) return -1;
  if (c.bytes.size() < 8 + size_t{len}) return 0;
  if (!HANDOFF_DECODE(c.bytes, h) || ::send(c.fd, &ACCEPTED, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) return -1;
  return 1;
}

// Takes the senders waiting to be heard, of the user's own only.
void ACCEPT_ALL(uint32_t now) {
  for (;;) {
    int fd = ::accept4(LISTENFD, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!PEER_IS_USER(fd) || CONNECTIONS.size() >= NMAXCONNS) {
      ::close(fd);
      continue;
    }
    CONNECTIONS.push_back({fd, {}, now});
  }
}

// Hears every sender once; true when a hand-off was taken.
bool HEAR(uint32_t now) {
  ACCEPT_ALL(now);
  bool taken = false;
  for (auto it = CONNECTIONS.begin(); it != CONNECTIONS.end();) {
    HANDOFF h;
    const int got = GATHER(*it, h, now);
    if (got == 0 && now - it->heard < NSTALLMS) {
      ++it;
      continue;
    }
    if (got > 0) {
      int fd = -1;
      if (h.wait) std::swap(fd, it->fd);  // the sender hears again when its views are closed
      WAITING.push_back({std::move(h), fd});
      taken = true;
    }
    DROP(it);
  }
  return taken;
}

void ANSWER(int fd, bool failed) {
  const char c = failed ? CLOSED_SOME_FAILED : ALL_CLOSED;
  ::send(fd, &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  ::close(fd);
}

// A waiting sender whose names opened nothing hears at once: a failure, unless it named none.
void AWAIT(int fd, const HANDOFF& h) {
  WAITER w{fd, {}, h.nfailed > 0};
  for (const BUFFER* b : h.opened)
    if (std::find(w.buffers.begin(), w.buffers.end(), b) == w.buffers.end()) w.buffers.push_back(b);
  if (w.buffers.empty())
    ANSWER(fd, w.failed);
  else
    WAITERS.push_back(std::move(w));
}

void OPEN_HANDED(HANDOFF& h, int fd) {
  for (std::string& name : h.names)
    if (name.empty() || name[0] != '/') name = full_path(h.dir + "/" + name);
  if (!HWNDFRAME || !IsWindow(HWNDFRAME)) {
    if (fd >= 0) ANSWER(fd, true);
    return;
  }
  if (IsIconic(HWNDFRAME))
    ShowWindow(HWNDFRAME, SW_SHOWNORMAL);
  else
    SetActiveWindow(HWNDFRAME);
  SendMessage(HWNDFRAME, WM_USER, WPARAM_HANDOFF, reinterpret_cast<LPARAM>(&h));
  if (fd >= 0) AWAIT(fd, h);
  // No input of a document window brought the names: the display step is this one's (the
  // untitled buffer's window, reused for the first file, shows it only so).
  UPDATE_DISPLAY();
}

void WATCH_TICK(HWND, UINT, UINT, DWORD) { HANDOFF_ACCEPT(0); }

uint32_t MONOTONIC_MS() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

std::string HANDOFF_SOCKET() { return DIRECTORY() + "/kel.sock"; }

// Form 1: the count of strings, the directory, the names. Form 2: the flags first, and after
// each name its line and column.
std::string HANDOFF_ENCODE(const HANDOFF& h, unsigned char* form) {
  const bool placed = h.readonly || h.wait ||
                      std::any_of(h.places.begin(), h.places.end(), [](const HANDOFFPLACE& p) { return p.line || p.column; });
  const unsigned char f = placed ? HANDOFF_FORM_PLACED : HANDOFF_FORM_NAMES;
  if (form) *form = f;
  std::string payload;
  if (placed) PUT32(payload, (h.readonly ? FLAG_READONLY : 0) | (h.wait ? FLAG_WAIT : 0));
  PUT32(payload, static_cast<uint32_t>(h.names.size() + 1));
  auto put = [&](const std::string& s) {
    PUT32(payload, static_cast<uint32_t>(s.size()));
    payload += s;
  };
  put(h.dir);
  for (size_t i = 0; i < h.names.size(); ++i) {
    put(h.names[i]);
    if (!placed) continue;
    const HANDOFFPLACE p = i < h.places.size() ? h.places[i] : HANDOFFPLACE{};
    PUT32(payload, p.line);
    PUT32(payload, p.column);
  }
  std::string out(MAGIC, 3);
  out += static_cast<char>(f);
  PUT32(out, static_cast<uint32_t>(payload.size()));
  return out + payload;
}

bool HANDOFF_DECODE(const std::string& bytes, HANDOFF& out) {
  size_t at = 4;
  uint32_t len = 0, count = 0, flags = 0;
  if (bytes.size() < 8 || std::memcmp(bytes.data(), MAGIC, 3) != 0) return false;
  const auto form = static_cast<unsigned char>(bytes[3]);
  const bool placed = form == HANDOFF_FORM_PLACED;
  if ((form != HANDOFF_FORM_NAMES && !placed) || !GET32(bytes, at, len) || len > NMAXMESSAGE ||
      bytes.size() - at != len || (placed && (!GET32(bytes, at, flags) || (flags & ~(FLAG_READONLY | FLAG_WAIT)))) ||
      !GET32(bytes, at, count) || count == 0 || count > NMAXNAMES + 1)
    return false;
  HANDOFF h;
  h.readonly = flags & FLAG_READONLY;
  h.wait = flags & FLAG_WAIT;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t n = 0;
    if (!GET32(bytes, at, n) || bytes.size() - at < n) return false;
    std::string s = bytes.substr(at, n);
    at += n;
    // A name is a path: no byte of it may end it early.
    if (s.find('\0') != std::string::npos) return false;
    (i == 0 ? h.dir : h.names.emplace_back()) = std::move(s);
    if (i == 0 || !placed) continue;
    HANDOFFPLACE& p = h.places.emplace_back();
    if (!GET32(bytes, at, p.line) || !GET32(bytes, at, p.column)) return false;
  }
  if (at != bytes.size()) return false;
  out = std::move(h);
  return true;
}

HANDOFFRESULT HANDOFF_CLAIM(const HANDOFF& request, std::string& error, long* peer) {
  HANDOFF h;
  h.dir = current_directory();
  h.readonly = request.readonly;
  h.wait = request.wait;
  for (size_t i = 0; i < request.names.size(); ++i) {
    if (request.names[i].empty()) continue;
    h.names.push_back(full_path(request.names[i]));
    h.places.push_back(i < request.places.size() ? request.places[i] : HANDOFFPLACE{});
  }
  return CLAIM(&h, error, peer);
}

int HANDOFF_WAIT(std::string& error) {
  if (WAITFD < 0) return 0;
  char reply = 0;
  const int got = READ_REPLY(WAITFD, reply, -1);
  ::close(WAITFD);
  WAITFD = -1;
  if (got == 1 && (reply == ALL_CLOSED || reply == CLOSED_SOME_FAILED)) return reply == ALL_CLOSED ? 0 : 1;
  error = "the running editor ended before the files were closed";
  return 1;
}

std::string HANDOFF_REPORT(long peer, bool waiting) {
  return "kel: opened in the running editor (process " + std::to_string(peer) + ")" +
         (waiting ? "; waiting for its windows of the files to close" : "");
}

bool HANDOFF_LISTEN(std::string& error) { return CLAIM(nullptr, error) == HANDOFF_FIRST; }

void HANDOFF_WATCH() {
  if (LISTENFD >= 0) SetTimer(0, 0, 200, WATCH_TICK);
}

bool HANDOFF_ACCEPT(int timeout_ms) {
  if (LISTENFD < 0) return false;
  // Taken and acknowledged at once, so that the second copy can end; opened when the editor
  // can: not while a modal dialog or message box holds the frame, and one at a time, as
  // opening files may show a message box whose loop runs the timer again.
  bool taken = HEAR(GetTickCount());
  // Asked to wait (a run that listens for one hand-off): in real time, hearing what comes. A
  // sender's silence is told by the editor's own clock, as in the main loop.
  for (uint32_t start = MONOTONIC_MS(); !taken && timeout_ms > 0;) {
    const uint32_t spent = MONOTONIC_MS() - start;
    if (spent >= static_cast<uint32_t>(timeout_ms)) break;
    std::vector<pollfd> fds{{LISTENFD, POLLIN, 0}};
    for (const CONNECTION& c : CONNECTIONS) fds.push_back({c.fd, POLLIN, 0});
    const int left = std::min<int>(timeout_ms - static_cast<int>(spent), static_cast<int>(NSTALLMS));
    if (::poll(fds.data(), fds.size(), left) < 0 && errno != EINTR) break;
    taken = HEAR(GetTickCount());
  }
  while (!BUSY && !WAITING.empty() && HWNDFRAME && IsWindowEnabled(HWNDFRAME)) {
    TAKEN t = std::move(WAITING.front());
    WAITING.pop_front();
    BUSY = true;
    OPEN_HANDED(t.h, t.fd);
    BUSY = false;
  }
  return taken;
}

void HANDOFF_BUFFER_GONE(const BUFFER* b) {
  for (auto it = WAITERS.begin(); it != WAITERS.end();) {
    std::erase(it->buffers, b);
    if (!it->buffers.empty()) {
      ++it;
      continue;
    }
    ANSWER(it->fd, it->failed);
    it = WAITERS.erase(it);
  }
}

void HANDOFF_CLOSE() {
  for (auto it = CONNECTIONS.begin(); it != CONNECTIONS.end();) DROP(it);
  // The editor ends: every view is gone, and what was never opened failed.
  for (WAITER& w : WAITERS) ANSWER(w.fd, w.failed);
  WAITERS.clear();
  for (TAKEN& t : WAITING)
    if (t.fd >= 0) ANSWER(t.fd, true);
  WAITING.clear();
  if (WAITFD >= 0) ::close(WAITFD);
  WAITFD = -1;
  if (LISTENFD < 0) return;
  ::close(LISTENFD);
  LISTENFD = -1;
  std::string sock = HANDOFF_SOCKET();
  struct stat st{};
  if (::lstat(sock.c_str(), &st) == 0 && st.st_ino == LISTENINO && st.st_dev == LISTENDEV) ::unlink(sock.c_str());
}
