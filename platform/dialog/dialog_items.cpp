// The dialog item operations: finding controls, their texts and numbers, check marks.
#include <cctype>

#include "platform/dialog/dialog_impl.h"

using namespace platform;
using namespace platform::ctl;

namespace {

// Works on a dialog's controls by id: GetDlgItem turns the id into a window, and the other
// operations send that window a message or set its text. A missing control is no error to them;
// they give 0 or FALSE, or do nothing. Numbers travel as text, so GetDlgItemInt has to check what
// was typed, and its translated flag is what tells a real 0 from a failure.
std::string item_text(HWND h) {
  LRESULT n = SendMessage(h, WM_GETTEXTLENGTH, 0, 0);
  std::string t(static_cast<size_t>(std::max<LRESULT>(n, 0)) + 1, '\0');
  LRESULT got = SendMessage(h, WM_GETTEXT, t.size(), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, n)));
  return t;
}

}  // namespace

HWND GetDlgItem(HWND dlg, int id) {
  Wnd* w = wnd(dlg);
  if (!w) return 0;
  // Searches direct children only, and the first match wins when ids repeat.
  for (HWND c : w->children)
    if (Wnd* cw = wnd(c); cw && static_cast<int>(cw->id) == id) return c;
  return 0;
}

BOOL SetDlgItemText(HWND dlg, int id, const char* text) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SetWindowText(h, text) : FALSE;
}

int GetDlgItemText(HWND dlg, int id, char* buf, int n) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) {
    // The buffer becomes an empty string, so the caller does not read old contents.
    if (buf && n > 0) buf[0] = 0;
    return 0;
  }
  return GetWindowText(h, buf, n);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed) {
  // The same bits print differently: a value passed as -1 gives "-1" when signed and a large
  // positive number when not.
  std::string t = is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  SetDlgItemText(dlg, id, t.c_str());
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed) {
  // Cleared first, so every early return below reports failure.
  if (translated) *translated = FALSE;
  HWND h = GetDlgItem(dlg, id);
  if (!h) return 0;
  std::string t = item_text(h);
  size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  t = t.substr(b, e - b + 1);
  // For " -12 " the blanks go, the sign is noted and removed, and "12" is read as 1, then 12.
  // Unsigned reading leaves the minus in place, where the digit test rejects it.
  bool negative = is_signed && t[0] == '-';
  if (negative) t.erase(0, 1);
  if (t.empty()) return 0;
  long v = 0;
  // The limit is on the size without its sign, so "-32768" passes and "32768" does not.
  long max = is_signed ? (negative ? 32768 : 32767) : 65535;
  for (char c : t) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    v = v * 10 + (c - '0');
    // Tested after each digit, so a long row of digits stops before v can overflow.
    if (v > max) return 0;
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(negative ? -v : v);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return FALSE;
  SendMessage(h, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  return h ? static_cast<UINT>(SendMessage(h, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  for (HWND h : dialog_items(dlg)) {
    int id = GetDlgCtrlID(h);
    // The comparison gives 1 for the chosen button and 0 for the others in the range. A check
    // outside first..last clears them all.
    if (id >= first && id <= last) SendMessage(h, BM_SETCHECK, id == check, 0);
  }
  return TRUE;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = GetDlgItem(dlg, id);
  // A missing control gives 0, which looks the same as a control answering 0.
  return h ? SendMessage(h, msg, wp, lp) : 0;
}
