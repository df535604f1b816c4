// Basic types of the window system: handles, parameters, rectangles, messages.
#pragma once
#include <cstdint>
#include <cstddef>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = int32_t;
using WPARAM = uintptr_t;  // pointer-sized, so a parameter can carry a pointer whole
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;  // 0x00BBGGRR
using ATOM = uint16_t;

// Handles are small integers into the platform's tables; 0 is no handle. They are 16 bits
// wide so that a message that packs two of them into one parameter still holds both.
using HANDLE = uint16_t;
using HWND = uint16_t;
using HMENU = uint16_t;
using HACCEL = uint16_t;
using HDC = uint16_t;
using HGDIOBJ = uint16_t;
using HFONT = uint16_t;
using HBRUSH = uint16_t;
using HPEN = uint16_t;
using HCURSOR = uint16_t;
using HICON = uint16_t;
using HGLOBAL = uint16_t;
using HINSTANCE = uint16_t;
using HMODULE = uint16_t;
using HFILE = int;  // a file handle: an index into the platform's open files, -1 on failure

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
constexpr HFILE HFILE_ERROR = -1;

struct POINT {
  int x = 0, y = 0;
};
struct SIZE {
  int cx = 0, cy = 0;
};
struct RECT {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
  char32_t ch = 0;    // keyboard messages: the character the key produces, for TranslateMessage
  uint8_t mods = 0;   // keyboard and mouse messages: the shift state (1 Shift, 2 Ctrl, 4 Alt)
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(unsigned v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(unsigned v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr LPARAM MAKELONG(unsigned lo, unsigned hi) {
  return static_cast<LPARAM>(static_cast<int32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi) { return MAKELONG(lo, hi); }
// Mouse positions in lParam are signed 16-bit values (negative under capture).
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l))); }
constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
constexpr unsigned GetRValue(COLORREF c) { return c & 0xFF; }
constexpr unsigned GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
constexpr unsigned GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }
