// Message boxes: a modal dialog of the text, wrapped to fit, an icon and a row of buttons. The
// backend hears of every box and may answer one itself.
#include "platform/dialog/dialog_impl.h"

using namespace platform;
using namespace platform::ctl;

namespace {

std::vector<int> button_ids(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
  }
  return {IDOK};
}

const char* button_label(int id) {
  switch (id) {
    case IDCANCEL: return "Cancel";
    case IDABORT: return "&Abort";
    case IDRETRY: return "&Retry";
    case IDIGNORE: return "&Ignore";
    case IDYES: return "&Yes";
    case IDNO: return "&No";
  }
  return "OK";
}

uintptr_t icon_of(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
  }
  return 0;
}

DialogTemplate layout(const std::string& text, const std::string& caption, UINT type, int def) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  uintptr_t icon = icon_of(type);
  int icon_w = icon ? 3 : 0;
  // The text at most about two thirds of the screen wide.
  int max_text = std::max(16, sw * 2 / 3 - 4 - icon_w);
  Label body = parse_label(text, false);
  std::vector<Span> spans = wrap_text(body.text, max_text, true);
  size_t rows = std::min<size_t>(spans.size(), static_cast<size_t>(std::max(sh - 6, 1)));
  // A text taller than the screen loses lines from its middle: its end is most often the
  // question that a long name comes before.
  const size_t head = rows < spans.size() ? (rows - 1) / 2 : rows;
  const size_t tail = rows < spans.size() ? rows - 1 - head : 0;
  std::string shown;
  int text_w = 1;
  for (size_t k = 0; k < rows; ++k) {
    std::string_view line = "…";
    if (k < head || k > head) {
      const Span& sp = spans[k < head ? k : spans.size() - tail + (k - head - 1)];
      line = std::string_view(body.text).substr(sp.begin, sp.end - sp.begin);
    }
    text_w = std::max(text_w, cells(line));
    if (k) shown += '\n';
    shown += line;
  }
  std::vector<int> ids = button_ids(type);
  int buttons_w = 0;
  for (int id : ids) buttons_w += cells(parse_label(button_label(id)).text) + 4;
  buttons_w += 2 * static_cast<int>(ids.size() - 1);
  int inner = std::max({icon_w + text_w, buttons_w, cells(caption) + 2});
  int L = static_cast<int>(rows);

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_ABSALIGN;
  t.caption = caption;
  t.cx = std::min(inner + 4, sw);
  t.cy = L + 6;
  t.x = std::max((sw - t.cx) / 2, 0);
  t.y = std::max((sh - t.cy) / 2, 0);
  if (icon) t.items.push_back({"static", "#" + std::to_string(icon), -1, WS_VISIBLE | SS_ICON, 1, 1, 1, 1});
  t.items.push_back({"static", shown, -1, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 1 + icon_w, 1, text_w, L});
  int x = 1 + (inner - buttons_w) / 2;
  for (size_t i = 0; i < ids.size(); ++i) {
    int w = cells(parse_label(button_label(ids[i])).text) + 4;
    DWORD style = WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (ids[i] == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.items.push_back({"button", button_label(ids[i]), ids[i], style, x, L + 2, w, 1});
    x += w + 2;
  }
  return t;
}

BOOL msgbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      for (HWND c : dialog_items(h))
        if (button_kind(c) == BS_DEFPUSHBUTTON) SetFocus(c);
      return FALSE;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      // Esc ends a box that has Cancel, or only OK; a question without Cancel waits for an answer.
      if (id == IDCANCEL && !GetDlgItem(h, IDCANCEL)) {
        auto items = dialog_items(h);
        if (!GetDlgItem(h, IDOK) || std::count_if(items.begin(), items.end(), is_push_button) > 1) return TRUE;
        id = IDOK;
      }
      if (GetDlgItem(h, id)) EndDialog(h, id);
      return TRUE;
    }
  }
  return FALSE;
}

// A task-modal box without an owner keeps every window of the program disabled meanwhile.
class AllDisabled {
 public:
  explicit AllDisabled(bool on) {
    if (!on) return;
    for (HWND t : desktop().children)
      if (IsWindowVisible(t) && IsWindowEnabled(t)) {
        EnableWindow(t, FALSE);
        disabled_.push_back(t);
      }
  }
  ~AllDisabled() {
    for (HWND t : disabled_)
      if (IsWindow(t)) EnableWindow(t, TRUE);
  }
  AllDisabled(const AllDisabled&) = delete;
  AllDisabled& operator=(const AllDisabled&) = delete;

 private:
  std::vector<HWND> disabled_;
};

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  std::vector<int> ids = button_ids(type);
  size_t def_index = (type & MB_DEFMASK) >> 8;
  int def = ids[def_index < ids.size() ? def_index : 0];
  std::string cap = caption ? caption : "Error", body = text ? text : "";
  auto answered = [&](int answer) {
    if (has_backend()) backend().message_box_answered({cap, body, type, answer});
    return answer;
  };
  // Nobody can answer while the session ends; a test script may have the answer ready.
  if (!has_backend()) return def;
  if (session_ending()) {
    backend().message_not_shown({cap, body, type, def});
    return answered(def);
  }
  if (std::optional<int> a = backend().answer_message_box(cap, body, type)) return answered(*a);
  DialogTemplate t = layout(body, cap, type, def);
  bool everyone = (type & MB_SYSTEMMODAL) || (!owner && (type & MB_TASKMODAL));
  AllDisabled disabled(everyone);
  try {
    int answer = DialogBoxIndirectParam(0, &t, everyone ? 0 : owner, msgbox_proc, 0);
    return answered(answer < 0 ? 0 : answer);
  } catch (const InputEnded& e) {
    throw InputEnded("the message box \"" + cap + "\" waits for an answer to \"" + body + "\": " + e.what());
  }
}
