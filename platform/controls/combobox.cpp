// Combo boxes: an edit field (CBS_DROPDOWN) or the selected item (CBS_DROPDOWNLIST) with a list
// that drops below the box over other windows. The items live in that list box.
#include "platform/dialog/dialog_impl.h"

namespace platform::ctl {

namespace {

// on_command tells the box's children apart by window handle, so this id is used just once, when
// create makes the edit.
constexpr int kEditId = 1001;

// The selection is not kept here: the list box owns it, and selection() asks for it each time.
struct Combo {
  DWORD type = CBS_DROPDOWN;
  // edit stays 0 for a drop-down list. After create, the code tests edit rather than type to tell
  // the two kinds apart.
  HWND edit = 0, list = 0;
  int drop_rows = 8;  // the dropped list's height, its box included
  // Changed by drop() alone, together with showing or hiding the list.
  bool dropped = false;
  bool focused = false;  // a drop-down list has the focus itself
  bool quiet = false;    // the combo box sets its edit's text: no CBN_EDITCHANGE
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
PerWindow<Combo>& combos() {
  static PerWindow<Combo> c;
  return c;
}

LRESULT to_list(Combo& c, UINT msg, WPARAM wp, LPARAM lp) { return SendMessage(c.list, msg, wp, lp); }

// A negative length means there is no such item, and gives an empty string. The buffer has one
// byte more than the text for the terminator LB_GETTEXT writes, and the resize takes it off again.
std::string item_text(Combo& c, int i) {
  LRESULT n = to_list(c, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n < 0) return {};
  std::string t(static_cast<size_t>(n) + 1, '\0');
  to_list(c, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
  t.resize(static_cast<size_t>(n));
  return t;
}

// Negative when nothing is selected; callers test for that before using it as an index.
int selection(Combo& c) { return static_cast<int>(to_list(c, LB_GETCURSEL, 0, 0)); }

void set_edit_text(Combo& c, const std::string& t) {
  if (!c.edit) return;
  // The edit sends EN_UPDATE and EN_CHANGE from inside WM_SETTEXT, before SendMessage returns, so
  // on_command sees the flag still set and passes neither on.
  c.quiet = true;
  SendMessage(c.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
  c.quiet = false;
}

// The box shows the selected item: in the edit field, all of it selected, or itself.
void show_selection(HWND h, Combo& c) {
  int i = selection(c);
  if (c.edit) {
    set_edit_text(c, i >= 0 ? item_text(c, i) : std::string());
    // The low word is the start and the high word the end; the edit takes 0xFFFF as the end of its
    // text, whatever its length.
    SendMessage(c.edit, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  }
  InvalidateRect(h, nullptr, FALSE);
}

// Opens or closes the list. A call that asks for the present state does nothing and notifies
// nobody, so callers need not check first.
void drop(HWND h, Combo& c, bool show) {
  if (show == c.dropped || !IsWindow(c.list)) return;
  if (!show) {
    // The state is settled before CBN_CLOSEUP goes out, so a handler that asks finds the list
    // closed, and nothing here uses c after the handler has run.
    c.dropped = false;
    ShowWindow(c.list, SW_HIDE);
    InvalidateRect(h, nullptr, FALSE);
    notify(h, CBN_CLOSEUP);
    return;
  }
  // Sent before the items are counted, so that a program may fill the list in its handler. The
  // handler may also destroy the box, which is why the state is looked up again and c is not used
  // from here on.
  notify(h, CBN_DROPDOWN);
  Combo* cp = combos().get(h);
  if (!cp || !IsWindow(cp->list)) return;
  if (cp->edit) {
    // The list opens at the item the field names, when there is one.
    std::string typed(static_cast<size_t>(GetWindowTextLength(cp->edit)) + 1, '\0');
    GetWindowText(cp->edit, typed.data(), static_cast<int>(typed.size()));
    // A start of -1 searches from the first item. Without a match the selection stays as it was.
    LRESULT i = to_list(*cp, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(typed.c_str()));
    if (i >= 0) to_list(*cp, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
  RECT r;
  GetWindowRect(h, &r);
  int n = static_cast<int>(to_list(*cp, LB_GETCOUNT, 0, 0));
  // Two rows go to the border. With drop_rows 8, 3 items give 5 rows, 20 items give 8 (6 of them
  // items), and an empty list gives 3. The inner max keeps the upper bound from falling below the
  // lower one, which std::clamp requires.
  int height = std::clamp(n + 2, 3, std::max(cp->drop_rows, 3));
  int y = r.bottom;
  int screen_h = GetSystemMetrics(SM_CYSCREEN);
  // The list goes above the box when it would pass the bottom of the screen and there is room
  // above. On 25 rows, a box at row 22 with a list 5 high would end at 28, so the list starts at
  // 17. If neither side has room it stays below.
  if (y + height > screen_h && r.top - height >= 0) y = r.top - height;
  cp->dropped = true;
  // Shown without activation, so the focus stays with the box or its edit and the keys keep
  // arriving there.
  SetWindowPos(cp->list, HWND_TOP, r.left, y, r.right - r.left, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  int sel = selection(*cp);
  if (sel >= 0) to_list(*cp, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
  InvalidateRect(h, nullptr, FALSE);
}

// A selection made by the user with the keys.
void choose(HWND h, Combo& c, int i) {
  int n = static_cast<int>(to_list(c, LB_GETCOUNT, 0, 0));
  if (n == 0) return;
  // Callers may pass an index beyond either end: -1 becomes the first item, and n the last.
  i = std::clamp(i, 0, n - 1);
  // Up on the first item or Down on the last ends here, without a CBN_SELCHANGE.
  if (i == selection(c)) return;
  to_list(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
  show_selection(h, c);
  // Sent last: the handler finds the new text in place, and c is not touched after it.
  notify(h, CBN_SELCHANGE);
}

// Turns a key into a target index for choose, which clamps it, or into opening or closing the
// list. The keys come from the box itself or, through combo_key, from its edit.
void on_key(HWND h, Combo& c, UINT msg, UINT vk) {
  int cur = selection(c);
  int n = static_cast<int>(to_list(c, LB_GETCOUNT, 0, 0));
  if (msg == WM_SYSKEYDOWN) {
    // Alt with Up or Down toggles the list and leaves the selection alone.
    if (vk == VK_DOWN || vk == VK_UP) drop(h, c, !c.dropped);
    return;
  }
  switch (vk) {
    case VK_F4: drop(h, c, !c.dropped); break;
    case VK_UP: choose(h, c, cur < 0 ? 0 : cur - 1); break;
    // With nothing selected cur is -1, so Down picks item 0.
    case VK_DOWN: choose(h, c, cur + 1); break;
    // A page is the visible items less one, so one item stays in sight: 8 rows less 2 of border
    // show 6 items and move by 5. The step is at least 1 for very short lists.
    case VK_PRIOR: choose(h, c, cur - std::max(c.drop_rows - 3, 1)); break;
    case VK_NEXT: choose(h, c, std::max(cur, 0) + std::max(c.drop_rows - 3, 1)); break;
    case VK_HOME: choose(h, c, 0); break;
    case VK_END: choose(h, c, n - 1); break;
    case VK_RETURN:
    case VK_ESCAPE: drop(h, c, false); break;
  }
}

// Selects by first letter in a drop-down list. The search begins from the current selection, so
// typing the same letter again can move on to the next item that starts with it.
void on_char(HWND h, Combo& c, char32_t ch) {
  if (ch < 0x20) return;
  std::string prefix = encode(ch);
  LRESULT i = to_list(c, LB_FINDSTRING, static_cast<WPARAM>(selection(c)), reinterpret_cast<LPARAM>(prefix.c_str()));
  if (i >= 0) choose(h, c, static_cast<int>(i));
}

// The last column belongs to the button. With an edit, the other columns are left to that child,
// which paints itself.
void paint(HWND h, Combo& c) {
  Painter p(h);
  int W = p.width();
  bool enabled = IsWindowEnabled(h);
  p.fill(COLOR_WINDOW);
  if (!c.edit) {
    int i = selection(c);
    int fg = !enabled ? COLOR_GRAYTEXT : c.focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    int bg = c.focused && enabled ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    if (i >= 0) {
      std::string t = item_text(c, i);
      // The highlight is as wide as the text, but at least one cell and never over the button: in
      // a box 12 wide, "red" gets 3 cells, a text of 20 cells gets 11, and an empty item 1.
      p.fill({0, 0, std::max(std::min(cells(t), W - 1), 1), 1}, bg);
      p.text(0, 0, t, fg, bg);
    } else if (c.focused) {
      p.fill({0, 0, 1, 1}, bg);
    }
  }
  // Painted last, so it covers the cell of an item's text that runs into the button's column.
  p.fill({W - 1, 0, W, 1}, COLOR_BTNFACE);
  p.text(W - 1, 0, "▼", enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT, COLOR_BTNFACE);
}

void create(HWND h, Combo& c, const CREATESTRUCT& cs) {
  // The height asked for covers the box and its dropped list; the box keeps one row and the list
  // gets the rest. A height of 9 gives drop_rows 8, while 0 or 1 leaves the default.
  if (cs.cy > 1) c.drop_rows = cs.cy - 1;
  int w = std::max(cs.cx, 2);
  // Done before the edit exists, so the WM_SIZE case finds no edit to move; the edit is then made
  // at its final width.
  SetWindowPos(h, 0, 0, 0, w, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A popup is not clipped to the parent as a child would be, so it can cover other windows.
  // LBS_NOTIFY makes the list report the choices that on_command passes on. WS_VISIBLE is left
  // out, so it stays hidden until drop() shows it.
  DWORD ls = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | ((cs.style & CBS_SORT) ? LBS_SORT : 0);
  c.list = CreateWindow("listbox", "", ls, 0, 0, w, c.drop_rows, h, 0, cs.hInstance, nullptr);
  listbox_serve_combo(c.list, h);
  if (c.type != CBS_DROPDOWNLIST) {
    c.edit = CreateWindow("edit", cs.lpszName ? cs.lpszName : "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                          0, 0, w - 1, 1, h, static_cast<HMENU>(kEditId), cs.hInstance, nullptr);
  }
}

// lParam holds the sender's handle in its low word and the code in its high word, as notify packs
// them. What the list and the edit report is sent on to the box's parent as the box's own CBN_
// codes.
LRESULT on_command(HWND h, Combo& c, LPARAM lp) {
  HWND from = static_cast<HWND>(LOWORD(static_cast<uintptr_t>(lp)));
  WORD code = HIWORD(static_cast<uintptr_t>(lp));
  if (from == c.list) {
    if (code == LBN_SELCHANGE) {
      // The box shows the new item before the parent hears of it, so a handler that reads the text
      // gets the new one.
      show_selection(h, c);
      notify(h, CBN_SELCHANGE);
    } else if (code == LBN_DBLCLK) {
      notify(h, CBN_DBLCLK);
    }
  } else if (from == c.edit && !c.quiet) {
    if (code == EN_UPDATE) notify(h, CBN_EDITUPDATE);
    if (code == EN_CHANGE) notify(h, CBN_EDITCHANGE);
  }
  return 0;
}

// Most CB_ messages go to the list unchanged, since item indexes and the -1 error value mean the
// same to both. Those that also affect what the box shows have their own cases.
LRESULT on_message(HWND h, Combo& c, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case CB_ADDSTRING: return to_list(c, LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING: return to_list(c, LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: return to_list(c, LB_DELETESTRING, wp, lp);
    case CB_GETCOUNT: return to_list(c, LB_GETCOUNT, wp, lp);
    case CB_GETCURSEL: return to_list(c, LB_GETCURSEL, wp, lp);
    case CB_GETLBTEXT: return to_list(c, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return to_list(c, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING: return to_list(c, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return to_list(c, LB_FINDSTRINGEXACT, wp, lp);
    case CB_GETITEMDATA: return to_list(c, LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA: return to_list(c, LB_SETITEMDATA, wp, lp);
    case CB_RESETCONTENT:
      to_list(c, LB_RESETCONTENT, 0, 0);
      set_edit_text(c, "");
      InvalidateRect(h, nullptr, FALSE);
      return CB_OKAY;
    case CB_SETCURSEL: {
      LRESULT r = to_list(c, LB_SETCURSEL, wp, 0);
      // A selection set by the program updates the display but sends no CBN_SELCHANGE; that is
      // kept for the user's choices.
      show_selection(h, c);
      return r;
    }
    case CB_SELECTSTRING: {
      LRESULT r = to_list(c, LB_SELECTSTRING, wp, lp);
      if (r >= 0) show_selection(h, c);
      return r;
    }
    case CB_LIMITTEXT:
      if (!c.edit) return CB_ERR;
      SendMessage(c.edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (!c.edit) return CB_ERR;
      // The edit reads start and end from lParam too, so the value passes through as it is.
      SendMessage(c.edit, EM_SETSEL, 0, lp);
      return TRUE;
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SHOWDROPDOWN: drop(h, c, wp != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    case WM_SETTEXT: {
      if (c.edit) {
        set_edit_text(c, lp ? reinterpret_cast<const char*>(lp) : "");
        return TRUE;
      }
      // A drop-down list has no text of its own: setting it selects the item with exactly that
      // text. Without a match, i is negative, the selection is cleared and CB_ERR is returned.
      LRESULT i = to_list(c, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp);
      to_list(c, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      InvalidateRect(h, nullptr, FALSE);
      return i >= 0 ? TRUE : CB_ERR;
    }
    case WM_GETTEXT:
      if (c.edit) return SendMessage(c.edit, msg, wp, lp);
      return copy_out(selection(c) >= 0 ? item_text(c, selection(c)) : "", reinterpret_cast<char*>(lp),
                      static_cast<size_t>(wp));
    case WM_GETTEXTLENGTH:
      if (c.edit) return SendMessage(c.edit, msg, wp, lp);
      return static_cast<LRESULT>(selection(c) >= 0 ? item_text(c, selection(c)).size() : 0);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

void combo_list_picked(HWND combo) {
  if (Combo* c = combos().get(combo)) drop(combo, *c, false);
}

// The list stays open while the focus moves to the list or to the box itself, and closes when it
// goes elsewhere. A drop-down list that loses the focus itself comes through here too.
void combo_edit_focus_lost(HWND combo, HWND to) {
  Combo* c = combos().get(combo);
  if (c && to != c->list && to != combo) drop(combo, *c, false);
}

LRESULT combobox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    Combo& c = combos().make(h);
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    // The low two bits of the style hold the type. 3 is CBS_DROPDOWNLIST; the other values are
    // treated as CBS_DROPDOWN.
    c.type = cs && (static_cast<DWORD>(cs->style) & 3) == CBS_DROPDOWNLIST ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
    // A scroll bar style is meant for the list; on the box it would take the button's cell.
    SetWindowLong(h, GWL_STYLE, GetWindowLong(h, GWL_STYLE) & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
    return TRUE;
  }
  Combo* cp = combos().get(h);
  if (!cp) return DefWindowProc(h, msg, wp, lp);
  Combo& c = *cp;
  switch (msg) {
    case WM_CREATE:
      create(h, c, *reinterpret_cast<const CREATESTRUCT*>(lp));
      return 0;
    case WM_DESTROY:
      // The list is a popup, not a child, so the box destroys it itself, unless it is already
      // gone.
      if (IsWindow(c.list)) DestroyWindow(c.list);
      return 0;
    case WM_NCDESTROY:
      // This frees the Combo that c refers to, so only h may be used afterwards.
      combos().drop(h);
      return DefWindowProc(h, msg, wp, lp);
    case WM_SIZE:
      // Leaves the last column to the button: a box 12 wide gives the edit 11.
      if (c.edit) MoveWindow(c.edit, 0, 0, std::max(LOWORD(static_cast<uintptr_t>(lp)) - 1, 1), 1, FALSE);
      return 0;
    // paint fills the whole client area, so erasing first would be wasted work.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, c); return 0;
    case WM_ENABLE:
      if (c.edit) EnableWindow(c.edit, static_cast<BOOL>(wp));
      // A disabled box may not keep its list open. The lookup is repeated because EnableWindow
      // sends messages that could end the box.
      if (!wp && (cp = combos().get(h)) != nullptr) drop(h, c, false);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_SETREDRAW:
      SendMessage(c.list, msg, wp, lp);
      return DefWindowProc(h, msg, wp, lp);
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      auto* m = reinterpret_cast<const MSG*>(lp);
      // While the list is down, Enter and Esc close it instead of ending the dialog.
      if (c.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFOCUS:
      if (c.edit) {
        // focused stays false here, so the WM_KILLFOCUS that this call brings to the box changes
        // nothing.
        SetFocus(c.edit);
        return 0;
      }
      c.focused = true;
      InvalidateRect(h, nullptr, FALSE);
      note_control_focus(h);
      return 0;
    case WM_KILLFOCUS:
      if (c.focused) {
        c.focused = false;
        InvalidateRect(h, nullptr, FALSE);
        combo_edit_focus_lost(h, static_cast<HWND>(wp));
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != h && GetFocus() != c.edit) SetFocus(h);
      // SetFocus runs focus handlers that may destroy the box, so its state is looked up again
      // before the toggle.
      if ((cp = combos().get(h)) != nullptr) drop(h, *cp, !cp->dropped);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Other Alt keys must not reach on_key: Alt+F4, for one, is left to the default handling.
      if (msg == WM_SYSKEYDOWN && wp != VK_UP && wp != VK_DOWN) return DefWindowProc(h, msg, wp, lp);
      on_key(h, c, msg, static_cast<UINT>(wp));
      return 0;
    case WM_CHAR:
      if (!c.edit) on_char(h, c, static_cast<char32_t>(wp));
      return 0;
    case WM_COMMAND: return on_command(h, c, lp);
  }
  return on_message(h, c, msg, wp, lp);
}

}  // namespace platform::ctl
