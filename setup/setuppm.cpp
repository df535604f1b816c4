// The conversation with the Program Manager: the DDE client window finds a partner by the
// initiate broadcast (starting the Program Manager when nobody answers), sends each command
// in shareable global memory and waits for its acknowledgement.
#include "setup/setuppm.h"

#include <cstring>

#include "setup/resources/setupres.h"
#include "setup/setupinf.h"

namespace {

constexpr char SZCLASSNAME[] = "DDEClient";
constexpr char SZPROGMAN[] = "PROGMAN";
constexpr int GWW_PARTNER = 0;
constexpr UINT IDT_PMWAIT = 1;

// The client window being created: acknowledgements to it pick the partner.
HWND HWNDINITIATING = 0;

HWND PARTNER(HWND hwnd) { return GetWindowWord(hwnd, GWW_PARTNER); }

// Waits up to ms for message msg from window from, dispatching the rest of this window's DDE
// traffic meanwhile. 1 with the message in *out; 0 when the time is up, the partner has gone
// or the program is asked to quit.
int WAITFOR(HWND hwnd, UINT msg, HWND from, UINT ms, MSG* out) {
  if (!SetTimer(hwnd, IDT_PMWAIT, ms, nullptr)) return 0;
  int got = 0;
  for (;;) {
    MSG m;
    if (!GetMessage(&m, hwnd, WM_TIMER, WM_DDE_LAST)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // for the program's own loop
      break;
    }
    if (m.message == msg && static_cast<HWND>(m.wParam) == from) {
      *out = m;
      got = 1;
      break;
    }
    if (m.message == WM_TIMER && m.wParam == IDT_PMWAIT) break;
    DispatchMessage(&m);
    if (msg == WM_DDE_ACK && PARTNER(hwnd) != from) break;  // it ended the conversation
  }
  KillTimer(hwnd, IDT_PMWAIT);
  return got;
}

void BROADCASTINITIATE(HWND hwnd, LPARAM atoms) {
  HWNDINITIATING = hwnd;
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, atoms);
  HWNDINITIATING = 0;
}

// Sends one command through the client window; 1 when it was accepted.
int PMCOMMAND(HWND client, const std::string& text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (!h) return 0;
  char* p = static_cast<char*>(GlobalLock(h));
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(h);
  int accepted = static_cast<int>(SendMessage(client, WM_DDECLIENT_EXECUTE, 0, MAKELONG(0, h)));
  GlobalFree(h);
  return accepted;
}

// The first value that a command cannot hold, or null when all fit.
const std::string* BADVALUE(const PMGROUPINFO& group) {
  if (!PMVALUEFITS(group.name)) return &group.name;
  if (!PMVALUEFITS(group.file)) return &group.file;
  for (const PMITEMINFO& item : group.items)
    for (const std::string* v : {&item.cmdline, &item.title, &item.icon})
      if (!PMVALUEFITS(*v)) return v;
  return nullptr;
}

}  // namespace

int PMVALUEFITS(const std::string& text) {
  if (HAS_COMMAND_CHARS(text)) return 0;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return 0;
  return 1;
}

std::string PMCREATEGROUPCMD(const std::string& name, const std::string& file) {
  return "[CreateGroup(" + name + (file.empty() ? "" : "," + file) + ")]";
}

std::string PMADDITEMCMD(const PMITEMINFO& item) {
  return format("[AddItem(%s,%s,%s,%d)]", item.cmdline.c_str(), item.title.c_str(), item.icon.c_str(),
                item.iconindex);
}

int REGISTERDDECLIENT(HINSTANCE hinst) {
  WNDCLASS wc;
  wc.lpfnWndProc = DDECLIENTWNDPROC;
  wc.cbWndExtra = sizeof(HWND);  // the partner
  wc.hInstance = hinst;
  wc.lpszClassName = SZCLASSNAME;
  return RegisterClass(&wc) ? 1 : 0;
}

LRESULT DDECLIENTWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto sender = static_cast<HWND>(wp);
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      auto atoms = static_cast<LPARAM>(reinterpret_cast<uintptr_t>(cs->lpCreateParams));
      SetWindowWord(hwnd, GWW_PARTNER, 0);
      BROADCASTINITIATE(hwnd, atoms);
      if (!PARTNER(hwnd)) {
        WinExec(SZPROGMAN, SW_RESTORE);
        BROADCASTINITIATE(hwnd, atoms);
      }
      return PARTNER(hwnd) ? 0 : -1;
    }
    case WM_DDE_ACK:
      if (HWNDINITIATING == hwnd) {
        // The answerer's atoms are ours to delete.
        GlobalDeleteAtom(LOWORD(lp));
        GlobalDeleteAtom(HIWORD(lp));
        if (!PARTNER(hwnd)) SetWindowWord(hwnd, GWW_PARTNER, sender);
        else if (sender != PARTNER(hwnd)) PostMessage(sender, WM_DDE_TERMINATE, hwnd, 0);
      }
      return 0;  // a late answer to a command given up on: its memory is already freed
    case WM_DDE_DATA:
      if (sender != PARTNER(hwnd)) {
        GlobalFree(LOWORD(lp));
        GlobalDeleteAtom(HIWORD(lp));
      }
      return 0;
    case WM_DDE_TERMINATE:
      if (sender && sender == PARTNER(hwnd)) {
        PostMessage(sender, WM_DDE_TERMINATE, hwnd, 0);
        SetWindowWord(hwnd, GWW_PARTNER, 0);
      }
      return 0;
    case WM_DESTROY:
      if (HWND partner = PARTNER(hwnd)) {
        SetWindowWord(hwnd, GWW_PARTNER, 0);
        if (PostMessage(partner, WM_DDE_TERMINATE, hwnd, 0)) {
          MSG m;
          WAITFOR(hwnd, WM_DDE_TERMINATE, partner, NPMTERMINATEMS, &m);
        }
      }
      return 0;
    case WM_DDECLIENT_EXECUTE: {
      HWND partner = PARTNER(hwnd);
      HGLOBAL commands = HIWORD(lp);
      if (!partner || !PostMessage(partner, WM_DDE_EXECUTE, hwnd, MAKELONG(0, commands))) return 0;
      MSG ack;
      if (!WAITFOR(hwnd, WM_DDE_ACK, partner, NPMANSWERMS, &ack)) return 0;
      return (LOWORD(ack.lParam) & DDE_FACK) ? 1 : 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
}

int CREATEPMINFO(HINSTANCE hinst, const PMGROUPINFO& group, HWND owner, const char* caption) {
  if (const std::string* bad = BADVALUE(group)) {
    std::string text = format(load_string(IDS_PMBADVALUE).c_str(), bad->c_str());
    MessageBox(owner, text.c_str(), caption, MB_OK | MB_ICONINFORMATION | (owner ? 0 : MB_TASKMODAL));
    return 0;
  }
  ATOM app = GlobalAddAtom(SZPROGMAN), topic = GlobalAddAtom(SZPROGMAN);
  HWND client = CreateWindow(SZCLASSNAME, "", WS_POPUP, 0, 0, 0, 0, 0, 0, hinst,
                             reinterpret_cast<void*>(static_cast<uintptr_t>(MAKELONG(app, topic))));
  GlobalDeleteAtom(app);
  GlobalDeleteAtom(topic);
  if (!client) return 0;

  // Nobody may change the groups by hand meanwhile. Windows here are never minimised, so only
  // one that is would need restoring.
  HWND progman = FindWindow(SZPROGMAN, nullptr);
  if (progman) {
    if (IsIconic(progman)) ShowWindow(progman, SW_RESTORE);
    EnableWindow(progman, FALSE);
  }
  int accepted = PMCOMMAND(client, PMCREATEGROUPCMD(group.name, group.file));
  for (size_t i = 0; accepted && i < group.items.size(); ++i) accepted = PMCOMMAND(client, PMADDITEMCMD(group.items[i]));
  DestroyWindow(client);
  if (progman && IsWindow(progman)) EnableWindow(progman, TRUE);
  return accepted;
}
