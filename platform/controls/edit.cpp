// Single-line edit controls: UTF-8 text edited by whole characters, a selection, the
// clipboard keys, a length limit, horizontal scrolling and EN_CHANGE.
#include "platform/dialog/dialog_impl.h"

namespace platform::ctl {

namespace {

// The limit that EM_LIMITTEXT sets when it is given 0.
constexpr size_t kNoLimit = 0x7FFFFFFE;

// caret, anchor and scroll are byte offsets at the start of a character or at the end of the text.
// Code that changes text must bring them back within it before the next paint or move.
struct Edit {
  std::string text;
  size_t caret = 0, anchor = 0;  // the selection runs from anchor to caret
  size_t scroll = 0;             // the first character shown
  // In bytes, not characters. It holds for what is typed, pasted or inserted, but not for
  // WM_SETTEXT.
  size_t limit = 30000;
  bool modified = false;
  bool focused = false;
  // True from a button press in the field until the release or the loss of focus; mouse moves then
  // extend the selection.
  bool tracking = false;
  HWND combo = 0;  // the combo box this edit belongs to
  size_t sel_begin() const { return std::min(caret, anchor); }
  size_t sel_end() const { return std::max(caret, anchor); }
};

PerWindow<Edit>& edits() {
  static PerWindow<Edit> e;
  return e;
}

// At least 1, so that the room left beside the caret is never negative.
int field_width(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max<int>(r.right, 1);
}

int width_between(const Edit& e, size_t a, size_t b) {
  return cells(std::string_view(e.text).substr(a, b - a));
}

// The cells from a to b, counted no further than past `cap`: the cost stays that of the field's
// width, however long the text.
int width_upto(const Edit& e, size_t a, size_t b, int cap) {
  int w = 0;
  for (size_t i = a; i < b && w <= cap;) {
    size_t n = next_char(e.text, i);
    w += width_between(e, i, n);
    i = n;
  }
  return w;
}

// The first character from `from` on that is not shown in a field `room` cells wide.
size_t shown_end(const Edit& e, size_t from, int room) {
  int w = 0;
  size_t i = from;
  while (i < e.text.size()) {
    size_t n = next_char(e.text, i);
    w += width_between(e, i, n);
    if (w > room) break;
    i = n;
  }
  return i < e.text.size() ? next_char(e.text, i) : i;  // a character cut at the edge shows
}

// Keeps the caret in view, and shows as much text as fits when there is room to the left. The
// walks start at the caret and the first character shown, never at the text's ends.
void scroll_to_caret(HWND h, Edit& e) {
  // One cell is kept for the caret after the last character: a field of 10 cells shows 9 of text
  // when the caret is at its end.
  const int room = field_width(h) - 1;
  // The text may have become shorter since the last call.
  e.scroll = std::min(e.scroll, e.text.size());
  if (e.caret < e.scroll) e.scroll = e.caret;
  if (width_upto(e, e.scroll, e.caret, room) > room) {
    // The earliest first character from which the caret still fits.
    size_t s = e.caret;
    // Walks back from the caret while the cells fit. With single-cell characters, room for 9 and
    // the caret at 20, the first one shown becomes 11.
    for (int w = 0; s > 0;) {
      size_t p = prev_char(e.text, s);
      w += width_between(e, p, s);
      if (w > room) break;
      s = p;
    }
    e.scroll = s;
  }
  // After a deletion the end of the text may leave cells free while characters are still hidden on
  // the left. With 5 cells left from offset 11 and room for 9, scroll goes back to 7.
  for (int tail = width_upto(e, e.scroll, e.text.size(), room); e.scroll > 0 && tail <= room;) {
    size_t p = prev_char(e.text, e.scroll);
    tail += width_between(e, p, e.scroll);
    if (tail > room) break;
    e.scroll = p;
  }
}

void place_caret(Edit& e) {
  // The caret exists only between WM_SETFOCUS and lose_focus.
  if (!e.focused) return;
  SetCaretPos(width_between(e, e.scroll, e.caret), 0);
}

// The order matters: the caret's column is measured from scroll, which must be brought up to date
// first.
void changed_view(HWND h, Edit& e) {
  scroll_to_caret(h, e);
  place_caret(e);
  InvalidateRect(h, nullptr, FALSE);
}

void changed_text(HWND h, Edit& e) {
  e.modified = true;
  changed_view(h, e);
  // Notified once the text, the caret and the view agree, since a handler may read them.
  notify(h, EN_UPDATE);
  notify(h, EN_CHANGE);
}

// Replaces the selection, as much of ins as the limit lets in.
void replace_selection(HWND h, Edit& e, std::string_view text) {
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  // Deleting and cutting also come through here with empty text, so this one test protects a
  // read-only edit from the keys and from EM_REPLACESEL.
  if (style & ES_READONLY) {
    MessageBeep(0);
    return;
  }
  // A copy, because the case is changed in place.
  std::string cased(text);
  if (style & ES_UPPERCASE) AnsiUpperBuff(cased.data(), static_cast<UINT>(cased.size()));
  if (style & ES_LOWERCASE) AnsiLowerBuff(cased.data(), static_cast<UINT>(cased.size()));
  std::string_view ins(cased);
  size_t b = e.sel_begin(), en = e.sel_end();
  // The bytes of the selection count as free: with a limit of 10 and 8 bytes of text, 3 of them
  // selected, 5 more fit. The comparison comes first because WM_SETTEXT can leave more text than
  // the limit, and the unsigned subtraction would then wrap.
  size_t room = e.limit > e.text.size() - (en - b) ? e.limit - (e.text.size() - (en - b)) : 0;
  size_t take = fit_bytes(ins, room);
  if (take < ins.size()) {
    MessageBeep(0);
    notify(h, EN_MAXTEXT);
    // The EN_MAXTEXT handler may have destroyed the window. If nothing fits and nothing is
    // selected, the text stays the same and no EN_CHANGE is sent; a selection is still removed
    // even when nothing fits.
    if (!IsWindow(h) || (take == 0 && b == en)) return;
  }
  e.text.replace(b, en - b, ins.substr(0, take));
  e.caret = e.anchor = b + take;
  changed_text(h, e);
}

// "a\r\nb" gives "a"; text without a line break is kept whole, since substr takes npos as the
// rest.
std::string first_line(std::string_view t) {
  size_t n = t.find_first_of("\r\n");
  return std::string(t.substr(0, n));
}

void copy(HWND h, const Edit& e) {
  // Without a selection the clipboard keeps what it has.
  if (e.sel_begin() == e.sel_end()) return;
  set_clipboard_text(h, std::string_view(e.text).substr(e.sel_begin(), e.sel_end() - e.sel_begin()));
}

void cut(HWND h, Edit& e) {
  if (e.sel_begin() == e.sel_end()) return;
  // In a read-only edit the text is still copied; replace_selection then refuses to remove it.
  copy(h, e);
  replace_selection(h, e, "");
}

void paste(HWND h, Edit& e, std::string_view t) { replace_selection(h, e, first_line(t)); }

// Words end at blanks and tabs alone, so punctuation belongs to the word beside it.
bool is_word_char(char32_t c) { return c != ' ' && c != '\t'; }

// Skips the blanks before i, then the word before them: in "one two", 7 goes to 4, and 4 goes to
// 0.
size_t word_left(const Edit& e, size_t i) {
  while (i > 0 && !is_word_char(char_at(e.text, prev_char(e.text, i)))) i = prev_char(e.text, i);
  while (i > 0 && is_word_char(char_at(e.text, prev_char(e.text, i)))) i = prev_char(e.text, i);
  return i;
}

// Skips the rest of the word, then the blanks after it, to stop at the start of the next: in "one
// two", 0 goes to 4.
size_t word_right(const Edit& e, size_t i) {
  while (i < e.text.size() && is_word_char(char_at(e.text, i))) i = next_char(e.text, i);
  while (i < e.text.size() && !is_word_char(char_at(e.text, i))) i = next_char(e.text, i);
  return i;
}

void move_caret(HWND h, Edit& e, size_t to, bool extend) {
  e.caret = to;
  // When extending, the anchor stays where it is and the selection grows or shrinks from there.
  if (!extend) e.anchor = to;
  changed_view(h, e);
}

void delete_back(HWND h, Edit& e) {
  if (e.sel_begin() == e.sel_end()) {
    if (e.caret == 0) return;
    // Selects the character before the caret and lets replace_selection remove it, so that the
    // read-only test and the notifications are the same as for other edits.
    e.anchor = prev_char(e.text, e.caret);
  }
  replace_selection(h, e, "");
}

void delete_forward(HWND h, Edit& e) {
  if (e.sel_begin() == e.sel_end()) {
    if (e.caret >= e.text.size()) return;
    e.anchor = next_char(e.text, e.caret);
  }
  replace_selection(h, e, "");
}

// True when the key was used; edit_proc gives the others to DefWindowProc.
bool on_key(HWND h, Edit& e, UINT vk) {
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  switch (vk) {
    case VK_LEFT:
      // With a selection, a plain arrow goes to the selection's edge on that side instead of
      // moving on by a character.
      if (!shift && !ctrl && e.caret != e.anchor) move_caret(h, e, e.sel_begin(), false);
      else move_caret(h, e, ctrl ? word_left(e, e.caret) : prev_char(e.text, e.caret), shift);
      return true;
    case VK_RIGHT:
      if (!shift && !ctrl && e.caret != e.anchor) move_caret(h, e, e.sel_end(), false);
      else move_caret(h, e, ctrl ? word_right(e, e.caret) : next_char(e.text, e.caret), shift);
      return true;
    case VK_HOME: move_caret(h, e, 0, shift); return true;
    case VK_END: move_caret(h, e, e.text.size(), shift); return true;
    case VK_DELETE:
      if (shift) cut(h, e);
      else delete_forward(h, e);
      return true;
    case VK_INSERT:
      if (ctrl) copy(h, e);
      else if (shift) paste(h, e, clipboard_text(h));
      return true;
  }
  return false;
}

void on_char(HWND h, Edit& e, char32_t c) {
  // The control characters that the keyboard sends: Backspace is 8, Ctrl+C 3, Ctrl+X 24 and Ctrl+V
  // 22.
  switch (c) {
    case 8: delete_back(h, e); return;
    case 3: copy(h, e); return;
    case 24: cut(h, e); return;
    case 22: paste(h, e, clipboard_text(h)); return;
  }
  if (c < 0x20 || c == 0x7F) return;
  replace_selection(h, e, encode(c));
}

// The offset of the character shown at column x of the field (x may lie outside it).
size_t offset_at(HWND h, Edit& e, int x) {
  // Left of the field is the character before the first one shown, so dragging out there scrolls
  // back by one character with each mouse move.
  if (x < 0) return e.scroll > 0 ? prev_char(e.text, e.scroll) : 0;
  size_t i = e.scroll;
  int col = 0;
  while (i < e.text.size()) {
    size_t n = next_char(e.text, i);
    int w = width_between(e, i, n);
    // Any cell of a wide character gives that character's start. Past the last character the
    // result is the end of the text.
    if (x < col + w) break;
    col += w;
    i = n;
  }
  (void)h;
  return i;
}

void paint(HWND h, Edit& e) {
  Painter p(h);
  bool enabled = IsWindowEnabled(h);
  DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
  p.fill(COLOR_WINDOW);
  int fg = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  bool show_sel = e.focused || (style & ES_NOHIDESEL);
  size_t sb = e.sel_begin(), se = e.sel_end();
  std::string_view t(e.text);
  // Just the part that shows is measured and drawn, so a long text costs no more than a short one.
  const size_t end = shown_end(e, e.scroll, field_width(h));
  int x = 0;
  // Three runs: before, inside and after the selection; of what shows.
  auto run = [&](size_t a, size_t b, bool selected) {
    // Each run is cut to what shows; one that lies wholly outside draws nothing and leaves x
    // alone.
    a = std::max(a, e.scroll);
    b = std::min(b, end);
    if (b <= a) return;
    std::string_view part = t.substr(a, b - a);
    p.text(x, 0, part, selected ? COLOR_HIGHLIGHTTEXT : fg, selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    x += cells(part);
  };
  if (show_sel && sb != se) {
    run(e.scroll, sb, false);
    run(sb, se, true);
    run(se, t.size(), false);
  } else {
    run(e.scroll, t.size(), false);
  }
}

void lose_focus(HWND h, Edit& e, HWND to) {
  e.focused = false;
  if (e.tracking && GetCapture() == h) ReleaseCapture();
  e.tracking = false;
  DestroyCaret();
  InvalidateRect(h, nullptr, FALSE);
  notify(h, EN_KILLFOCUS);
  // The combo box closes its list, unless the focus went to the list or to the box itself.
  if (e.combo && IsWindow(e.combo)) combo_edit_focus_lost(e.combo, to);
}

// Keys that a combo box's edit passes to its combo box.
bool combo_key(UINT msg, WPARAM vk) {
  if (msg == WM_SYSKEYDOWN) return vk == VK_UP || vk == VK_DOWN;
  // Left, Right, Home and End are not among them: they move the caret in the field.
  return vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4 ||
         vk == VK_RETURN || vk == VK_ESCAPE;
}

// lParam holds the start in its low word and the end in its high word. A start of 0xFFFF removes
// the selection and leaves the caret; 0 with an end of 0xFFFF selects everything, with the caret
// at the end.
LRESULT set_sel(HWND h, Edit& e, LPARAM lp) {
  WORD lo = LOWORD(static_cast<uintptr_t>(lp)), hi = HIWORD(static_cast<uintptr_t>(lp));
  auto pos = [&](WORD v) -> size_t {
    if (v == 0xFFFF || v == 0x7FFF) return e.text.size();
    // An offset inside a character goes back to its start, so that no edit can split one.
    return char_start(e.text, std::min<size_t>(v, e.text.size()));
  };
  if (lo == 0xFFFF) {
    e.anchor = e.caret;
  } else {
    e.anchor = pos(lo);
    e.caret = pos(hi);
  }
  changed_view(h, e);
  return TRUE;
}

}  // namespace

LRESULT edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    Edit& e = edits().make(h);
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    if (cs && cs->lpszName) e.text = cs->lpszName;
    // Decided once, at creation, from the parent's class; from then on the keys in combo_key go to
    // that parent.
    if (HWND parent = GetParent(h); parent && has_class(parent, "combobox")) e.combo = parent;
    return TRUE;
  }
  Edit* ep = edits().get(h);
  if (!ep) return DefWindowProc(h, msg, wp, lp);
  Edit& e = *ep;
  switch (msg) {
    case WM_NCDESTROY:
      edits().drop(h);
      return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, e); return 0;
    case WM_SIZE: scroll_to_caret(h, e); return 0;
    case WM_SETTEXT:
      e.text = lp ? reinterpret_cast<const char*>(lp) : "";
      e.caret = e.anchor = e.scroll = 0;
      // Not done through changed_text, which would mark the text as modified: text set by the
      // program is not the user's edit.
      e.modified = false;
      changed_view(h, e);
      notify(h, EN_UPDATE);
      notify(h, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT: return copy_out(e.text, reinterpret_cast<char*>(lp), static_cast<size_t>(wp));
    case WM_GETTEXTLENGTH:
    case EM_LINELENGTH: return static_cast<LRESULT>(e.text.size());
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // The combo box adds its wish for Enter and Esc while its list is down; the focus is on this
      // edit, so the dialog asks here.
      if (e.combo) code |= SendMessage(e.combo, WM_GETDLGCODE, wp, lp);
      return code;
    }
    case WM_SETFOCUS:
      e.focused = true;
      // Made when the focus arrives and destroyed when it leaves, as there is one caret for
      // whichever window has the focus.
      CreateCaret(h, 0, 1, 1);
      place_caret(e);
      ShowCaret(h);
      InvalidateRect(h, nullptr, FALSE);
      note_control_focus(h);
      notify(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: lose_focus(h, e, static_cast<HWND>(wp)); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (e.combo && combo_key(msg, wp)) return SendMessage(e.combo, msg, wp, lp);
      if (msg == WM_KEYDOWN && on_key(h, e, static_cast<UINT>(wp))) return 0;
      return DefWindowProc(h, msg, wp, lp);
    case WM_CHAR: on_char(h, e, static_cast<char32_t>(wp)); return 0;
    case WM_PASTETEXT:
      // wParam gives the length in bytes, so the text needs no terminator.
      paste(h, e, std::string_view(reinterpret_cast<const char*>(lp), static_cast<size_t>(wp)));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != h) SetFocus(h);
      // SetFocus runs handlers that may destroy this edit, and e would then refer to freed memory.
      if ((ep = edits().get(h)) == nullptr) return 0;
      move_caret(h, e, offset_at(h, e, GET_X_LPARAM(lp)), (wp & MK_SHIFT) != 0);
      e.tracking = true;
      // Keeps the mouse moves coming while the pointer is outside the field, so a drag can go on
      // past its edges.
      SetCapture(h);
      return 0;
    case WM_MOUSEMOVE:
      if (e.tracking) move_caret(h, e, offset_at(h, e, GET_X_LPARAM(lp)), true);
      return 0;
    case WM_LBUTTONUP:
      if (e.tracking && GetCapture() == h) ReleaseCapture();
      e.tracking = false;
      return 0;
    case WM_CUT: cut(h, e); return 0;
    case WM_COPY: copy(h, e); return 0;
    case WM_PASTE: paste(h, e, clipboard_text(h)); return 0;
    case WM_CLEAR:
      // Without this test an empty replacement would still mark the text as modified and send
      // EN_CHANGE.
      if (e.sel_begin() != e.sel_end()) replace_selection(h, e, "");
      return 0;
    case EM_GETSEL:
      return MAKELONG(static_cast<unsigned>(e.sel_begin()), static_cast<unsigned>(e.sel_end()));
    case EM_SETSEL: return set_sel(h, e, lp);
    case EM_REPLACESEL:
      replace_selection(h, e, lp ? reinterpret_cast<const char*>(lp) : "");
      return 0;
    // Applies to later insertions; text already longer than the new limit is not cut.
    case EM_LIMITTEXT: e.limit = wp ? static_cast<size_t>(wp) : kNoLimit; return 0;
    case EM_GETMODIFY: return e.modified;
    case EM_SETMODIFY: e.modified = wp != 0; return 0;
    case EM_CANUNDO:
    case EM_UNDO: return FALSE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace platform::ctl
