// The status line window. A stand-in until the status line shows the position, the modes and
// the file: the message alone, on the light grey of the status line.
#include "kel/options/status.h"

HWND HWNDSTATUS = 0;

LRESULT STATUSWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  SetBkColor(dc, RGB(192, 192, 192));
  SetTextColor(dc, RGB(0, 0, 0));
  if (!SZSTATUS.empty()) TextOut(dc, 0, 0, SZSTATUS.c_str(), static_cast<int>(SZSTATUS.size()));
  EndPaint(hwnd, &ps);
  return 0;
}
