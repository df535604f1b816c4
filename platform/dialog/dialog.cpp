// Dialogs from templates: the resource table, making a dialog and its controls, the modal loop
// and EndDialog.
#include "platform/dialog/dialog_impl.h"

using namespace platform;
using namespace platform::ctl;

namespace {

// Turns templates into live windows and runs the modal ones to their end. Templates are copied
// into two process-wide maps, and the public entry points look one up and pass it to dialog_box or
// create_dialog, which share make_dialog. That builds the hidden window, its controls in template
// order and the starting focus, so WM_INITDIALOG comes before anything is shown. EndDialog only
// marks the dialog's record; for a modal dialog run_modal sees the mark, takes the result and has
// ModalRun restore the owner and destroy the window.
struct Resources {
  std::map<UINT, std::shared_ptr<const DialogTemplate>> by_id;
  std::map<std::string, std::shared_ptr<const DialogTemplate>> by_name;
};

Resources& resources() {
  static Resources r;
  return r;
}

// The type is a number in the low style bits, not a flag, so it is masked out before comparing: 4
// bits for buttons, 5 for statics.
bool is_box(const std::string& cls, DWORD style) {
  return (cls == "button" && (style & 0x0F) == BS_GROUPBOX) ||
         (cls == "static" && (style & 0x1F) >= SS_BLACKFRAME && (style & 0x1F) <= SS_WHITEFRAME);
}

// Gives a child dialog its template position unchanged; others are moved by the owner's client
// origin and then kept on the screen. With that origin at (10, 5), a template at (3, 2) lands at
// (13, 7).
POINT place(const DialogTemplate& t, DWORD style, HWND owner) {
  POINT at{t.x, t.y};
  if (style & WS_CHILD) return at;
  if (owner && !(t.style & DS_ABSALIGN)) {
    POINT o{0, 0};
    ClientToScreen(top_level(owner), &o);
    at.x += o.x;
    at.y += o.y;
  }
  // A dialog stays on the screen where it fits.
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // On an 80-column screen a 30-wide dialog at x = 60 moves to 50. One wider than the screen is
  // left alone, since the upper bound would fall below 0 and std::clamp needs low <= high.
  if (t.cx <= sw) at.x = std::clamp(at.x, 0, sw - t.cx);
  if (t.cy <= sh) at.y = std::clamp(at.y, 0, sh - t.cy);
  return at;
}

HWND make_dialog(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param,
                 bool modal) {
  if (!t) return 0;
  register_control_classes();
  // WS_VISIBLE is held back so that the dialog appears only after its controls exist and
  // WM_INITDIALOG has run; the callers show it.
  DWORD style = t->style & ~WS_VISIBLE;
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_POPUP;
  DWORD ex = 0;
  if (t->style & DS_MODALFRAME) {
    ex |= WS_EX_DLGMODALFRAME;
    if (!(style & (WS_CAPTION | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME))) style |= WS_DLGFRAME;
  }
  POINT at = place(*t, style, owner);
  HWND h = CreateWindowEx(ex, kDialogClass, t->caption.c_str(), style, at.x, at.y, t->cx, t->cy, owner, 0,
                          inst, nullptr);
  if (!h) return 0;
  // The procedure is stored once the window exists, and before the controls are made, so it can
  // already receive what they send while being created.
  if (DialogData* d = dialog_data(h)) {
    d->proc = proc;
    d->param = param;
    d->modal = modal;
  }
  for (const DialogItem& item : t->items) {
    std::string cls = predefined_class(item.cls);
    DWORD is = (item.style | WS_CHILD) & ~WS_POPUP;
    HWND c = CreateWindowEx(0, cls.c_str(), item.text.c_str(), is, item.x, item.y, item.cx, item.cy, h,
                            static_cast<HMENU>(item.id), inst, nullptr);
    // The record is fetched anew for each item because creating a control can run the dialog
    // procedure, which may destroy the dialog. A control that fails takes the whole dialog with
    // it.
    DialogData* d = dialog_data(h);
    if (!c || !d) {
      DestroyWindow(h);
      return 0;
    }
    d->order.push_back(c);
    // The first default push button in template order wins; a later one does not replace it.
    if (!d->def_id && cls == "button" && (is & 0x0F) == BS_DEFPUSHBUTTON) d->def_id = item.id;
    // A box lies behind the controls it holds.
    if (is_box(cls, is)) SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  HWND first = GetNextDlgTabItem(h, 0, FALSE);
  // TRUE from WM_INITDIALOG asks for the focus to be set here, FALSE means the procedure has
  // placed it itself. A dialog without a procedure counts as TRUE.
  LRESULT focus_first = proc ? SendMessage(h, WM_INITDIALOG, first, param) : TRUE;
  DialogData* d = dialog_data(h);
  // The WM_INITDIALOG handler may have destroyed the dialog, so neither the handle nor the earlier
  // record pointer is relied on.
  if (!IsWindow(h) || !d) return 0;
  if (focus_first && first) {
    // The first tab stop gets the focus when the dialog is activated (at once if it is).
    if (GetActiveWindow() == h) {
      set_dialog_focus(first);
    } else {
      d->saved_focus = first;
      d->select_saved = true;
    }
  }
  return h;
}

// Owner enabled again and the dialog gone, also when a scripted test runs out of input.
class ModalRun {
 public:
  // Remembers whether the owner was enabled. One already disabled, say by an outer modal dialog,
  // stays disabled when this run ends.
  ModalRun(HWND dlg, HWND owner) : dlg_(dlg), top_(owner ? top_level(owner) : 0) {
    reenable_ = top_ && IsWindowEnabled(top_);
    if (reenable_) EnableWindow(top_, FALSE);
  }
  ~ModalRun() {
    // A destructor that lets an exception out ends the program, and this one may run while another
    // exception is unwinding.
    try {
      finish();
    } catch (...) {
    }
  }
  ModalRun(const ModalRun&) = delete;
  ModalRun& operator=(const ModalRun&) = delete;
  void finish() {
    if (done_) return;
    // Set before any window call, so the destructor's second call, or a nested one, does nothing.
    done_ = true;
    // The owner is enabled before the dialog is destroyed, so that it can take the activation the
    // dialog gives up.
    if (reenable_ && IsWindow(top_)) EnableWindow(top_, TRUE);
    reenable_ = false;
    HWND d = dlg_;
    dlg_ = 0;
    if (IsWindow(d)) DestroyWindow(d);
    if (IsWindow(top_) && IsWindowVisible(top_) && IsWindowEnabled(top_) && GetActiveWindow() != top_)
      SetActiveWindow(top_);
  }

 private:
  HWND dlg_, top_;
  bool reenable_ = false;
  bool done_ = false;
};

int run_modal(HWND h, HWND owner) {
  ModalRun run(h, owner);
  // A dialog ended during WM_INITDIALOG is never shown; the loop below picks up its result on the
  // first pass.
  if (DialogData* d = dialog_data(h); d && !d->ended) ShowWindow(h, SW_SHOW);
  int result = IDCANCEL;
  for (;;) {
    // Looked up on every pass, since any dispatched message may destroy the dialog. If it vanishes
    // without EndDialog the result stays IDCANCEL.
    DialogData* d = dialog_data(h);
    if (!d) break;
    if (d->ended) {
      result = d->result;
      break;
    }
    MSG m;
    if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        // The quit message is posted again so that the loop outside this one sees it too; the
        // dialog closes with IDCANCEL.
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      // The dialog's own messages are used up here; the rest are offered to the modeless filter
      // before normal dispatch.
      if (IsDialogMessage(h, &m)) continue;
      if (hooks().modeless_filter && hooks().modeless_filter(m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
      continue;
    }
    std::string who = describe(h) + " waits for input";
    take_input(next_deadline(), who.c_str());
  }
  run.finish();
  return result;
}

int dialog_box(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
  if (!t) return -1;
  // Tested after the template, so a missing one gives -1 even while the session ends.
  if (session_ending()) return IDCANCEL;
  HWND h = make_dialog(inst, t, owner, proc, param, true);
  if (!h) return -1;
  return run_modal(h, owner);
}

HWND create_dialog(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
  HWND h = make_dialog(inst, t, owner, proc, param, false);
  if (h && (t->style & WS_VISIBLE)) ShowWindow(h, SW_SHOW);
  return h;
}

}  // namespace

void RegisterDialogResource(UINT id, const DialogTemplate& t) {
  // Registering an id again replaces its template, and pointers found earlier for it may then
  // dangle.
  resources().by_id[id] = std::make_shared<const DialogTemplate>(t);
}

void RegisterDialogResource(const std::string& name, const DialogTemplate& t) {
  resources().by_name[name] = std::make_shared<const DialogTemplate>(t);
}

void RegisterDialogResource(UINT id, const std::string& name, const DialogTemplate& t) {
  // Both maps share one copy, which lives until neither entry refers to it.
  auto shared = std::make_shared<const DialogTemplate>(t);
  resources().by_id[id] = shared;
  resources().by_name[name] = shared;
}

const DialogTemplate* FindDialogResource(uintptr_t id) {
  auto& m = resources().by_id;
  // Larger values are rejected before the cast, which could otherwise cut them down to a
  // registered id.
  auto it = id <= 0xFFFF ? m.find(static_cast<UINT>(id)) : m.end();
  return it == m.end() ? nullptr : it->second.get();
}

const DialogTemplate* FindDialogResource(const char* name) {
  // Must come before the map lookup, which would read the small number as a string address. Null
  // takes this path as id 0.
  if (reinterpret_cast<uintptr_t>(name) < 0x10000) return FindDialogResource(reinterpret_cast<uintptr_t>(name));
  auto& m = resources().by_name;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second.get();
}

int DialogBox(HINSTANCE inst, uintptr_t id, HWND owner, DLGPROC proc) {
  return dialog_box(inst, FindDialogResource(id), owner, proc, 0);
}
int DialogBox(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc) {
  return dialog_box(inst, FindDialogResource(name), owner, proc, 0);
}
int DialogBoxIndirectParam(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
  return dialog_box(inst, t, owner, proc, param);
}

HWND CreateDialog(HINSTANCE inst, uintptr_t id, HWND owner, DLGPROC proc) {
  return create_dialog(inst, FindDialogResource(id), owner, proc, 0);
}
HWND CreateDialog(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc) {
  return create_dialog(inst, FindDialogResource(name), owner, proc, 0);
}
HWND CreateDialogIndirect(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc) {
  return create_dialog(inst, t, owner, proc, 0);
}

BOOL EndDialog(HWND dlg, int result) {
  DialogData* d = dialog_data(dlg);
  if (!d) return FALSE;
  // Only the record changes here, so a dialog procedure can call this and go on using its window.
  // A modeless dialog is hidden, not destroyed.
  d->ended = true;
  d->result = result;
  if (!d->modal) ShowWindow(dlg, SW_HIDE);
  return TRUE;
}
