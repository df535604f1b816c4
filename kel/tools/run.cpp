// Running a command: the script written and started, and for a captured run the poll that
// offers the output file once the command has finished.
#include "kel/tools/run.h"

#include <unistd.h>

#include <cerrno>

#include "kel/core/init.h"
#include "kel/files/file.h"
#include "kel/files/file_open.h"
#include "kel/files/file_read.h"
#include "kel/files/file_save.h"
#include "kel/screen/display.h"
#include "kel/screen/misc.h"
#include "kel/tools/message.h"
#include "kel/tools/run_script.h"

std::string SZRUNOUTPUT, SZRUNDIR;

namespace {

UINT RUNTIMER = 0;  // the poll of the captured run, 0 when none
int RUNPID = 0;     // its shell

void WARN(const std::string& text) {
  MessageBox(GetFocus(), text.c_str(), SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
}

// Ends the poll; its shell, if it still runs, is reaped once it ends.
void STOP_POLL() {
  if (RUNTIMER) KillTimer(0, RUNTIMER);
  RUNTIMER = 0;
  release_program(RUNPID);
  RUNPID = 0;
}


void OFFER_OUTPUT() {
  const std::string out = SZRUNOUTPUT;
  // Stepping through the messages of this file starts again at its first line.
  if (SZERRORFILE == out) {
    SZERRORFILE.clear();
    DWERRORLINE = 0;
  }
  if (MessageBox(HWNDFRAME, "View output file?", SZAPPNAME, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (HWND open = ALREADYOPEN(out)) {
    BringWindowToTop(open);
    if (MessageBox(open, "Replace contents of existing buffer?", SZAPPNAME, MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    REREAD(open);
  } else {
    ADDFILE(out.c_str(), 0, 0, 1);
  }
  UPDATE_DISPLAY();
}

}  // namespace

void RUN_TIMERPROC(HWND, UINT, UINT, DWORD) {
  if (!is_file(SZRUNOUTPUT)) {
    int status = 0;
    if (RUNPID > 0 && wait_program(RUNPID, &status, false) == 0) return;  // still running
    RUNPID = 0;
    if (is_file(SZRUNOUTPUT)) return RUN_TIMERPROC(0, 0, 0, 0);  // renamed just before it ended
    STOP_POLL();
    WARN(format("The command ended without writing %s.", SZRUNOUTPUT.c_str()));
    return;
  }
  if (RUNPID > 0) {
    int status = 0;
    if (wait_program(RUNPID, &status, false) != 0) RUNPID = 0;
  }
  STOP_POLL();
  OFFER_OUTPUT();
}

void RUN() {
  if (!FindDialogResource(IDD_RUN)) REGISTER_RUNDLG();
  if (DIALOGBOXINSTANCE(IDD_RUN, RUNDLG, HWNDFRAME, 0) != IDOK) return;
  if (CONFIG.saverun && !SAVEALL()) return;
  SAVE_RUN_ARG(RUN_ARG.c_str());
  HCURSOR before = SetCursor(HHOURGLASS);
  const bool capture = REDIRECT && !RUN_OUTPUTFILE.empty();
  const std::string dir = current_directory();
  const std::string script = SZPREFIX + "editrun.sh";
  std::string tmp;
  auto fail = [&](const std::string& text) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    SetCursor(before);
    WARN(text);
  };
  if (capture) {
    // An old output file would be taken for this run's.
    if (::unlink(RUN_OUTPUTFILE.c_str()) != 0 && errno != ENOENT)
      return fail(format("Can't delete %s.", RUN_OUTPUTFILE.c_str()));
    tmp = MAKE_RUN_TEMPFILE(RUN_OUTPUTFILE);
    if (tmp.empty()) return fail(format("Can't create a temporary file beside %s.", RUN_OUTPUTFILE.c_str()));
  }
  // A script left from the last run would run that command again.
  if (!WRITE_RUN_SCRIPT(script, RUN_SCRIPT(dir, RUN_ARG, tmp, capture ? RUN_OUTPUTFILE : "")))
    return fail(format("Can't write %s.", script.c_str()));
  const std::vector<std::string> argv = {RUN_SHELL(), script};
  if (!capture) {
    SetCursor(before);
    if (run_in_terminal(argv) < 0) WARN(format("Can't start %s.", argv[0].c_str()));
    return;
  }
  STOP_POLL();  // one poll at a time
  RUNPID = start_program(argv);
  if (RUNPID <= 0) {
    RUNPID = 0;
    return fail(format("Can't start %s.", argv[0].c_str()));
  }
  SZRUNOUTPUT = RUN_OUTPUTFILE;
  SZRUNDIR = dir;
  SetCursor(before);
  RUNTIMER = SetTimer(0, 0, 250, RUN_TIMERPROC);
}
