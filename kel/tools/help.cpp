// The help commands: the editor's help file beside the program (or in its installed share
// folder), the dialogs' topics in it, and the system's manual for the SDK help.
#include "kel/tools/help.h"

#include "kel/core/init.h"
#include "kel/screen/display_status.h"
#include "platform/win.h"

std::string SZHELPFILENAME;
std::string SZSDKHELPFILENAME;

namespace {

const std::string& HELPFILE() {
  if (SZHELPFILENAME.empty()) SZHELPFILENAME = SHIPPEDFILE("kel.hlp");
  return SZHELPFILENAME;
}

const char* MANUAL() {
  SZSDKHELPFILENAME = "man:";
  return SZSDKHELPFILENAME.c_str();
}

// The manual's page of a name; else the pages that begin with it; else a word on the status line.
void MANUAL_PAGE(const std::string& name) {
  const auto key = reinterpret_cast<uintptr_t>(name.c_str());
  if (WinHelp(HWNDFRAME, MANUAL(), HELP_KEY, key) || WinHelp(HWNDFRAME, MANUAL(), HELP_PARTIALKEY, key)) return;
  STATUS_OUT(format("No manual entry for %s", name.c_str()).c_str(), 1);
}

}  // namespace

void HELP() { WinHelp(HWNDFRAME, HELPFILE().c_str(), HELP_INDEX, 0); }

void CONTEXT_HELP(int topic) {
  WinHelp(GetFocus(), HELPFILE().c_str(), HELP_CONTEXT, static_cast<uint32_t>(topic));
}

void SDK_HELP() {
  HCURSOR before = SetCursor(HHOURGLASS);
  WinHelp(HWNDFRAME, MANUAL(), HELP_INDEX, 0);
  SetCursor(before);
}

void SDK_FUNCTION_HELP() {
  HCURSOR before = SetCursor(HHOURGLASS);
  const std::string word = GET_TOKEN();
  if (word.empty()) {
    WinHelp(HWNDFRAME, MANUAL(), HELP_INDEX, 0);
  } else {
    MANUAL_PAGE(word);
  }
  SetCursor(before);
}

void ALT_HELP() {
  const std::string& alt = CONFIG.althelp;
  if (alt.empty()) {
    MessageBox(GetFocus(), "No alternate help file specified.", SZAPPNAME, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A help file of our own, or else the name of a manual page: never a program to run. A name
  // with a folder is no page's, so it is a help file, and one that cannot be read is said so.
  if (is_file(alt) || alt.find('/') != std::string::npos) {
    WinHelp(HWNDFRAME, alt.c_str(), HELP_INDEX, 0);
  } else {
    MANUAL_PAGE(alt);
  }
}

void HELP_QUIT_ALL() {
  if (!SZHELPFILENAME.empty()) WinHelp(HWNDFRAME, SZHELPFILENAME.c_str(), HELP_QUIT, 0);
  if (!SZSDKHELPFILENAME.empty()) WinHelp(HWNDFRAME, SZSDKHELPFILENAME.c_str(), HELP_QUIT, 0);
  if (!CONFIG.althelp.empty()) WinHelp(HWNDFRAME, CONFIG.althelp.c_str(), HELP_QUIT, 0);
}
