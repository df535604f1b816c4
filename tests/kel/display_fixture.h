// Views shown in windows on the headless screen: a small window class that holds its view in
// its extra bytes, paints it and passes the mouse on as the document window does.
#pragma once
#include <utf8proc.h>

#include "kel/screen/display.h"
#include "kel/screen/move.h"
#include "model_fixture.h"

namespace model_test {

inline LRESULT TESTVIEWWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* view = reinterpret_cast<Window*>(GetWindowLongPtr(hwnd, 0));
  if (!view) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT:
      view->PAINT();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      THISFLAG = 0;
      LEFTBUTTONDOWN(wp, lp);
      break;
    case WM_MOUSEMOVE:
      if (!(wp & MK_LBUTTON) || GetCapture() != hwnd) return 0;
      THISFLAG = 0;
      view->DROPANCHOR();
      MOUSE_MOVE(lp);
      break;
    case WM_LBUTTONUP:
      ReleaseCapture();
      THISFLAG = 0;
      break;
    default:
      return DefWindowProc(hwnd, msg, wp, lp);
  }
  LASTFLAG = THISFLAG;
  UPDATE_DISPLAY();
  return 0;
}

class ViewTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    screen = &platform::use_headless(40, 14);
    WNDCLASS wc{};
    wc.lpfnWndProc = TESTVIEWWNDPROC;
    wc.lpszClassName = "KelTestView";
    wc.cbWndExtra = sizeof(void*);
    ASSERT_TRUE(RegisterClass(&wc));
    GETCOLORS();
    THISFLAG = LASTFLAG = 0;
    NSCROLL = 1;
    FSCROLLING = 0;
    FNEEDTOREFRAME = 0;
  }
  void TearDown() override {
    for (HWND h : windows)
      if (IsWindow(h)) DestroyWindow(h);
    ModelTest::TearDown();
  }

  // Shows view w in a window of cols x rows cells (a column more for the scroll bar) at
  // (x, y) of the screen, and paints it.
  HWND SHOW(Window* w, int x, int y, int cols, int rows) {
    HWND h = CreateWindow("KelTestView", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, x, y, cols + 1,
                          rows, 0, 0, 0, nullptr);
    SetWindowLongPtr(h, 0, reinterpret_cast<intptr_t>(w));
    w->hwnd = h;
    RECT r;
    GetClientRect(h, &r);
    w->ncols = static_cast<uint16_t>(r.right / NCHARWIDTH);
    w->nrows = static_cast<uint16_t>(r.bottom / NCHARHEIGHT);
    windows.push_back(h);
    InvalidateRect(h, nullptr, FALSE);
    platform::run_until_idle();
    return h;
  }

  // The current view gets the focus and the caret, as a document window does.
  void FOCUS(Window* w) {
    SetFocus(w->hwnd);
    SETCURRENTWINDOW(w);
    GETCARET(w->hwnd);
    ShowCaret(w->hwnd);
    w->flags |= WFHARD;
    UPDATE_DISPLAY();
    platform::run_until_idle();
  }

  // The text of a view's row r, from the screen: a wide character once, marks after their
  // character.
  std::string ROW(HWND h, int r, int cols) {
    POINT p{0, r};
    ClientToScreen(h, &p);
    std::string out;
    auto put = [&](char32_t cp) {
      utf8proc_uint8_t buf[4];
      auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
      out.append(reinterpret_cast<char*>(buf), static_cast<size_t>(n));
    };
    for (int x = p.x; x < p.x + cols; ++x) {
      const platform::Cell& c = screen->cell(x, p.y);
      if (c.width == 0) continue;
      put(c.ch);
      for (char32_t m : c.marks)
        if (m) put(m);
    }
    return out;
  }

  // Which cells of a view's row show the highlight: '#' highlighted, '.' normal.
  std::string HIGHLIGHT(HWND h, int r, int cols) {
    POINT p{0, r};
    ClientToScreen(h, &p);
    std::string out;
    uint32_t hl = RGBOF(DWHIGHLIGHT);
    for (int x = 0; x < cols; ++x) out += screen->cell(p.x + x, p.y).bg == hl ? '#' : '.';
    return out;
  }

  static uint32_t RGBOF(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  std::vector<HWND> windows;
};

}  // namespace model_test
