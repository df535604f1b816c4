// Until the conversation with the Program Manager is built: no menu entries are made, and
// setup says so (its message 1010).
#include "setup/setuppm_standin.h"

int REGISTERDDECLIENT(HINSTANCE) { return 1; }
int CREATEPMINFO(HINSTANCE, const PMGROUPINFO&, HWND, const char*) { return 0; }
