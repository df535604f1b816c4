// Until the conversation with the Program Manager is built: its interface, as the rest of
// setup calls it. Goes when setuppm.h comes.
#pragma once
#include <string>
#include <vector>

#include "platform/win.h"

struct PMITEMINFO {
  std::string cmdline;
  std::string title;
  std::string icon;
  int iconindex = 0;
};
struct PMGROUPINFO {
  std::string name;
  std::string file;
  std::vector<PMITEMINFO> items;
};
int REGISTERDDECLIENT(HINSTANCE hinst);
int CREATEPMINFO(HINSTANCE hinst, const PMGROUPINFO& group, HWND owner, const char* caption);
