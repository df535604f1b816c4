// Message numbers, styles, codes and key codes. The editor's code depends on these values.
#pragma once
#include "platform/types.h"

// Window messages.
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
               WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
               WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D,
               WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
               WM_QUERYENDSESSION = 0x0011, WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014,
               WM_SYSCOLORCHANGE = 0x0015, WM_ENDSESSION = 0x0016, WM_SHOWWINDOW = 0x0018,
               WM_CTLCOLOR = 0x0019, WM_ACTIVATEAPP = 0x001C, WM_SETCURSOR = 0x0020,
               WM_MOUSEACTIVATE = 0x0021, WM_CHILDACTIVATE = 0x0022, WM_GETMINMAXINFO = 0x0024,
               WM_NEXTDLGCTL = 0x0028, WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C,
               WM_SETFONT = 0x0030, WM_GETFONT = 0x0031, WM_WINDOWPOSCHANGING = 0x0046,
               WM_WINDOWPOSCHANGED = 0x0047, WM_NCCREATE = 0x0081, WM_NCDESTROY = 0x0082,
               WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085,
               WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087, WM_NCMOUSEMOVE = 0x00A0,
               WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2, WM_NCLBUTTONDBLCLK = 0x00A3,
               WM_NCRBUTTONDOWN = 0x00A4, WM_NCRBUTTONUP = 0x00A5, WM_NCRBUTTONDBLCLK = 0x00A6,
               WM_KEYFIRST = 0x0100, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102,
               WM_DEADCHAR = 0x0103, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
               WM_SYSCHAR = 0x0106, WM_KEYLAST = 0x0108, WM_INITDIALOG = 0x0110,
               WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114,
               WM_VSCROLL = 0x0115, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117,
               WM_MENUSELECT = 0x011F, WM_MENUCHAR = 0x0120, WM_ENTERIDLE = 0x0121,
               WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
               WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204,
               WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206, WM_MBUTTONDOWN = 0x0207,
               WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209, WM_MOUSELAST = 0x0209,
               WM_PARENTNOTIFY = 0x0210, WM_MDICREATE = 0x0220, WM_MDIDESTROY = 0x0221,
               WM_MDIACTIVATE = 0x0222, WM_MDIRESTORE = 0x0223, WM_MDINEXT = 0x0224,
               WM_MDIMAXIMIZE = 0x0225, WM_MDITILE = 0x0226, WM_MDICASCADE = 0x0227,
               WM_MDIICONARRANGE = 0x0228, WM_MDIGETACTIVE = 0x0229, WM_MDISETMENU = 0x0230,
               WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303,
               WM_UNDO = 0x0304, WM_DDE_FIRST = 0x03E0, WM_USER = 0x0400;
// Our own: a bracketed paste from the terminal, delivered whole to the focus window.
// wParam is the length in bytes, lParam points at the UTF-8 text (valid during the call).
constexpr UINT WM_PASTETEXT = 0x0381;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000,
                WS_MAXIMIZE = 0x01000000, WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000,
                WS_DLGFRAME = 0x00400000, WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000,
                WS_SYSMENU = 0x00080000, WS_THICKFRAME = 0x00040000, WS_GROUP = 0x00020000,
                WS_TABSTOP = 0x00010000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
                WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                      WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU,
                WS_CHILDWINDOW = WS_CHILD;
// Single bits of the extended style, the word read with GWL_EXSTYLE. They are a separate set from
// the WS_ bits above, so the two must not be mixed in one value.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x0001, WS_EX_NOPARENTNOTIFY = 0x0004, WS_EX_TOPMOST = 0x0008;
// The top bit alone, which as a 32-bit int is -2147483648, far outside any real cell position, so
// it can stand for "no position given". The literal does not fit a signed int, hence the cast from
// unsigned.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008, CS_OWNDC = 0x0020,
               CS_CLASSDC = 0x0040, CS_PARENTDC = 0x0080, CS_NOCLOSE = 0x0200,
               CS_SAVEBITS = 0x0800, CS_BYTEALIGNCLIENT = 0x1000, CS_GLOBALCLASS = 0x4000;

// ShowWindow, WM_SIZE, activation.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2,
              SW_SHOWMAXIMIZED = 3, SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5,
              SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7, SW_SHOWNA = 8, SW_RESTORE = 9;
// Sent in wParam of WM_SIZE to say how the size came about; by the Windows convention the new
// client size itself travels in lParam.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
// Sent with WM_ACTIVATE. Both active values are nonzero, so a handler that does not care whether a
// click did it can simply test against WA_INACTIVE.
constexpr WPARAM WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2;
// Answers a window procedure gives to WM_MOUSEACTIVATE, hence LRESULT. The first pair lets the
// window become active and the second does not; within each pair the "EAT" value also discards the
// mouse message that caused the question.
constexpr LRESULT MA_ACTIVATE = 1, MA_ACTIVATEANDEAT = 2, MA_NOACTIVATE = 3, MA_NOACTIVATEANDEAT = 4;

// Hit-test codes.
constexpr LRESULT HTERROR = -2, HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2,
                  HTSYSMENU = 3, HTSIZE = 4, HTGROWBOX = 4, HTMENU = 5, HTHSCROLL = 6,
                  HTVSCROLL = 7, HTMINBUTTON = 8, HTREDUCE = 8, HTMAXBUTTON = 9, HTZOOM = 9,
                  HTLEFT = 10, HTRIGHT = 11, HTTOP = 12, HTTOPLEFT = 13, HTTOPRIGHT = 14,
                  HTBOTTOM = 15, HTBOTTOMLEFT = 16, HTBOTTOMRIGHT = 17, HTBORDER = 18;

// System commands.
constexpr WPARAM SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                 SC_NEXTWINDOW = 0xF040, SC_PREVWINDOW = 0xF050, SC_CLOSE = 0xF060,
                 SC_VSCROLL = 0xF070, SC_HSCROLL = 0xF080, SC_MOUSEMENU = 0xF090,
                 SC_KEYMENU = 0xF100, SC_ARRANGE = 0xF110, SC_RESTORE = 0xF120,
                 SC_TASKLIST = 0xF130;

// Scroll bars: WM_VSCROLL and WM_HSCROLL carry the code in wParam and, for the thumb codes,
// the position in the low word of lParam.
constexpr int SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3;
// Vertical and horizontal names share their numbers (SB_LINEUP and SB_LINELEFT are both 0), so one
// switch can serve both scroll messages. They are a different set from the bar selectors above: 1
// is SB_VERT there but SB_LINEDOWN here. By convention SB_THUMBTRACK comes repeatedly during a
// drag and SB_THUMBPOSITION once at its end.
constexpr WPARAM SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1,
                 SB_PAGEUP = 2, SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3,
                 SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
                 SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8;

// Mouse key state in wParam of the mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004,
                 MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002;

// Window words and longs.
constexpr int GWL_WNDPROC = -4, GWW_HINSTANCE = -6, GWW_HWNDPARENT = -8, GWW_ID = -12,
              GWL_STYLE = -16, GWL_EXSTYLE = -20;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004,
               SWP_NOREDRAW = 0x0008, SWP_NOACTIVATE = 0x0010, SWP_SHOWWINDOW = 0x0040,
               SWP_HIDEWINDOW = 0x0080;
// Placement values for the insert-after argument of SetWindowPos, not windows. HWND_TOP equals the
// null handle, so an insert-after left at 0 asks for the top of the order rather than for no
// change; SWP_NOZORDER is what asks for no change.
constexpr HWND HWND_TOP = 0;
// Shares the number space of real handles, so it has this meaning only as an insert-after value.
constexpr HWND HWND_BOTTOM = 1;
// SendMessage and PostMessage to every top-level window (no window has this handle).
constexpr HWND HWND_BROADCAST = 0xFFFF;

// The proposed or finished placement of a window. In the Windows API lParam of
// WM_WINDOWPOSCHANGING points at one that the receiver may still alter, while with
// WM_WINDOWPOSCHANGED it only reports what was done.
struct WINDOWPOS {
  HWND hwnd = 0;
  // The window that this one is to go directly behind, or HWND_TOP or HWND_BOTTOM. The default 0
  // is the same value as HWND_TOP.
  HWND hwndInsertAfter = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  // SWP_ bits. Most of them switch something off, so the default 0 means that position, size and
  // order are all meant to apply.
  UINT flags = 0;
};

// GetWindow.
constexpr UINT GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4,
               GW_CHILD = 5;

// System metrics.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3,
              SM_CYCAPTION = 4, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7,
              SM_CYDLGFRAME = 8, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CXICON = 11,
              SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15,
              SM_CXFULLSCREEN = 16, SM_CYFULLSCREEN = 17, SM_MOUSEPRESENT = 19,
              SM_CYVSCROLL = 20, SM_CXHSCROLL = 21, SM_DEBUG = 22, SM_SWAPBUTTON = 23,
              SM_CXMIN = 28, SM_CYMIN = 29, SM_CXSIZE = 30, SM_CYSIZE = 31, SM_CXFRAME = 32,
              SM_CYFRAME = 33, SM_CXMINTRACK = 34, SM_CYMINTRACK = 35,
              SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37;

// System colours.
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5,
              COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
              COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11,
              COLOR_APPWORKSPACE = 12, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
              COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
              COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20, COLOR_COUNT = 21;

// Stock objects.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3,
              BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
              DEVICE_DEFAULT_FONT = 14, DEFAULT_PALETTE = 15, SYSTEM_FIXED_FONT = 16;

// Cursors and icons (resource numbers of the predefined ones).
constexpr uintptr_t IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
                    IDC_UPARROW = 32516, IDC_SIZE = 32640, IDC_ICON = 32641;
// These numbers overlap the IDC_ ones: 32512 is both IDC_ARROW and IDI_APPLICATION. The number
// alone does not tell a cursor from an icon; the call it is given to does.
constexpr uintptr_t IDI_APPLICATION = 32512, IDI_HAND = 32513, IDI_QUESTION = 32514,
                    IDI_EXCLAMATION = 32515, IDI_ASTERISK = 32516;

// Message boxes and the standard control ids.
constexpr UINT MB_OK = 0x0000, MB_OKCANCEL = 0x0001, MB_ABORTRETRYIGNORE = 0x0002,
               MB_YESNOCANCEL = 0x0003, MB_YESNO = 0x0004, MB_RETRYCANCEL = 0x0005,
               MB_TYPEMASK = 0x000F, MB_ICONHAND = 0x0010, MB_ICONSTOP = 0x0010,
               MB_ICONQUESTION = 0x0020, MB_ICONEXCLAMATION = 0x0030, MB_ICONASTERISK = 0x0040,
               MB_ICONINFORMATION = 0x0040, MB_ICONMASK = 0x00F0, MB_DEFBUTTON1 = 0x0000,
               MB_DEFBUTTON2 = 0x0100, MB_DEFBUTTON3 = 0x0200, MB_DEFMASK = 0x0F00,
               MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000;
// The terminal backend uses a message box's answer as an index into its table of answer words,
// with 0 left for no answer: IDYES is 6 and picks "Yes". Renumbering or adding an answer here
// means changing that table and its upper bound of 8 too.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

// GetWinFlags.
constexpr DWORD WF_PMODE = 0x0001, WF_CPU286 = 0x0002, WF_CPU386 = 0x0004, WF_CPU486 = 0x0008,
                WF_STANDARD = 0x0010, WF_WIN286 = 0x0010, WF_ENHANCED = 0x0020,
                WF_WIN386 = 0x0020;

// Virtual keys.
constexpr UINT VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04,
               VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
               VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13,
               VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
               VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26,
               VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A,
               VK_EXECUTE = 0x2B, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
               VK_HELP = 0x2F, VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A,
               VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
               VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73,
               VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78,
               VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B, VK_F24 = 0x87, VK_NUMLOCK = 0x90,
               VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC,
               VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0,
               VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE;

// Accelerator flags.
constexpr BYTE FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;

// Clipboard formats.
constexpr UINT CF_TEXT = 1, CF_OEMTEXT = 7;

// Global memory.
constexpr UINT GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
               GMEM_DDESHARE = 0x2000, GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
               GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Text metrics of a font, in cells.
struct TEXTMETRIC {
  // Every character is one cell high, so the height of 1 is all ascent and there is no descent:
  // code that adds ascent and descent still gets 1. With both leadings 0, lines follow each other
  // on consecutive rows.
  int tmHeight = 1, tmAscent = 1, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  // Equal average and maximum widths tell callers that the font is fixed in pitch. A weight of 400
  // is the usual number for normal, not bold, text.
  int tmAveCharWidth = 1, tmMaxCharWidth = 1, tmWeight = 400;
  // The character range is held in bytes and so ends at 255, though text here is UTF-8 and can
  // hold characters beyond it; do not use the range to decide what can be shown. In Windows a
  // clear pitch bit in tmPitchAndFamily means fixed pitch, so 0 agrees with the widths above.
  BYTE tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0, tmFirstChar = 32, tmLastChar = 255,
       tmDefaultChar = '?', tmBreakChar = ' ', tmPitchAndFamily = 0, tmCharSet = 0;
  // A 1 to 1 aspect, and no overhang: bold or slanted text takes no extra width to allow for.
  int tmOverhang = 0, tmDigitizedAspectX = 1, tmDigitizedAspectY = 1;
};

// Filled in by BeginPaint and handed back unchanged to EndPaint, as in the Windows API; the two
// calls belong in pairs within one WM_PAINT.
struct PAINTSTRUCT {
  // Belongs to the paint in progress: it must not be kept or used after EndPaint.
  HDC hdc = 0;
  // Nonzero when the background has still to be erased by the painter. A window procedure that
  // answers WM_ERASEBKGND with nonzero, as the button one does, says that this is taken care of.
  BOOL fErase = FALSE;
  // The part that needs painting, in client coordinates. As with other rectangles, right and
  // bottom lie just past the area, so the width is right minus left.
  RECT rcPaint;
};

// What the creating call was given, for the new window to read. By the Windows convention lParam
// of WM_NCCREATE and WM_CREATE points at it, and it lasts only for the length of the message.
struct CREATESTRUCT {
  // The creator's own pointer, passed through without being interpreted; creator and window
  // procedure have to agree on its type.
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  // For a child window this field carries the control id instead of a menu, so check for WS_CHILD
  // in the style before treating it as a menu handle.
  HMENU hMenu = 0;
  HWND hwndParent = 0;
  // The order is the reverse of the usual position then size, so an initialiser by position easily
  // swaps values; assign the fields by name.
  int cy = 0, cx = 0, y = 0, x = 0;
  // Signed, while the WS_ constants are DWORD: cast before testing bits, as the button code does
  // with the result of GetWindowLong.
  LONG style = 0;
  // Borrowed pointers, here and in the next field: copy the text if it is needed after the
  // message.
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// The description a window class is registered with. What is set here is shared by the windows of
// the class, so anything that differs between windows belongs in per-window state.
struct WNDCLASS {
  // CS_ bits, not the WS_ bits of a single window.
  UINT style = 0;
  // Has to be set before registering: the default null leaves the class with nothing to receive
  // its messages.
  WNDPROC lpfnWndProc = nullptr;
  // Extra bytes kept once for the whole class; the next field asks for extra bytes in each window.
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  // With 0 there is no class brush and the window paints its own background. Windows lets a system
  // colour stand here as its COLOR_ number plus one, since COLOR_SCROLLBAR is 0 and would
  // otherwise look like no brush.
  HBRUSH hbrBackground = 0;
  const char* lpszMenuName = nullptr;
  // The name that windows are created by, and that checks such as has_class(h, "button") ask
  // about.
  const char* lpszClassName = nullptr;
};
