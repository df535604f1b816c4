// The window core: classes, windows, messages, timers, focus, painting, caret, scroll bars.
#pragma once
#include "platform/consts.h"

// Classes and windows.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL GetClassInfo(HINSTANCE inst, const char* name, WNDCLASS* out);
HWND CreateWindow(const char* cls, const char* title, DWORD style, int x, int y, int w, int h,
                  HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param);
HWND CreateWindowEx(DWORD exstyle, const char* cls, const char* title, DWORD style, int x, int y,
                    int w, int h, HWND parent, HMENU menu_or_id, HINSTANCE inst, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT rel);
HWND GetDesktopWindow();
HWND FindWindow(const char* cls, const char* title);  // a top-level window; null matches any
BOOL EnumChildWindows(HWND parent, BOOL (*fn)(HWND, LPARAM), LPARAM lp);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Window data.
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
// Pointer-sized slots: the extra bytes at index hold a whole pointer (or a window procedure for
// GWL_WNDPROC), so subclassing and views kept in window words lose nothing.
intptr_t GetWindowLongPtr(HWND hwnd, int index);
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);
int GetWindowText(HWND hwnd, char* buf, int n);
int GetWindowTextLength(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
BOOL SetProp(HWND hwnd, const char* name, HANDLE data);
HANDLE GetProp(HWND hwnd, const char* name);
HANDLE RemoveProp(HWND hwnd, const char* name);
int GetDlgCtrlID(HWND hwnd);

// Geometry, in cells.
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int w, int h, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, RECT* r);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* r);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Focus, activation, capture.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
int GetKeyState(int vk);
BOOL GetCursorPos(POINT* p);
HCURSOR SetCursor(HCURSOR c);
HCURSOR LoadCursor(HINSTANCE inst, uintptr_t id);
HICON LoadIcon(HINSTANCE inst, uintptr_t id);

// Messages.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int code);
BOOL SetMessageQueue(int size);

// Timers and time.
UINT SetTimer(HWND hwnd, UINT id, UINT ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);
DWORD GetTickCount();
UINT GetDoubleClickTime();

// Painting and device contexts.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);

// Drawing; every operation is in cells, opaque, clipped to the DC's window.
HGDIOBJ GetStockObject(int which);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
HBRUSH CreateSolidBrush(COLORREF c);
COLORREF SetTextColor(HDC dc, COLORREF c);
COLORREF SetBkColor(HDC dc, COLORREF c);
BOOL TextOut(HDC dc, int x, int y, const char* text, int len);  // len in bytes of UTF-8
int FillRect(HDC dc, const RECT* r, HBRUSH brush);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);
DWORD GetTextExtent(HDC dc, const char* text, int len);  // LOWORD: columns, HIWORD: rows
int SetMapMode(HDC dc, int mode);
constexpr int MM_TEXT = 1;
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Cell attributes beyond the two colours (bold, underline, reverse), for the text drawn next.
constexpr unsigned ATTR_BOLD = 1, ATTR_UNDERLINE = 2, ATTR_REVERSE = 4;
unsigned SetTextAttributes(HDC dc, unsigned attrs);
COLORREF GetSysColor(int index);

// The caret: one per program.
constexpr int CARET_BLOCK = 0, CARET_UNDERLINE = 1, CARET_BAR = 2;
BOOL CreateCaret(HWND hwnd, HANDLE bitmap, int w, int h);
BOOL DestroyCaret();
BOOL HideCaret(HWND hwnd);
BOOL ShowCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
void SetCaretBlinkTime(UINT ms);
UINT GetCaretBlinkTime();
void SetCaretShape(int shape, BOOL blink);  // how the terminal shows the caret

// Scroll bars of a window (SB_VERT, SB_HORZ).
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* min, int* max);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);

// System information.
int GetSystemMetrics(int index);
LONG GetDialogBaseUnits();  // LOWORD 4, HIWORD 8: one dialog unit is one cell
DWORD GetVersion();         // 3.10
DWORD GetWinFlags();        // 386 enhanced mode
void MessageBeep(UINT type);

#include <functional>
namespace platform {
// Runs what is waiting, as a program's loop would, until nothing is left: scripted input, posted
// messages, paints and due timers. `pre` sees each message first and may take it (return true).
void run_until_idle(const std::function<bool(MSG&)>& pre = {});
// The terminal's session has ended (hang-up, terminate): nobody is left to answer questions.
bool session_ending();
}  // namespace platform
