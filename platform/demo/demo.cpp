// A small program of the window system: a frame with two overlapping child windows, each with a
// caption, a scroll bar and a caret; typed text goes into the focused one, Tab moves the focus,
// the scroll bar scrolls. In a terminal it runs there; `--headless SCRIPT` runs a key script (see
// platform/backend/script.h) and prints the screen.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/backend/headless.h"
#include "platform/backend/script.h"
#include "platform/backend/tty/tty.h"
#include "platform/win.h"

namespace {

// Two panes of text share one frame, and each pane window carries a pointer to its Pane, which
// main owns and which must outlive the window. Typed characters go to the end of the last line,
// after which the pane scrolls if needed, repaints and puts the caret back. Tab hands the focus to
// the other pane through g_panes, and the caret exists only while a pane has the focus. Destroying
// the frame posts the quit message that ends the message loop in main.
struct Pane {
  // Never empty: typing and the caret use the last line without a check, so main fills it before
  // the windows exist.
  std::vector<std::string> lines;
  // Index of the line shown in the first row, from 0 to the last line.
  int top = 0;
};

HWND g_panes[2];

// The pointer lies in the window's extra bytes from WM_CREATE on; before that there is no Pane to
// return.
Pane& pane_of(HWND h) { return *reinterpret_cast<Pane*>(GetWindowLongPtr(h, 0)); }

void place_caret(HWND h) {
  Pane& p = pane_of(h);
  int row = static_cast<int>(p.lines.size()) - 1 - p.top;
  HDC dc = GetDC(h);
  // The width is measured, not taken from the byte count, because a character such as é has two
  // bytes.
  int col = static_cast<int>(LOWORD(GetTextExtent(dc, p.lines.back().c_str(), static_cast<int>(p.lines.back().size()))));
  ReleaseDC(h, dc);
  SetCaretPos(col, row);
}

void update_bar(HWND h) {
  Pane& p = pane_of(h);
  // With 31 lines the range is 0 to 30. The bar is not redrawn here, as setting the position below
  // does it once for both.
  SetScrollRange(h, SB_VERT, 0, static_cast<int>(p.lines.size()) - 1, FALSE);
  SetScrollPos(h, SB_VERT, p.top, TRUE);
}

LRESULT PaneProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
      SetWindowLongPtr(h, 0, reinterpret_cast<intptr_t>(cs->lpCreateParams));
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      Pane& p = pane_of(h);
      std::string blank(static_cast<size_t>(r.right), ' ');
      for (int y = 0; y < r.bottom; ++y) {
        size_t i = static_cast<size_t>(p.top + y);
        // The row is blanked first because WM_CHAR invalidates without erasing; otherwise the end
        // of a longer old line would remain.
        TextOut(dc, 0, y, blank.c_str(), r.right);
        if (i < p.lines.size()) TextOut(dc, 0, y, p.lines[i].c_str(), static_cast<int>(p.lines[i].size()));
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      // A new caret is hidden, so it is placed first and then shown, and does not appear in a
      // wrong spot.
      CreateCaret(h, 0, 1, 1);
      place_caret(h);
      ShowCaret(h);
      BringWindowToTop(h);
      return 0;
    case WM_KILLFOCUS: DestroyCaret(); return 0;
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) DestroyWindow(GetParent(h));
      return 0;
    case WM_CHAR: {
      Pane& p = pane_of(h);
      if (wp == '\t') {
        SetFocus(g_panes[h == g_panes[0] ? 1 : 0]);
        return 0;
      }
      if (wp == 13) p.lines.emplace_back();
      else if (wp == 8) {
        // Backspace stops at the start of the line and does not join it to the one before.
        if (!p.lines.back().empty()) {
          std::string& s = p.lines.back();
          // Bytes of the form 10xxxxxx continue a UTF-8 character, so the step goes back to its
          // first byte: for é (C3 A9) both bytes go.
          size_t n = s.size() - 1;
          while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
          s.erase(n);
        }
      } else if (wp >= 32) {
        char buf[8];
        char32_t c = static_cast<char32_t>(wp);
        int n = 0;
        // The code point is written as one to four bytes of UTF-8. U+00E9 gives C3 from its upper
        // bits and A9 from its lower six.
        if (c < 0x80) buf[n++] = static_cast<char>(c);
        else if (c < 0x800) { buf[n++] = static_cast<char>(0xC0 | (c >> 6)); buf[n++] = static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) { buf[n++] = static_cast<char>(0xE0 | (c >> 12)); buf[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F)); buf[n++] = static_cast<char>(0x80 | (c & 0x3F)); }
        else { buf[n++] = static_cast<char>(0xF0 | (c >> 18)); buf[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F)); buf[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F)); buf[n++] = static_cast<char>(0x80 | (c & 0x3F)); }
        p.lines.back().append(buf, static_cast<size_t>(n));
      }
      RECT r;
      GetClientRect(h, &r);
      int last = static_cast<int>(p.lines.size()) - 1;
      if (last - p.top >= r.bottom) p.top = last - r.bottom + 1;
      update_bar(h);
      InvalidateRect(h, nullptr, FALSE);
      UpdateWindow(h);
      place_caret(h);
      return 0;
    }
    case WM_PASTETEXT: {
      std::string t(reinterpret_cast<const char*>(lp), wp);
      for (unsigned char c : t) SendMessage(h, WM_CHAR, c == '\n' ? 13 : c, 0);
      return 0;
    }
    case WM_VSCROLL: {
      Pane& p = pane_of(h);
      int last = static_cast<int>(p.lines.size()) - 1;
      int top = p.top;
      switch (wp) {
        case SB_LINEUP: top -= 1; break;
        case SB_LINEDOWN: top += 1; break;
        case SB_PAGEUP: top -= 5; break;
        case SB_PAGEDOWN: top += 5; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: top = LOWORD(static_cast<uintptr_t>(lp)); break;
        default: return 0;
      }
      // The last line may be scrolled up to the first row, but no further.
      top = std::max(0, std::min(top, last));
      if (top != p.top) {
        // One line down gives -1, which moves the picture up. The new top has to be stored before
        // UpdateWindow, since painting the uncovered row reads it.
        ScrollWindow(h, 0, p.top - top, nullptr, nullptr);
        p.top = top;
        update_bar(h);
        UpdateWindow(h);
        // The caret belongs to the pane with the focus; scrolling the other one must not move it.
        if (GetFocus() == h) place_caret(h);
      }
      return 0;
    }
  }
  return DefWindowProc(h, m, wp, lp);
}

LRESULT FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      // A system colour index plus one stands for a brush of that colour.
      FillRect(dc, &r, static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1));
      SetBkColor(dc, GetSysColor(COLOR_APPWORKSPACE));
      const char* help = "Tab: next window   Esc: quit";
      TextOut(dc, 1, r.bottom - 1, help, -1);
      EndPaint(h, &ps);
      return 0;
    }
    // The frame takes no text itself and passes the focus on, so the first pane must exist by
    // then.
    case WM_SETFOCUS: SetFocus(g_panes[0]); return 0;
    case WM_SIZE: return 0;
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) DestroyWindow(h);
      return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProc(h, m, wp, lp);
}

HWND make_windows(Pane* a, Pane* b) {
  WNDCLASS wc;
  wc.lpfnWndProc = FrameProc;
  wc.lpszClassName = "DemoFrame";
  RegisterClass(&wc);
  wc.lpfnWndProc = PaneProc;
  wc.lpszClassName = "DemoPane";
  // Room for the Pane pointer that WM_CREATE stores; it has to be set before the class is
  // registered.
  wc.cbWndExtra = sizeof(void*);
  wc.style = CS_DBLCLKS;
  RegisterClass(&wc);
  HWND f = CreateWindow("DemoFrame", "Kel platform demo", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, 0, nullptr);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VSCROLL;
  // The last argument reaches WM_CREATE as lpCreateParams.
  g_panes[0] = CreateWindow("DemoPane", "one", style, 2, 1, 36, 10, f, static_cast<HMENU>(1), 0, a);
  g_panes[1] = CreateWindow("DemoPane", "two", style, 20, 6, 36, 10, f, static_cast<HMENU>(2), 0, b);
  update_bar(g_panes[0]);
  update_bar(g_panes[1]);
  // The frame is shown after both panes are made, so that a focus message finds them in g_panes.
  ShowWindow(f, SW_SHOW);
  UpdateWindow(f);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  Pane a, b;
  for (int i = 1; i <= 30; ++i) a.lines.push_back("line " + std::to_string(i) + " of one");
  // An empty 31st line, so that typing starts on a line of its own.
  a.lines.emplace_back();
  b.lines = {"Type here; 漢字 and é work.", ""};
  if (argc == 3 && std::string(argv[1]) == "--headless") {
    auto& hb = platform::use_headless(80, 25);
    std::string err;
    if (!platform::load_script(hb, argv[2], err)) {
      std::fprintf(stderr, "kel-demo: %s\n", err.c_str());
      return 2;
    }
    make_windows(&a, &b);
    try {
      // Works through the script's input without a message loop of its own; input that ends too
      // early arrives as InputEnded and gives exit status 1.
      platform::run_until_idle();
    } catch (const platform::InputEnded& e) {
      std::fprintf(stderr, "kel-demo: %s\n", e.what());
      return 1;
    }
    std::cout << hb.screen_text() << "\n";
    return 0;
  }
  auto tty = platform::make_tty_backend();
  if (!tty) {
    std::fprintf(stderr, "kel-demo: not a terminal (use --headless SCRIPT)\n");
    return 2;
  }
  platform::set_backend(std::move(tty));
  make_windows(&a, &b);
  MSG m;
  // GetMessage returns 0 for the quit message, which ends the loop.
  while (GetMessage(&m, 0, 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  platform::set_backend(nullptr);
  return 0;
}
