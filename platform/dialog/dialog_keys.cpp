// The dialog keyboard: Tab and Shift+Tab through the tab stops, arrows within a group, Enter
// for the default button, Esc for Cancel, and the mnemonics of labels and buttons.
#include "platform/dialog/dialog_impl.h"

using namespace platform;
using namespace platform::ctl;

namespace {

// A handle with no window gives 0, so the style tests here see it as hidden and not as a tab stop.
DWORD style_of(HWND h) {
  Wnd* w = wnd(h);
  return w ? w->style : 0;
}

// A control the keyboard can reach: shown and enabled (the dialog itself may still be hidden).
bool reachable(HWND h) {
  DWORD s = style_of(h);
  return (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// item_of lifts a focus deep inside a composite control to the dialog's own child, the unit the
// tab order counts in. With no tab stop at all GetNextDlgTabItem hands that child back, or 0 when
// the dialog itself has the focus, and then nothing moves.
void move_tab(HWND dlg, HWND focus, bool back) {
  HWND target = GetNextDlgTabItem(dlg, item_of(dlg, focus), back);
  if (!target) return;
  // Into a group of radio buttons at the one that is checked.
  if (dlg_code(target) & DLGC_RADIOBUTTON)
    for (HWND r : group_of(dlg, target))
      if (reachable(r) && (dlg_code(r) & DLGC_RADIOBUTTON) && SendMessage(r, BM_GETCHECK, 0, 0)) target = r;
  set_dialog_focus(target);
}

// In a group with one reachable member the search comes back to item, and the early return keeps
// that button from being clicked again. A radio button reached by an arrow is clicked as well as
// focused, so the check follows the arrows; Tab only focuses.
void move_in_group(HWND dlg, HWND focus, bool back) {
  HWND item = item_of(dlg, focus);
  HWND target = GetNextDlgGroupItem(dlg, item, back);
  if (!target || target == item) return;
  set_dialog_focus(target);
  if (dlg_code(target) & DLGC_RADIOBUTTON) button_click(target);
}

// A dialog answers DM_GETDEFID with the id in the low word, which counts only when the high word
// is DC_HASDEFID. Another kind of parent is searched for a child that reports itself as the
// default button. IDOK is the answer when neither gives one.
int default_id(HWND dlg) {
  if (is_dialog(dlg)) {
    LRESULT r = SendMessage(dlg, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<uintptr_t>(r)) == DC_HASDEFID) return LOWORD(static_cast<uintptr_t>(r));
  } else {
    for (HWND b : dialog_items(dlg))
      if (dlg_code(b) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(b);
  }
  return IDOK;
}

// With button 0 the command is still sent, so Esc reaches a dialog that has no Cancel button. Only
// a button that exists and is disabled stops it, with a beep.
void press(HWND dlg, int id, HWND button) {
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), MAKELONG(button, BN_CLICKED));
}

// A push button with the focus goes before the dialog's default: Enter on a focused Cancel sends
// Cancel's id, even when OK is the default.
void press_default(HWND dlg, HWND focus) {
  HWND item = item_of(dlg, focus);
  if (item && (dlg_code(item) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    press(dlg, GetDlgCtrlID(item), item);
    return;
  }
  int id = default_id(dlg);
  press(dlg, id, GetDlgItem(dlg, id));
}

// The control whose label has mnemonic c, searched from the one after the focus; acted on.
bool mnemonic(HWND dlg, HWND focus, char32_t c) {
  c = fold_char(c);
  std::vector<HWND> items = dialog_items(dlg);
  size_t n = items.size();
  if (n == 0) return false;
  auto at = std::find(items.begin(), items.end(), item_of(dlg, focus));
  // Without a focused item the search starts at the first one: with n = 4, cur is 3 and (3 + 1) %
  // 4 = 0. The last step, k = n, comes back to cur, so the focused item is tried after all the
  // others.
  size_t cur = at == items.end() ? n - 1 : static_cast<size_t>(at - items.begin());
  for (size_t k = 1; k <= n; ++k) {
    size_t i = (cur + k) % n;
    HWND h = items[i];
    if (!reachable(h)) continue;
    LRESULT code = dlg_code(h);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON))) continue;
    // With SS_NOPREFIX an & is plain text. The class is checked first because the same style bits
    // can mean something else in another class.
    if ((code & DLGC_STATIC) && has_class(h, "static") && (style_of(h) & SS_NOPREFIX)) continue;
    Wnd* w = wnd(h);
    if (!w || mnemonic_of(w->text) != c) continue;
    if (code & DLGC_STATIC) {
      // A label gives the focus to the control that follows it.
      for (size_t j = i + 1; j < n; ++j)
        if (reachable(items[j]) && !(dlg_code(items[j]) & DLGC_STATIC)) {
          set_dialog_focus(items[j]);
          break;
        }
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      press(dlg, GetDlgCtrlID(h), h);
    } else {
      set_dialog_focus(h);
      button_click(h);
    }
    // The first match ends the search and uses up the key, even if a label has no reachable
    // control after it.
    return true;
  }
  return false;
}

// True means the key is used up; false lets IsDialogMessage translate and dispatch it to the
// control.
bool dialog_key(HWND dlg, MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_CHAR && m.message != WM_SYSCHAR) return false;
  // The control gets the message itself with the question, so its answer can differ from key to
  // key.
  LRESULT code = dlg_code(m.hwnd, &m);
  if (code & DLGC_WANTMESSAGE) return false;
  bool ctrl = m.mods & MOD_CTRL;
  switch (m.message) {
    case WM_KEYDOWN:
      switch (m.wParam) {
        case VK_TAB:
          if ((code & DLGC_WANTTAB) || ctrl) return false;
          move_tab(dlg, m.hwnd, m.mods & MOD_SHIFT);
          return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) return false;
          move_in_group(dlg, m.hwnd, m.wParam == VK_LEFT || m.wParam == VK_UP);
          return true;
        case VK_RETURN: press_default(dlg, m.hwnd); return true;
        case VK_ESCAPE: press(dlg, IDCANCEL, GetDlgItem(dlg, IDCANCEL)); return true;
      }
      return false;
    case WM_CHAR:
      // Codes below 0x20 are control characters, not letters. A control that wants characters
      // keeps plain letters for typing, but the WM_SYSCHAR case makes no such test, so Alt with a
      // letter works from there too.
      if ((code & DLGC_WANTCHARS) || m.wParam < 0x20 || ctrl) return false;
      return mnemonic(dlg, m.hwnd, static_cast<char32_t>(m.wParam));
    case WM_SYSCHAR:
      if (mnemonic(dlg, m.hwnd, static_cast<char32_t>(m.wParam))) return true;
      if (m.wParam == ' ') return false;  // Alt+Space: the dialog's system menu
      MessageBeep(0);
      return true;
  }
  return false;
}

std::vector<HWND> in_turn(const std::vector<HWND>& items, HWND from, bool back) {
  // The items after from (before it, going back), round to from itself.
  std::vector<HWND> out;
  size_t n = items.size();
  auto at = std::find(items.begin(), items.end(), from);
  // For items A B C and from = B this gives C A B forward and A C B back. An unknown from starts
  // at the first item forward and at the last going back. For an empty list n - 1 wraps, but the
  // loop does not run and cur is not used.
  size_t cur = at == items.end() ? (back ? 0 : n - 1) : static_cast<size_t>(at - items.begin());
  for (size_t k = 1; k <= n; ++k) out.push_back(items[back ? (cur + n - k % n) % n : (cur + k) % n]);
  return out;
}

}  // namespace

// A ctl of 0 asks for the first tab stop, or the last with previous set; restore_focus relies on
// this.
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  for (HWND h : in_turn(dialog_items(dlg), item_of(dlg, ctl), previous))
    if (reachable(h) && (style_of(h) & WS_TABSTOP)) return h;
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  HWND item = item_of(dlg, ctl);
  if (!item) return 0;
  for (HWND h : in_turn(group_of(dlg, item), item, previous))
    if (reachable(h)) return h;
  return ctl;
}

// TRUE means the message was handled here, dispatch included, so the caller must not dispatch it
// again. FALSE leaves a message for some other window to the caller.
BOOL IsDialogMessage(HWND dlg, MSG* m) {
  if (!m || !IsWindow(dlg)) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  if (dialog_key(dlg, *m)) return TRUE;
  TranslateMessage(m);
  DispatchMessage(m);
  return TRUE;
}
