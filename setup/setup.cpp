// The installation: the description file read, the destination asked for and made, the files
// copied, the program added to the desktop's menus.
#include "setup/setup.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "setup/resources/setupres.h"
#include "setup/setupinf.h"
#include "setup/setuppm.h"

const char SZAPPNAME[] = "Varnel Editor Demo Setup";
std::string SZSRCDIR;
std::string SZDSTDIR;
HINSTANCE HINST = 0;

int MsgBox(HINSTANCE, HWND owner, UINT id, const char* caption, UINT style, ...) {
  std::string text = load_string(id);
  va_list ap;
  va_start(ap, style);
  // The varargs are read only here, and the finished text is a string of its own, so a long path
  // is not cut to a fixed buffer.
  std::string shown = vformat(text.c_str(), ap);
  va_end(ap);
  return MessageBox(owner, shown.c_str(), caption, style);
}

namespace {

constexpr UINT INFOBOX = MB_OK | MB_TASKMODAL | MB_ICONINFORMATION;

// The description file could not be taken: why, in its own words.
void REPORT_INF(long r, const std::string& inf) {
  // 1 is memory running out during the read and 2 a file that could not be opened. Any other
  // result is a refusal, whose line and reason SETUPINF_ERROR still holds.
  if (r == 1) {
    MsgBox(HINST, 0, IDS_NOMEMORY, SZAPPNAME, INFOBOX);
  } else if (r == 2) {
    MsgBox(HINST, 0, IDS_NOINF, SZAPPNAME, INFOBOX, inf.c_str());
  } else {
    INFERROR e = SETUPINF_ERROR();
    std::string why = load_string(static_cast<UINT>(e.reason));
    if (e.line)
      MsgBox(HINST, 0, IDS_BADINFLINE, SZAPPNAME, INFOBOX, inf.c_str(), e.line, why.c_str());
    else
      MsgBox(HINST, 0, IDS_BADINF, SZAPPNAME, INFOBOX, inf.c_str(), why.c_str());
  }
}

// The destination chosen and made, or false when the user cancelled.
bool CHOOSE_DESTINATION(HWND status, uint64_t needed) {
  // Each failure shows its message and goes round to the dialog again, which starts from the
  // default directory, not from the one refused. Only Cancel or a finished directory tree ends the
  // loop.
  for (;;) {
    if (DialogBox(HINST, IDD_WELCOME, 0, WELCOMEDLGPROC) != IDOK) return false;
    uint64_t free_kb = 0;
    if (!FREE_SPACE_KB(SZDSTDIR, free_kb)) {
      MsgBox(HINST, 0, IDS_NOSPACEINFO, SZAPPNAME, INFOBOX, SZDSTDIR.c_str(), strerror(errno));
      continue;
    }
    // Both figures are in KB, and just enough will do: 500 free for 500 needed passes.
    if (free_kb < needed) {
      // Arguments after style are not converted to what the format expects, so the casts must
      // agree with its %lu.
      MsgBox(HINST, 0, IDS_NOSPACE, SZAPPNAME, INFOBOX, SZDSTDIR.c_str(), static_cast<unsigned long>(free_kb),
             static_cast<unsigned long>(needed));
      continue;
    }
    if (CREATEDSTDIRTREE(status)) return true;
  }
}

// The group and its items, with the paths where the files now are.
PMGROUPINFO GROUP_INFO() {
  PMGROUPINFO g;
  SETUPINFOSYS(INF_GROUPNAME, 0, g.name);
  SETUPINFOSYS(INF_GROUPFILE, 0, g.file);
  std::string t;
  const int n = static_cast<int>(SETUPINFOSYS(INF_NPMITEMS, 0, t));
  for (int i = 0; i < n; ++i) {
    PMITEMINFO item;
    std::string program, icon, dir;
    // The number returned is the index of the program's directory in the directory table, not the
    // index of the file, so it can go straight into INF_DIRNAME.
    long entry = SETUPINFOSYS(INF_PMPROGRAM, i, program);
    SETUPINFOSYS(INF_DIRNAME, static_cast<int>(entry), dir);
    item.cmdline = INSTALL_PATH(SZDSTDIR, dir, program);
    SETUPINFOSYS(INF_PMTITLE, i, item.title);
    long iconinfo = SETUPINFOSYS(INF_PMICON, i, icon);
    // The low word carries the directory entry in 16 bits. Going through int16_t turns 0xFFFF back
    // into -1, which INF_DIRNAME answers with an empty name.
    SETUPINFOSYS(INF_DIRNAME, static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(iconinfo))), dir);
    item.icon = INSTALL_PATH(SZDSTDIR, dir, icon);
    item.iconindex = HIWORD(static_cast<uintptr_t>(iconinfo));
    g.items.push_back(item);
  }
  return g;
}

}  // namespace

int WINMAIN(HINSTANCE inst, const std::string& program) {
  HINST = inst;
  REGISTER_SETUP_RESOURCES();
  std::string why;
  // Only the result 1, the lock taken, gets past this switch, so the guard below never releases a
  // lock that was not obtained.
  switch (SETUP_LOCK(why)) {
    case 0: return SETUP_ALREADY_RUNNING;
    case -1: MsgBox(inst, 0, IDS_NOLOCK, SZAPPNAME, INFOBOX, why.c_str()); return SETUP_NOT_INSTALLED;
  }
  // Held until the program ends, whichever way it leaves.
  struct Unlock {
    ~Unlock() { SETUP_UNLOCK(); }
  } unlock;
  if (!REGISTERDDECLIENT(inst)) return SETUP_NOT_INSTALLED;
  // The slash is kept: /media/demo/setup gives /media/demo/, to which the file name is simply
  // appended.
  SZSRCDIR = program.substr(0, program.rfind('/') + 1);
  std::string inf = SZSRCDIR + "SETUP.INF";
  // This has to precede the other queries, which answer from tables that only a successful read
  // fills.
  if (long r = SETUPINFOSYS(INF_READ, 0, inf)) {
    REPORT_INF(r, inf);
    return SETUP_NOT_INSTALLED;
  }
  std::string t;
  const uint64_t needed = static_cast<uint64_t>(SETUPINFOSYS(INF_SPACENEEDED, 0, t));
  // Made before the destination is chosen because CREATEDSTDIRTREE writes its progress into this
  // window.
  HWND status = CreateDialog(inst, IDD_STATUS, 0, STATUSDLGPROC);
  int result = SETUP_NOT_INSTALLED;
  if (CHOOSE_DESTINATION(status, needed)) {
    change_directory(SZDSTDIR);
    // Showing the window makes STATUSDLGPROC enable Cancel again. That must come before the copy,
    // which takes a disabled Cancel button for a confirmed cancellation.
    ShowWindow(status, SW_SHOWNORMAL);
    const int copied = COPYALLFILES(status);
    ShowWindow(status, SW_HIDE);
    DestroyWindow(status);
    // Cleared so that the DestroyWindow at the end, meant for a cancelled destination dialog, does
    // not act on the same window twice.
    status = 0;
    if (!copied) {
      MsgBox(inst, 0, IDS_NOTINSTALLED, SZAPPNAME, INFOBOX);
    } else if (CREATEPMINFO(inst, GROUP_INFO(), 0, SZAPPNAME)) {
      MsgBox(inst, 0, IDS_INSTALLED, SZAPPNAME, INFOBOX);
      result = SETUP_INSTALLED;
    } else {
      MsgBox(inst, 0, IDS_INSTALLEDNOPM, SZAPPNAME, INFOBOX);
      result = SETUP_INSTALLED_NOPM;
    }
  }
  if (status) DestroyWindow(status);
  return result;
}
