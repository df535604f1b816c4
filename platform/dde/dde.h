// Conversations between programs: global atoms and the DDE messages, and the Program Manager
// that the platform provides ("PROGMAN"), which turns program groups and items into the
// desktop's application menu.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

// Global atoms: a table of names shared by the programs, each counted by its additions. Names
// compare without regard to ASCII case and are 1 to 255 bytes long; "#123" is the integer atom
// 123 (1 to 0xBFFF), which is not counted. String atoms lie from 0xC000 up. 0 is no atom.
ATOM GlobalAddAtom(const char* name);
ATOM GlobalFindAtom(const char* name);
UINT GlobalGetAtomName(ATOM atom, char* buf, int n);  // bytes copied, the text cut to n-1
ATOM GlobalDeleteAtom(ATOM atom);                     // 0 done, else the atom

// The messages. A window is the sender in wParam; lParam packs two 16-bit values:
//   WM_DDE_INITIATE (sent to every top-level window: HWND_BROADCAST) lo application, hi topic
//   WM_DDE_ACK to an initiate (sent)                                 lo application, hi topic
//   WM_DDE_ACK to another message (posted)                           lo status, hi its handle
//   WM_DDE_EXECUTE (posted)                                          lo 0, hi commands
//   WM_DDE_DATA (posted)                                             lo data, hi item
//   WM_DDE_REQUEST, WM_DDE_UNADVISE (posted)                         lo format, hi item
//   WM_DDE_ADVISE, WM_DDE_POKE (posted)                              lo options or data, hi item
//   WM_DDE_TERMINATE (posted)                                        0
// Atoms in an initiate's ack are the answerer's: the receiver deletes them. The commands of an
// execute are a text in global memory (GMEM_DDESHARE), freed by the sender after the ack.
constexpr UINT WM_DDE_INITIATE = 0x03E0, WM_DDE_TERMINATE = 0x03E1, WM_DDE_ADVISE = 0x03E2,
               WM_DDE_UNADVISE = 0x03E3, WM_DDE_ACK = 0x03E4, WM_DDE_DATA = 0x03E5,
               WM_DDE_REQUEST = 0x03E6, WM_DDE_POKE = 0x03E7, WM_DDE_EXECUTE = 0x03E8,
               WM_DDE_LAST = 0x03E8;
// The status word of an ack.
constexpr WORD DDE_FACK = 0x8000, DDE_FBUSY = 0x4000;

namespace platform {

// Programs built into the platform, started by name through WinExec instead of from $PATH:
// "PROGMAN" (also "PROGMAN.EXE", any case). Gives 33 when started (or already running), 0 when
// it could not start, -1 when the command line names no built-in program.
int start_builtin_program(const std::vector<std::string>& argv, int show);

// Makes a window stand for a program of its own, as the built-in ones do: what is posted to
// it is handled whenever this program waits for messages, whatever it waits for (so a
// conversation with it goes on while the other side waits for an answer). FALSE for no window.
BOOL serve_as_own_program(HWND hwnd);

}  // namespace platform
