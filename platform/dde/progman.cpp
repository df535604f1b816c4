// The platform's Program Manager: a hidden window of class "PROGMAN" that answers DDE
// conversations on the application and topic "PROGMAN" and carries out their commands as
// desktop menu entries. It stands for a program of its own (own_task): it is served whenever
// the program that talks to it waits for messages.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/dde/dde.h"
#include "platform/dde/progman.h"
#include "platform/wnd.h"

namespace platform {

namespace {

constexpr const char kClass[] = "PROGMAN";
constexpr const char kService[] = "PROGMAN";

struct Server {
  std::vector<HWND> clients;  // the windows it converses with
  progman::Menus menus;
};
std::map<HWND, Server>& servers() {
  static std::map<HWND, Server> s;
  return s;
}

bool names_service(ATOM a) {
  if (a == 0) return true;  // any application, any topic
  char buf[64];
  GlobalGetAtomName(a, buf, sizeof buf);
  return lstrcmpi(buf, kService) == 0;
}

bool has_client(Server& s, HWND c) { return std::find(s.clients.begin(), s.clients.end(), c) != s.clients.end(); }

void forget_client(Server& s, HWND c) { std::erase(s.clients, c); }

// The text of an execute's memory, up to its terminator or its end.
std::string command_text(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return {};
  DWORD n = GlobalSize(h);
  std::string text(p, strnlen(p, n));
  GlobalUnlock(h);
  return text;
}

bool execute(Server& s, const std::string& text) {
  auto commands = progman::parse_commands(text);
  if (!commands || commands->empty()) return false;
  for (const auto& c : *commands)
    if (!s.menus.run(c)) return false;  // the rest is not carried out
  return true;
}

LRESULT progman_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto client = static_cast<HWND>(wp);
  switch (msg) {
    case WM_CREATE:
      servers()[hwnd] = Server{};
      return 0;
    case WM_DDE_INITIATE: {
      if (!names_service(LOWORD(lp)) || !names_service(HIWORD(lp)) || !IsWindow(client) || client == hwnd)
        return 0;
      Server& s = servers()[hwnd];
      if (!has_client(s, client)) s.clients.push_back(client);
      SendMessage(client, WM_DDE_ACK, hwnd, MAKELONG(GlobalAddAtom(kService), GlobalAddAtom(kService)));
      return 0;
    }
    case WM_DDE_EXECUTE: {
      HGLOBAL commands = HIWORD(lp);
      Server& s = servers()[hwnd];
      bool ok = has_client(s, client) && execute(s, command_text(commands));
      if (!PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(ok ? DDE_FACK : 0, commands)))
        GlobalFree(commands);  // nobody is left to free it
      return 0;
    }
    case WM_DDE_TERMINATE: {
      Server& s = servers()[hwnd];
      if (has_client(s, client)) {
        forget_client(s, client);
        PostMessage(client, WM_DDE_TERMINATE, hwnd, 0);
      }
      return 0;
    }
    case WM_DDE_REQUEST:
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
    case WM_DDE_POKE:
      // Nothing to give or take but commands: a negative answer for the item.
      PostMessage(client, WM_DDE_ACK, hwnd, MAKELONG(0, HIWORD(lp)));
      return 0;
    case WM_DESTROY: {
      Server& s = servers()[hwnd];
      for (HWND c : s.clients) PostMessage(c, WM_DDE_TERMINATE, hwnd, 0);
      s.clients.clear();
      return 0;
    }
    case WM_NCDESTROY:
      servers().erase(hwnd);
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

int start_builtin_program(const std::vector<std::string>& argv, int) {
  if (argv.empty()) return -1;
  const std::string& name = argv[0];
  if (lstrcmpi(name.c_str(), "PROGMAN") != 0 && lstrcmpi(name.c_str(), "PROGMAN.EXE") != 0) return -1;
  if (!has_backend()) return 0;
  if (FindWindow(kClass, nullptr)) return 33;  // one is enough
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = progman_proc;
    wc.lpszClassName = kClass;
    add_system_class(wc);
    registered = true;
  }
  // Out of sight: the desktop's menu is where its groups show.
  HWND h = CreateWindow(kClass, "Program Manager", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return serve_as_own_program(h) ? 33 : 0;
}

BOOL serve_as_own_program(HWND hwnd) {
  Wnd* w = wnd(hwnd);
  if (!w) return FALSE;
  w->own_task = true;
  return TRUE;
}

}  // namespace platform
