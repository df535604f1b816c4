// The help viewer: a window over the frame, not modal, showing one page at a time. Arrows and
// pages scroll, Tab and Shift+Tab choose a link, Enter or a click follows it, Backspace goes
// back, "/" searches the titles and keywords, Esc closes.
#include <algorithm>

#include "platform/help/help_impl.h"
#include "platform/wnd.h"

namespace platform::help {

namespace {

// The window is created by this name, so register_class has to run before CreateWindow.
constexpr const char* kClass = "KelHelp";

int rows() {
  RECT r;
  GetClientRect(viewer().hwnd, &r);
  return std::max(1, static_cast<int>(r.bottom) - 1);  // the last row says which keys do what
}

// A link wrapped over several rows is found at its first one.
int line_of_link(const Page& p, int link) {
  for (size_t y = 0; y < p.lines.size(); ++y)
    for (const Span& s : p.lines[y])
      if (s.link == link) return static_cast<int>(y);
  return -1;
}

// Callers change the state first and then come here, where top is brought into range. With 100
// lines and 24 rows the last top is 76, so scroll_to may be given any number, as the End key does
// with the line count.
void refresh() {
  Viewer& v = viewer();
  const int last = std::max(0, static_cast<int>(v.now.page.lines.size()) - rows());
  v.now.top = std::clamp(v.now.top, 0, last);
  SetScrollRange(v.hwnd, SB_VERT, 0, last, FALSE);
  SetScrollPos(v.hwnd, SB_VERT, v.now.top, TRUE);
  SetWindowText(v.hwnd, ("Help - " + v.now.page.title).c_str());
  InvalidateRect(v.hwnd, nullptr, TRUE);
}

void scroll_to(int top) {
  viewer().now.top = top;
  refresh();
}

// Tab: the next link (or the previous one), brought into view.
void choose(int step) {
  Viewer& v = viewer();
  const int n = static_cast<int>(v.now.page.links.size());
  if (n == 0) return;
  // With nothing chosen, Tab starts at the first link and Shift+Tab at the last. Adding n keeps
  // the remainder from going negative: from 0 of 5 links, a step back gives (0 - 1 + 5) % 5 = 4.
  v.now.selected = v.now.selected < 0 ? (step > 0 ? 0 : n - 1) : (v.now.selected + step + n) % n;
  const int y = line_of_link(v.now.page, v.now.selected);
  if (y < v.now.top) v.now.top = y;
  if (y >= v.now.top + rows()) v.now.top = y - rows() + 1;
  refresh();
}

void follow(int link) {
  Viewer& v = viewer();
  // Plain text and an empty selection both carry -1 and end here without a beep.
  if (link < 0 || link >= static_cast<int>(v.now.page.links.size())) return;
  // A copy, because show moves the current page away while the target is still needed.
  const std::string target = v.now.page.links[link];
  if (auto page = page_of(target)) {
    // Cleared before show, which puts the current page on the Back list only when no search is on.
    // Back from a topic found by searching thus returns to the results.
    v.searching = false;
    show(GetWindow(v.hwnd, GW_OWNER), std::move(*page), target);
  } else {
    MessageBeep(0);
  }
}

// The page shown laid out again when the viewer's width changed since.
void relayout() {
  // Pages without a target cannot be made again and stay as they are, as does the old page if
  // page_of gives nothing. The new layout may have fewer lines, so callers refresh afterwards.
  Viewer& v = viewer();
  if (v.now.target.empty() || v.now.width == page_width()) return;
  if (auto page = page_of(v.now.target)) {
    v.now.page = std::move(*page);
    v.now.width = page_width();
  }
}

void go_back() {
  Viewer& v = viewer();
  if (v.searching) {
    v.searching = false;
  }
  if (v.back.empty()) return MessageBeep(0);
  // The saved state includes the scroll position and the chosen link, so the reader returns to the
  // same place. The window may have been resized since, hence the relayout.
  v.now = std::move(v.back.back());
  v.back.pop_back();
  relayout();
  refresh();
}

// Runs after every change to the query. The first result is chosen at once, so Enter opens it
// without a Tab.
void update_search() {
  Viewer& v = viewer();
  v.now.page = search_page(v.query);
  v.now.top = 0;
  v.now.selected = v.now.page.links.empty() ? -1 : 0;
  refresh();
}

void start_search() {
  Viewer& v = viewer();
  // The page in view is saved before the results replace it, which lets go_back end the search by
  // taking it off the list again.
  v.back.push_back(v.now);
  v.searching = true;
  v.query.clear();
  update_search();
}

void paint(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  const Viewer& v = viewer();
  const COLORREF fg = GetSysColor(COLOR_WINDOWTEXT), bg = GetSysColor(COLOR_WINDOW);
  FillRect(dc, &r, static_cast<HBRUSH>(COLOR_WINDOW + 1));
  const int n = rows();
  for (int y = 0; y < n; ++y) {
    const size_t at = static_cast<size_t>(v.now.top + y);
    if (at >= v.now.page.lines.size()) break;
    int x = 0;
    for (const Span& s : v.now.page.lines[at]) {
      // The test for s.link >= 0 is needed because plain text and an empty selection are both -1,
      // and all plain text would be highlighted. Every span of a wrapped link matches, so the
      // whole link lights up.
      const bool chosen = s.link >= 0 && s.link == v.now.selected;
      SetTextColor(dc, chosen ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg);
      SetBkColor(dc, chosen ? GetSysColor(COLOR_HIGHLIGHT) : bg);
      SetTextAttributes(dc, s.attrs);
      TextOut(dc, x, y, s.text.data(), static_cast<int>(s.text.size()));
      x += text_width(s.text);
    }
  }
  const std::string keys = v.searching ? "Search: " + v.query + "_   Enter open  Esc back"
                                       : "Tab link  Enter follow  Backspace back  / search  Esc close";
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
  SetTextAttributes(dc, 0);
  std::string line = keys;
  // Padded with blanks so that the highlight colour fills the row to its right edge.
  if (text_width(line) < r.right) line += std::string(static_cast<size_t>(r.right - text_width(line)), ' ');
  TextOut(dc, 0, n, line.data(), static_cast<int>(line.size()));
  EndPaint(h, &ps);
}

void key(HWND h, WPARAM vk, uint8_t mods) {
  Viewer& v = viewer();
  // One line less than the view, so that a line of the old page remains visible after paging.
  const int page = std::max(1, rows() - 1);
  switch (vk) {
    case VK_UP: return scroll_to(v.now.top - 1);
    case VK_DOWN: return scroll_to(v.now.top + 1);
    case VK_PRIOR: return scroll_to(v.now.top - page);
    case VK_NEXT: return scroll_to(v.now.top + page);
    case VK_HOME: return scroll_to(0);
    case VK_END: return scroll_to(static_cast<int>(v.now.page.lines.size()));
    case VK_TAB: return choose(mods & 1 ? -1 : 1);
    case VK_RETURN: return follow(v.now.selected);
    case VK_LEFT:
      if (mods & 4) go_back();
      return;
    case VK_BACK:
      // Removes a whole UTF-8 character: for "é" (C3 A9) the loop takes A9 and the line after it
      // C3. Only with an empty query does Backspace leave the search.
      if (v.searching && !v.query.empty()) {
        while (!v.query.empty() && (static_cast<unsigned char>(v.query.back()) & 0xC0) == 0x80) v.query.pop_back();
        if (!v.query.empty()) v.query.pop_back();
        return update_search();
      }
      return go_back();
    case VK_ESCAPE:
      // The first Esc ends a search and the next closes the window.
      if (v.searching) return go_back();
      DestroyWindow(h);
      return;
  }
}

void typed(char32_t c) {
  Viewer& v = viewer();
  if (!v.searching) {
    if (c == '/') start_search();
    return;
  }
  // Control characters are not text for the query; Backspace, Enter and Esc are handled in key.
  if (c < 0x20) return;
  std::string s;
  // The query is kept as UTF-8: U+00E9 becomes C0 | 3 = C3 and 80 | 29 = A9.
  if (c < 0x80) s += static_cast<char>(c);
  else if (c < 0x800) s += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
  else if (c < 0x10000)
    s += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  else
    s += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
          static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
  v.query += s;
  update_search();
}

// Adds up span widths from the left just as paint does, so a click meets the span drawn at that
// cell.
void click(int x, int y) {
  const Viewer& v = viewer();
  const size_t at = static_cast<size_t>(v.now.top + y);
  if (y < 0 || at >= v.now.page.lines.size()) return;
  int cx = 0;
  for (const Span& s : v.now.page.lines[at]) {
    const int w = text_width(s.text);
    if (x >= cx && x < cx + w) return follow(s.link);
    cx += w;
  }
}

LRESULT view_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Viewer& v = viewer();
  switch (msg) {
    case WM_PAINT: paint(h); return 0;
    case WM_SIZE:
      // While CreateWindow is still running, v.hwnd is not yet set, and a size message arriving
      // then must not lay out or refresh anything.
      if (h == v.hwnd) {
        relayout();
        refresh();
      }
      return 0;
    case WM_KEYDOWN: key(h, wp, static_cast<uint8_t>(GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0)); return 0;
    case WM_SYSKEYDOWN:
      if (wp == VK_LEFT) return go_back(), 0;
      break;
    case WM_CHAR: typed(static_cast<char32_t>(wp)); return 0;
    // The casts through int16_t keep the sign of coordinates left of or above the window.
    case WM_LBUTTONDOWN: click(static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))); return 0;
    case WM_VSCROLL:
      switch (LOWORD(wp)) {
        case SB_LINEUP: scroll_to(v.now.top - 1); break;
        case SB_LINEDOWN: scroll_to(v.now.top + 1); break;
        case SB_PAGEUP: scroll_to(v.now.top - rows()); break;
        case SB_PAGEDOWN: scroll_to(v.now.top + rows()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: scroll_to(static_cast<int16_t>(HIWORD(wp))); break;
      }
      return 0;
    case WM_DESTROY: {
      // The focus goes back where help was asked for (a dialog opened since has disabled the
      // owner), else to the owner.
      HWND back = v.return_to, owner = GetWindow(h, GW_OWNER);
      // return_to and the owner are read first, as this reset clears the state. It also sets hwnd
      // to 0, so the next show makes a new window.
      v = Viewer{};
      if (back && IsWindow(back) && IsWindowEnabled(back)) SetFocus(back);
      else if (owner && IsWindow(owner)) SetFocus(owner);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

void register_class() {
  static bool done = false;
  if (done) return;
  WNDCLASS wc;
  wc.lpfnWndProc = view_proc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kClass;
  add_system_class(wc);
  done = true;
}

}  // namespace

Viewer& viewer() {
  static Viewer v;
  return v;
}

// The result's right and bottom hold a width and a height, not edges. A screen of 80 by 25 gives x
// 3, y 2, width 74 and height 21.
RECT viewer_place(int w, int h) {
  const int x = std::min(3, w / 10), y = std::min(2, h / 10);
  return {x, y, std::max(20, w - 2 * x), std::max(6, h - 2 * y)};
}

void show(HWND owner, Page page, const std::string& target) {
  Viewer& v = viewer();
  // Focus already inside the viewer is not recorded, so following links does not overwrite the
  // window to return to.
  if (HWND f = GetFocus(); f && f != v.hwnd && !(v.hwnd && IsChild(v.hwnd, f))) v.return_to = f;
  if (!v.hwnd || !IsWindow(v.hwnd)) {
    register_class();
    const RECT r = viewer_place(backend().width(), backend().height());
    v.hwnd = CreateWindow(kClass, "Help", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | WS_VISIBLE, r.left,
                          r.top, r.right, r.bottom, owner, 0, 0, nullptr);
    if (!v.hwnd) return;
    v.back.clear();
  } else if (!v.searching) {
    // During a search this is skipped, because start_search has already saved the page from before
    // it.
    v.back.push_back(std::move(v.now));
  }
  v.now = Shown{std::move(page), 0, -1, target, page_width()};
  v.searching = false;
  refresh();
  BringWindowToTop(v.hwnd);
  SetFocus(v.hwnd);
}

}  // namespace platform::help
