// The dialog class: its procedure calls the dialog procedure and falls back to the default
// handling, which keeps the focus and the default button of the dialog.
#include "platform/dialog/dialog_impl.h"

namespace platform::ctl {

namespace {

PerWindow<DialogData>& dialogs() {
  static PerWindow<DialogData> d;
  return d;
}

DWORD style_of(HWND h) {
  Wnd* w = wnd(h);
  return w ? w->style : 0;
}

// A window without WS_CHILD gives 0, which ends the climbs in item_of and note_control_focus at a
// popup instead of going on into the window in its parent field.
HWND child_parent(HWND h) {
  Wnd* w = wnd(h);
  return w && (w->style & WS_CHILD) ? w->parent : 0;
}

// The saved control is used only if it still exists inside the dialog, enabled and visible;
// otherwise the first tab stop takes its place.
void restore_focus(HWND dlg) {
  DialogData* d = dialog_data(dlg);
  if (!d) return;
  HWND f = d->saved_focus;
  if (!f || !IsWindow(f) || !IsChild(dlg, f) || !IsWindowEnabled(f) || !(style_of(f) & WS_VISIBLE))
    f = GetNextDlgTabItem(dlg, 0, FALSE);
  if (!f) {
    // Nothing to tab to: the dialog itself takes the keys.
    if (GetFocus() != dlg) SetFocus(dlg);
    return;
  }
  // The flag serves once. It is cleared before the focus moves, because SetFocus sends messages
  // that can lead back into this function.
  bool select = d->select_saved;
  d->select_saved = false;
  if (select) set_dialog_focus(f);
  else SetFocus(f);
}

// The default button is marked: the push button with the focus, else the dialog's default.
void mark_default(HWND dlg, HWND focus_item) {
  DialogData* d = dialog_data(dlg);
  if (!d) return;
  bool push = is_push_button(focus_item);
  int def_id = d->def_id;
  for (HWND b : dialog_items(dlg)) {
    if (!is_push_button(b)) continue;
    // With def_id naming OK, a focus on Cancel marks Cancel and unmarks OK; a focus on a control
    // that is no push button marks OK again. With def_id 0 and no push button focused, none is
    // marked.
    bool want = push ? b == focus_item : def_id && GetDlgCtrlID(b) == def_id;
    DWORD kind = want ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (button_kind(b) != kind) SendMessage(b, BM_SETSTYLE, kind, TRUE);
  }
}

}  // namespace

DialogData* dialog_data(HWND h) { return dialogs().get(h); }
bool is_dialog(HWND h) { return has_class(h, kDialogClass) && dialog_data(h); }

std::vector<HWND> dialog_items(HWND parent) {
  Wnd* p = wnd(parent);
  if (!p) return {};
  std::vector<HWND> out;
  auto mine = [&](HWND h) { return wnd(h) && wnd(h)->parent == parent; };
  // The order list may still name controls that were destroyed or given another parent, so each is
  // checked before use.
  if (DialogData* d = dialog_data(parent))
    for (HWND h : d->order)
      if (mine(h)) out.push_back(h);
  // Controls made later by the program follow, in the order they were made.
  for (HWND h : p->children)
    if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
  return out;
}

// Climbs from h to the direct child of parent that holds it. The parent itself, or a window
// outside it, gives 0.
HWND item_of(HWND parent, HWND h) {
  for (HWND c = h; c; c = child_parent(c))
    if (child_parent(c) == parent) return c;
  return 0;
}

// A group runs from the nearest WS_GROUP item at or before this one up to the next WS_GROUP item.
// With the style on items 1 and 4 of six, item 2 gives 1, 2 and 3, and item 4 gives 4 and 5. An
// item not in the list is a group by itself.
std::vector<HWND> group_of(HWND parent, HWND item) {
  std::vector<HWND> items = dialog_items(parent);
  auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) return {item};
  size_t i = static_cast<size_t>(it - items.begin());
  size_t begin = i, end = i + 1;
  while (begin > 0 && !(style_of(items[begin]) & WS_GROUP)) --begin;
  while (end < items.size() && !(style_of(items[end]) & WS_GROUP)) ++end;
  return std::vector<HWND>(items.begin() + static_cast<long>(begin), items.begin() + static_cast<long>(end));
}

LRESULT dlg_code(HWND h, const MSG* m) {
  return SendMessage(h, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
}

void note_control_focus(HWND ctl) {
  HWND item = ctl, dlg = child_parent(ctl);
  while (dlg && !is_dialog(dlg)) {
    item = dlg;
    dlg = child_parent(dlg);
  }
  if (!dlg) return;
  // The focus saved is the innermost control, so that it can be restored exactly, while
  // mark_default gets the dialog's direct child, which is what it compares with.
  dialog_data(dlg)->saved_focus = ctl;
  mark_default(dlg, item);
}

void set_dialog_focus(HWND ctl) {
  if (!ctl) return;
  SetFocus(ctl);
  // The focus is read back because SetFocus may refuse ctl, or a focus handler may pass it on. The
  // selection goes to the control that really has it.
  HWND f = GetFocus();
  if (f && (dlg_code(f) & DLGC_HASSETSEL)) SendMessage(f, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

// The per-window data lives from WM_NCCREATE to WM_NCDESTROY, and the dialog procedure does not
// see the latter. A nonzero answer from it is the result; zero falls through to DefDlgProc, unless
// the procedure destroyed the window meanwhile.
LRESULT dialog_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) dialogs().make(h);
  if (msg == WM_NCDESTROY) {
    dialogs().drop(h);
    return DefWindowProc(h, msg, wp, lp);
  }
  if (DialogData* d = dialog_data(h); d && d->proc) {
    DLGPROC proc = d->proc;
    if (BOOL r = proc(h, msg, wp, lp)) return r;
    if (!IsWindow(h)) return 0;
  }
  return DefDlgProc(h, msg, wp, lp);
}

}  // namespace platform::ctl

using namespace platform;
using namespace platform::ctl;

LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  DialogData* d = dialog_data(h);
  if (!d) return DefWindowProc(h, msg, wp, lp);
  switch (msg) {
    case WM_INITDIALOG: return FALSE;
    // An id of 0 is answered without DC_HASDEFID, which sends default_id to IDOK.
    case DM_GETDEFID: return d->def_id ? MAKELONG(static_cast<unsigned>(d->def_id), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      d->def_id = static_cast<int>(wp);
      HWND f = GetFocus();
      mark_default(h, f ? item_of(h, f) : 0);
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lp says that wp is the control's handle; otherwise wp is the
      // direction, nonzero for backwards.
      if (LOWORD(static_cast<uintptr_t>(lp))) target = static_cast<HWND>(wp);
      else target = GetNextDlgTabItem(h, item_of(h, GetFocus()), wp != 0);
      set_dialog_focus(target);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        // SetActiveWindow sends this before the focus moves, so GetFocus still names the dialog's
        // control.
        if (HWND f = GetFocus(); f && IsChild(h, f)) d->saved_focus = f;
      } else {
        restore_focus(h);
      }
      return 0;
    case WM_SETFOCUS: restore_focus(h); return 0;
    case WM_CLOSE: {
      // Closing is Cancel, unless Cancel is there and disabled.
      HWND c = GetDlgItem(h, IDCANCEL);
      if (c && !IsWindowEnabled(c)) {
        MessageBeep(0);
        return 0;
      }
      // Sent even when there is no Cancel button, so the dialog procedure must be ready for
      // IDCANCEL without one.
      SendMessage(h, WM_COMMAND, IDCANCEL, MAKELONG(c, BN_CLICKED));
      return 0;
    }
    case WM_GETDLGCODE:
    case WM_CTLCOLOR: return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}
