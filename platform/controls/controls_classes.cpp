// The predefined window classes: the dialog class and the controls, there for every program.
#include <cstring>

#include "platform/controls/controls.h"

namespace platform::ctl {

void register_control_classes() {
  struct Def {
    const char* name;
    WNDPROC proc;
    UINT style;
    int extra;
    HBRUSH background;
  };
  // Controls have no background brush because their procedures paint the whole client area. The
  // dialog's is a system colour index plus one, the Win32 way to tell a colour from no brush.
  static const Def kDefs[] = {
      {kDialogClass, dialog_proc, 0, 30, static_cast<HBRUSH>(COLOR_BTNFACE + 1)},
      {"button", button_proc, 0, 0, 0},
      {"edit", edit_proc, 0, 0, 0},
      {"static", static_proc, 0, 2, 0},
      {"listbox", listbox_proc, CS_DBLCLKS, 0, 0},
      {"combobox", combobox_proc, 0, 0, 0},
  };
  for (const Def& d : kDefs) {
    WNDCLASS wc;
    wc.style = d.style;
    wc.lpfnWndProc = d.proc;
    wc.cbWndExtra = d.extra;
    wc.hbrBackground = d.background;
    wc.hCursor = LoadCursor(0, std::strcmp(d.name, "edit") == 0 ? IDC_IBEAM : IDC_ARROW);
    wc.lpszClassName = d.name;
    add_system_class(wc);
  }
}

namespace {
// The comma expression registers the classes while static objects are initialised, before main
// runs. Nothing reads the value.
[[maybe_unused]] const bool kRegistered = (register_control_classes(), true);
}  // namespace

// "BUTTON" gives "button"; a name not in the list comes back with its case unchanged.
std::string predefined_class(const std::string& name) {
  for (const char* c : {"button", "edit", "static", "listbox", "combobox"})
    if (fold(name) == c) return c;
  return name;
}

// Compared without folding, so cls must be written as it was registered, in lower case.
bool has_class(HWND h, const char* cls) {
  Wnd* w = wnd(h);
  return w && w->cls->name == cls;
}

// The parent's handler runs before this returns and may destroy the control, so callers must look
// up their state again before they use it.
void notify(HWND ctl, WORD code) {
  HWND parent = GetParent(ctl);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(ctl)), MAKELONG(ctl, code));
}

}  // namespace platform::ctl
