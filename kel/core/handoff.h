// One running copy. A second copy finds the first through a Unix socket in the editor's home,
// hands over its working directory and its file names made full paths, and ends; the first
// opens them. Only a peer of the same user is heard.
#pragma once
#include <string>
#include <vector>

// What a second copy hands over.
struct HANDOFF {
  std::string dir;                 // its working directory
  std::vector<std::string> names;  // full paths (wildcards kept)
};

// The socket: "kel.sock" in the editor's home.
std::string HANDOFF_SOCKET();

// At the start of a copy in a terminal: hands the names (made full paths here) to a running
// copy, or, when there is none, takes the socket over and listens. HANDOFF_ALONE: the socket's
// place is not safe to use, and the copy runs on its own (error says why); HANDOFF_FAILED: a
// running copy would not take the names. On HANDOFF_SENT peer (when given) is the running
// copy's process.
enum HANDOFFRESULT { HANDOFF_FIRST, HANDOFF_SENT, HANDOFF_ALONE, HANDOFF_FAILED };
HANDOFFRESULT HANDOFF_CLAIM(const std::vector<std::string>& args, std::string& error, long* peer = nullptr);
// The line a copy that handed its names over leaves on its terminal.
std::string HANDOFF_REPORT(long peer);
// How long a start waits for the lock another starting copy holds, before it runs on its own.
extern int NHANDOFFLOCKMS;
// Only listens: false, with a reason, when another copy is running or the socket is unsafe.
bool HANDOFF_LISTEN(std::string& error);
// While listening, the main loop looks for a hand-off every 200 milliseconds.
void HANDOFF_WATCH();
// Takes one waiting hand-off, waiting for it up to timeout_ms, and opens the names of every
// hand-off taken once no modal dialog holds the frame; true when one came.
bool HANDOFF_ACCEPT(int timeout_ms);
// Stops listening; the socket goes when it is still this copy's.
void HANDOFF_CLOSE();

// The message as it travels, and its reading; false for anything malformed or too large.
std::string HANDOFF_ENCODE(const HANDOFF& h);
bool HANDOFF_DECODE(const std::string& bytes, HANDOFF& out);
