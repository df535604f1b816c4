// Private to platform/dialog/ and the controls: a dialog's record, its controls in keyboard
// order, and the focus and default-button bookkeeping the controls call into.
#pragma once
#include <vector>

#include "platform/controls/controls.h"

namespace platform::ctl {

struct DialogData {
  DLGPROC proc = nullptr;
  LPARAM param = 0;
  bool modal = false;
  bool ended = false;
  int result = 0;
  int def_id = 0;            // the default button's id, 0 for none
  HWND saved_focus = 0;      // given back when the dialog is activated again
  bool select_saved = false;  // ... with its text selected, as the first focus is
  std::vector<HWND> order;   // the controls in template order
};
DialogData* dialog_data(HWND h);
bool is_dialog(HWND h);
std::vector<HWND> dialog_items(HWND parent);  // the controls in keyboard order
HWND item_of(HWND parent, HWND h);            // the control of parent that is or holds h
std::vector<HWND> group_of(HWND parent, HWND item);
LRESULT dlg_code(HWND h, const MSG* m = nullptr);
// A control got the focus: the dialog remembers it and moves the default button's mark.
void note_control_focus(HWND ctl);
// Focus as the dialog keys give it: an edit field gets all its text selected.
void set_dialog_focus(HWND ctl);

}  // namespace platform::ctl
