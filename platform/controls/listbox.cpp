// List boxes: items with texts and data, one selection, sorting and searching without regard
// to case, tab stops, the keyboard and the mouse, and a scroll bar when there are more items
// than rows. A list box may serve a combo box as its dropped list.
#include "platform/dialog/dialog_impl.h"

namespace platform::ctl {

namespace {

// Runs a list box as a window procedure over per-window state that is made at WM_NCCREATE and
// dropped at WM_NCDESTROY. Window messages are handled first and the rest go on to the LB_
// messages, which edit the items, the selection and the top row. Keys, characters and the mouse
// all end in choose, which scrolls, repaints and notifies; the LB_ messages change the selection
// without a notification. Scrolling goes through set_top, which keeps the top row in range and the
// scroll bar in step.
struct Item {
  std::string text;
  LPARAM data = 0;
};

struct ListBox {
  std::vector<Item> items;
  // Index of the selected item, or -1 for none; inserts and deletes shift it so that it stays on
  // the same item.
  int sel = -1;
  int top = 0;
  std::vector<int> tabs;  // stops in cells; none: every 8
  bool focused = false;
  bool tracking = false;
  bool wants_bar = false;  // the style asked for a vertical scroll bar
  // The combo box this list serves, or 0; when set, a click does not move the focus here and
  // notifications go to the combo.
  HWND combo = 0;
};

PerWindow<ListBox>& lists() {
  static PerWindow<ListBox> l;
  return l;
}

int count(const ListBox& l) { return static_cast<int>(l.items.size()); }

int rows(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max<int>(r.bottom, 1);
}

DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }

void update_bar(HWND h, ListBox& l) {
  if (!l.wants_bar) return;
  int n = count(l), r = rows(h);
  bool need = n > r;
  bool has = style_of(h) & WS_VSCROLL;
  if (need != has) ShowScrollBar(h, SB_VERT, need);
  // Showing or hiding the bar may change the client area, so the height is read again before the
  // range is set.
  r = rows(h);
  if (need) {
    SetScrollRange(h, SB_VERT, 0, std::max(n - r, 0), FALSE);
    SetScrollPos(h, SB_VERT, l.top, TRUE);
  }
}

void set_top(HWND h, ListBox& l, int top) {
  // With 10 items and 4 rows top may run from 0 to 6; when all items fit it is 0.
  top = std::clamp(top, 0, std::max(count(l) - rows(h), 0));
  if (top != l.top) {
    l.top = top;
    InvalidateRect(h, nullptr, FALSE);
  }
  update_bar(h, l);
}

// Scrolls just far enough: with 4 rows and top 0, item 9 becomes the bottom row at top 9 - 4 + 1 =
// 6, while an item above the top becomes the top row.
void show_item(HWND h, ListBox& l, int i) {
  if (i < 0) return;
  int r = rows(h);
  if (i < l.top) set_top(h, l, i);
  else if (i >= l.top + r) set_top(h, l, i - r + 1);
}

void changed(HWND h, ListBox& l) {
  InvalidateRect(h, nullptr, FALSE);
  // Passing the present top again clamps it to the new count and updates the bar, as after a
  // delete near the end.
  set_top(h, l, l.top);
}

bool notifies(HWND h, const ListBox& l) { return l.combo || (style_of(h) & LBS_NOTIFY); }

void tell(HWND h, ListBox& l, WORD code) {
  if (!notifies(h, l)) return;
  if (l.combo) SendMessage(l.combo, WM_COMMAND, 0, MAKELONG(h, code));
  else notify(h, code);
}

// A selection made by the user: shown, painted and told.
void choose(HWND h, ListBox& l, int i) {
  i = std::clamp(i, 0, count(l) - 1);
  if (count(l) == 0) return;
  // Comes before the test below, so choosing the selected item again still scrolls it into view
  // but sends no notification.
  show_item(h, l, i);
  if (i == l.sel) return;
  l.sel = i;
  InvalidateRect(h, nullptr, FALSE);
  tell(h, l, LBN_SELCHANGE);
}

int insert_at(ListBox& l, int i, std::string text) {
  l.items.insert(l.items.begin() + i, Item{std::move(text), 0});
  if (l.sel >= i) ++l.sel;
  return i;
}

// Binary search, so the items must already be in lstrcmpi order; text equal to existing items goes
// after them.
int sorted_place(const ListBox& l, const std::string& text) {
  auto it = std::upper_bound(l.items.begin(), l.items.end(), text, [](const std::string& t, const Item& it) {
    return lstrcmpi(t.c_str(), it.text.c_str()) < 0;
  });
  return static_cast<int>(it - l.items.begin());
}

// Searches from the item after `after` round to it: by prefix, or the whole text.
int find(const ListBox& l, WPARAM after, const char* text, bool exact) {
  int n = count(l);
  if (n == 0 || !text) return static_cast<int>(LB_ERR);
  std::string want = fold(text);
  int start = static_cast<int>(after);
  // An index out of range, such as -1, starts the search at item 0. With 5 items and after 3 the
  // order is 4, 0, 1, 2, 3, so the given item is tried last.
  if (start < 0 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    std::string have = fold(l.items[static_cast<size_t>(i)].text);
    if (exact ? have == want : have.compare(0, want.size(), want) == 0) return i;
  }
  return static_cast<int>(LB_ERR);
}

// Replaces tabs with spaces, counting columns in cells rather than bytes. With stops 5 and 12, a
// tab at column 3 goes to 5, and one at or past 12 becomes a single space. Without stops, a tab at
// column 10 goes to 16.
std::string expand(const ListBox& l, const std::string& t) {
  std::string out;
  int col = 0;
  size_t stop = 0;
  for (size_t i = 0; i < t.size();) {
    if (t[i] == '\t') {
      int to;
      while (stop < l.tabs.size() && l.tabs[stop] <= col) ++stop;
      if (stop < l.tabs.size()) to = l.tabs[stop];
      else if (!l.tabs.empty()) to = col + 1;
      else to = (col / 8 + 1) * 8;
      out.append(static_cast<size_t>(to - col), ' ');
      col = to;
      ++i;
      continue;
    }
    size_t n = next_char(t, i);
    out.append(t, i, n - i);
    col += cells(std::string_view(t).substr(i, n - i));
    i = n;
  }
  return out;
}

void paint(HWND h, ListBox& l) {
  Painter p(h);
  p.fill(COLOR_WINDOW);
  int fg = IsWindowEnabled(h) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  for (int y = 0; y < p.height(); ++y) {
    int i = l.top + y;
    if (i >= count(l)) break;
    bool selected = i == l.sel;
    int ifg = fg, ibg = COLOR_WINDOW;
    if (selected) {
      // The selection is highlighted; without the focus it is shown quieter.
      ifg = COLOR_HIGHLIGHTTEXT;
      ibg = l.focused || l.combo ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW;
      p.fill({0, y, p.width(), y + 1}, ibg);
    }
    p.text(0, y, expand(l, l.items[static_cast<size_t>(i)].text), ifg, ibg);
  }
}

int item_at(HWND h, const ListBox& l, LPARAM lp) {
  int y = GET_Y_LPARAM(lp);
  int r = rows(h);
  // A drag outside the window counts as its first or last row, and the min below turns the empty
  // rows under the last item into that item.
  y = std::clamp(y, 0, r - 1);
  return std::min(l.top + y, count(l) - 1);
}

void on_key(HWND h, ListBox& l, UINT vk) {
  int n = count(l), r = rows(h);
  if (n == 0) return;
  // Without a selection Down starts from -1 and so picks item 0, while Up and Page Up start from
  // 0.
  int cur = l.sel < 0 ? (vk == VK_UP || vk == VK_PRIOR ? 0 : -1) : l.sel;
  switch (vk) {
    case VK_UP: choose(h, l, std::max(cur - 1, 0)); break;
    case VK_DOWN: choose(h, l, cur + 1); break;
    case VK_PRIOR: choose(h, l, cur - (r - 1)); break;
    case VK_NEXT: choose(h, l, std::max(cur, 0) + (r - 1)); break;
    case VK_HOME: choose(h, l, 0); break;
    case VK_END: choose(h, l, n - 1); break;
  }
}

void on_char(HWND h, ListBox& l, char32_t c) {
  if (c < 0x20) return;
  std::string prefix = encode(c);
  // Starting after the selection makes the same key step through the items with that first letter,
  // wrapping at the end. Earlier keystrokes are not kept, so each search is for one character.
  int i = find(l, static_cast<WPARAM>(l.sel), prefix.c_str(), false);
  if (i >= 0) choose(h, l, i);
}

void on_scroll(HWND h, ListBox& l, WPARAM code, LPARAM lp) {
  int r = rows(h);
  switch (LOWORD(code)) {
    case SB_LINEUP: set_top(h, l, l.top - 1); break;
    case SB_LINEDOWN: set_top(h, l, l.top + 1); break;
    case SB_PAGEUP: set_top(h, l, l.top - r); break;
    case SB_PAGEDOWN: set_top(h, l, l.top + r); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: set_top(h, l, LOWORD(static_cast<uintptr_t>(lp))); break;
    case SB_TOP: set_top(h, l, 0); break;
    case SB_BOTTOM: set_top(h, l, count(l)); break;
  }
}

LRESULT on_message(HWND h, ListBox& l, UINT msg, WPARAM wp, LPARAM lp) {
  int n = count(l);
  // Goes through a signed type, so an index sent as -1 comes out negative instead of huge.
  auto index = [&](WPARAM w) { return static_cast<int>(static_cast<intptr_t>(w)); };
  auto valid = [&](WPARAM w) { return index(w) >= 0 && index(w) < n; };
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      std::string text = lp ? reinterpret_cast<const char*>(lp) : "";
      int at;
      // Only LB_ADDSTRING sorts; LB_INSERTSTRING puts the text where told, with a negative index
      // meaning the end.
      if (msg == LB_ADDSTRING) at = (style_of(h) & LBS_SORT) ? sorted_place(l, text) : n;
      else if (index(wp) < 0) at = n;
      else if (index(wp) > n) return LB_ERR;
      else at = index(wp);
      insert_at(l, at, std::move(text));
      changed(h, l);
      return at;
    }
    case LB_DELETESTRING: {
      if (!valid(wp)) return LB_ERR;
      int i = index(wp);
      l.items.erase(l.items.begin() + i);
      if (l.sel == i) l.sel = -1;
      else if (l.sel > i) --l.sel;
      changed(h, l);
      return count(l);
    }
    case LB_RESETCONTENT:
      l.items.clear();
      l.sel = -1;
      l.top = 0;
      changed(h, l);
      return 0;
    case LB_GETCOUNT: return n;
    case LB_GETCURSEL: return l.sel;
    case LB_SETCURSEL:
      // Sending -1 clears the selection, and that too returns LB_ERR.
      if (!valid(wp)) {
        l.sel = -1;
        InvalidateRect(h, nullptr, FALSE);
        return LB_ERR;
      }
      l.sel = index(wp);
      show_item(h, l, l.sel);
      InvalidateRect(h, nullptr, FALSE);
      return l.sel;
    case LB_GETSEL: return valid(wp) ? index(wp) == l.sel : LB_ERR;
    case LB_SETSEL: return LB_ERR;  // for lists of many selections only
    case LB_GETTEXT: {
      if (!valid(wp)) return LB_ERR;
      const std::string& t = l.items[static_cast<size_t>(index(wp))].text;
      // The caller's buffer needs the length from LB_GETTEXTLEN plus one byte for the terminator;
      // with a null buffer only the length is returned.
      if (lp) {
        std::copy(t.begin(), t.end(), reinterpret_cast<char*>(lp));
        reinterpret_cast<char*>(lp)[t.size()] = 0;
      }
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
      return valid(wp) ? static_cast<LRESULT>(l.items[static_cast<size_t>(index(wp))].text.size()) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return find(l, wp, reinterpret_cast<const char*>(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = find(l, wp, reinterpret_cast<const char*>(lp), false);
      if (i < 0) return LB_ERR;
      l.sel = i;
      show_item(h, l, i);
      InvalidateRect(h, nullptr, FALSE);
      return i;
    }
    case LB_GETITEMDATA: return valid(wp) ? l.items[static_cast<size_t>(index(wp))].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid(wp)) return LB_ERR;
      l.items[static_cast<size_t>(index(wp))].data = lp;
      return 0;
    case LB_GETTOPINDEX: return l.top;
    case LB_SETTOPINDEX:
      if (!valid(wp) && !(n == 0 && wp == 0)) return LB_ERR;
      set_top(h, l, index(wp));
      return 0;
    case LB_SETTABSTOPS: {
      l.tabs.clear();
      const int* stops = reinterpret_cast<const int*>(lp);
      for (WPARAM i = 0; stops && i < wp; ++i) l.tabs.push_back(stops[i]);
      if (wp == 1 && stops) {
        // One stop means a stop at every multiple of it.
        l.tabs.clear();
        // A stop of 10 gives 10, 20 and so on to 4090. Zero or a negative stop adds none, which
        // leaves the default of every 8.
        for (int s = stops[0]; s > 0 && s < 4096; s += stops[0]) l.tabs.push_back(s);
      }
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

void listbox_serve_combo(HWND list, HWND combo) {
  if (ListBox* l = lists().get(list)) l->combo = combo;
}

LRESULT listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    ListBox& l = lists().make(h);
    auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
    l.wants_bar = cs && (static_cast<DWORD>(cs->style) & WS_VSCROLL);
    return TRUE;
  }
  ListBox* lb = lists().get(h);
  if (!lb) return DefWindowProc(h, msg, wp, lp);
  ListBox& l = *lb;
  switch (msg) {
    case WM_NCDESTROY:
      lists().drop(h);
      return DefWindowProc(h, msg, wp, lp);
    case WM_CREATE:
      // A new list is empty, so the bar stays hidden until update_bar finds more items than rows.
      if (l.wants_bar) ShowScrollBar(h, SB_VERT, FALSE);
      return 0;
    case WM_SIZE: set_top(h, l, l.top); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h, l); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_SETREDRAW: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      if (wp) {
        update_bar(h, l);
        InvalidateRect(h, nullptr, FALSE);
      }
      return r;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      l.focused = true;
      InvalidateRect(h, nullptr, FALSE);
      note_control_focus(h);
      tell(h, l, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      l.focused = false;
      InvalidateRect(h, nullptr, FALSE);
      tell(h, l, LBN_KILLFOCUS);
      return 0;
    case WM_MOUSEACTIVATE:
      // A click in a dropped list must not take activation from the window that holds the combo.
      if (l.combo) return MA_NOACTIVATE;
      break;
    case WM_LBUTTONDOWN:
      if (count(l) == 0) {
        if (!l.combo && GetFocus() != h) SetFocus(h);
        return 0;
      }
      if (!l.combo && GetFocus() != h) SetFocus(h);
      // SetFocus can tell the parent through LBN_SETFOCUS, and its handler may destroy this
      // window; l would then refer to dropped state.
      if ((lb = lists().get(h)) == nullptr) return 0;
      l.tracking = true;
      SetCapture(h);
      choose(h, l, item_at(h, l, lp));
      return 0;
    case WM_MOUSEMOVE:
      if (l.tracking && count(l)) choose(h, l, item_at(h, l, lp));
      return 0;
    case WM_LBUTTONUP:
      if (!l.tracking) return 0;
      l.tracking = false;
      if (GetCapture() == h) ReleaseCapture();
      if (l.combo) combo_list_picked(l.combo);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (count(l) && GET_Y_LPARAM(lp) < count(l) - l.top) {
        choose(h, l, item_at(h, l, lp));
        // The LBN_SELCHANGE from choose may have led to the window's destruction, so the state is
        // looked up again.
        if ((lb = lists().get(h)) != nullptr) tell(h, l, LBN_DBLCLK);
      }
      return 0;
    case WM_KEYDOWN: on_key(h, l, static_cast<UINT>(wp)); return 0;
    case WM_CHAR: on_char(h, l, static_cast<char32_t>(wp)); return 0;
    case WM_VSCROLL: on_scroll(h, l, wp, lp); return 0;
  }
  return on_message(h, l, msg, wp, lp);
}

}  // namespace platform::ctl
