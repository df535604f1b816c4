// One running copy. A second copy finds the first through a Unix socket in the editor's home,
// hands over its working directory and its file names made full paths, and ends; the first
// opens them. Only a peer of the same user is heard.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct BUFFER;

// Where a handed name's cursor goes: line and column from 1, 0 when not given.
struct HANDOFFPLACE {
  uint32_t line = 0, column = 0;
  bool operator==(const HANDOFFPLACE&) const = default;
};

// What a second copy hands over.
struct HANDOFF {
  HANDOFF(std::string d = {}, std::vector<std::string> n = {}) : dir(std::move(d)), names(std::move(n)) {}
  std::string dir;                 // its working directory
  std::vector<std::string> names;  // full paths (wildcards kept)
  std::vector<HANDOFFPLACE> places;  // one for each name, or none at all
  bool readonly = false;           // the names open read-only
  bool wait = false;               // the sender waits until their views have been closed
  // Not sent: filled in by the running copy as it opens the names. The buffers shown for
  // them, and how many names showed nothing.
  std::vector<BUFFER*> opened;
  int nfailed = 0;
};

// The forms of the message: 1 carries names only (what every copy takes); 2 also carries the
// places, read-only and the wait. A sender uses the oldest form that says what it has.
constexpr unsigned char HANDOFF_FORM_NAMES = 1, HANDOFF_FORM_PLACED = 2;

// The socket: "kel.sock" in the editor's home.
std::string HANDOFF_SOCKET();

// At the start of a copy in a terminal: hands the request's names (made full paths here, with
// this copy's directory) to a running copy, or, when there is none, takes the socket over and
// listens. HANDOFF_ALONE: the socket's place is not safe to use, and the copy runs on its own
// (error says why); HANDOFF_FAILED: a running copy would not take the names, or is too old to
// take what this request says. On HANDOFF_SENT peer (when given) is the running copy's
// process; a request that waits then waits in HANDOFF_WAIT.
enum HANDOFFRESULT { HANDOFF_FIRST, HANDOFF_SENT, HANDOFF_ALONE, HANDOFF_FAILED };
HANDOFFRESULT HANDOFF_CLAIM(const HANDOFF& request, std::string& error, long* peer = nullptr);
// After a waiting request was sent: returns once the running copy has closed every view of
// its names, with 0, or 1 when a name could not be opened; 1 with error set when the running
// copy ended without saying.
int HANDOFF_WAIT(std::string& error);
// The line a copy that handed its names over leaves on its terminal.
std::string HANDOFF_REPORT(long peer, bool waiting = false);
// How long a start waits for the lock another starting copy holds, before it runs on its own.
extern int NHANDOFFLOCKMS;
// Only listens: false, with a reason, when another copy is running or the socket is unsafe.
bool HANDOFF_LISTEN(std::string& error);
// While listening, the main loop looks for a hand-off every 200 milliseconds.
void HANDOFF_WATCH();
// Takes one waiting hand-off, waiting for it up to timeout_ms, and opens the names of every
// hand-off taken once no modal dialog holds the frame; true when one came.
bool HANDOFF_ACCEPT(int timeout_ms);
// Stops listening; the socket goes when it is still this copy's. Senders still waiting are
// told that their views are gone.
void HANDOFF_CLOSE();
// A buffer is discarded: the senders waiting on it hear when it was the last of theirs.
void HANDOFF_BUFFER_GONE(const BUFFER* b);

// The message as it travels, in the oldest form that carries it (form, when given, gets it),
// and its reading; false for anything malformed or too large.
std::string HANDOFF_ENCODE(const HANDOFF& h, unsigned char* form = nullptr);
bool HANDOFF_DECODE(const std::string& bytes, HANDOFF& out);
