// Dialogs and their controls: templates as C++ data, modal and modeless dialogs, the dialog
// keyboard, the item operations, directory lists, and the messages of the predefined controls
// ("button", "edit", "static", "listbox", "combobox"). Values are the old system's.
#pragma once
#include <string>
#include <vector>

#include "platform/consts.h"

// A template, in cells (one dialog unit is one cell). x, y, cx, cy place the whole dialog, its
// box included: relative to the owner's client area, or to the screen with DS_ABSALIGN or
// without an owner. Items lie in the dialog's client area, inside the box. Styles are taken as
// they stand: WS_VISIBLE shows an item, WS_TABSTOP and WS_GROUP order the keyboard; WS_CHILD
// is implied. A combo box's cy is its height with the list dropped.
struct DialogItem {
  std::string cls;  // "button", "edit", "static", "listbox", "combobox" or a registered class
  std::string text;
  int id = 0;
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};
struct DialogTemplate {
  DWORD style = 0;  // WS_POPUP is implied unless WS_CHILD is given
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::vector<DialogItem> items;
};

// Templates are found by number or by name; one template may have both.
void RegisterDialogResource(UINT id, const DialogTemplate& t);
void RegisterDialogResource(const std::string& name, const DialogTemplate& t);
void RegisterDialogResource(UINT id, const std::string& name, const DialogTemplate& t);
// The registered template, or null. A name pointer below 0x10000 is a number, as the old
// MAKEINTRESOURCE made it.
const DialogTemplate* FindDialogResource(uintptr_t id);
const DialogTemplate* FindDialogResource(const char* name);

// Modal dialogs run a loop of their own with the owner's top-level window disabled, and give
// the value passed to EndDialog; -1 when the template is missing or the dialog cannot be made.
// While the session ends nobody can answer: they give IDCANCEL at once.
int DialogBox(HINSTANCE inst, uintptr_t id, HWND owner, DLGPROC proc);
int DialogBox(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc);
int DialogBoxIndirectParam(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc,
                           LPARAM param);
// Modeless dialogs; shown when the template has WS_VISIBLE. The program's loop gives them
// their messages through IsDialogMessage.
HWND CreateDialog(HINSTANCE inst, uintptr_t id, HWND owner, DLGPROC proc);
HWND CreateDialog(HINSTANCE inst, const char* name, HWND owner, DLGPROC proc);
HWND CreateDialogIndirect(HINSTANCE inst, const DialogTemplate* t, HWND owner, DLGPROC proc);
BOOL EndDialog(HWND dlg, int result);
// Takes every message for the dialog or its controls: the dialog keys are acted on, the rest
// translated and dispatched. FALSE for a message of another window.
BOOL IsDialogMessage(HWND dlg, MSG* msg);
// The default handling of the dialog class, which runs when the dialog procedure gives FALSE.
LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);

// Items.
HWND GetDlgItem(HWND dlg, int id);
BOOL SetDlgItemText(HWND dlg, int id, const char* text);
int GetDlgItemText(HWND dlg, int id, char* buf, int n);
void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed);
// 16-bit numbers: 0..65535, or -32768..32767 when signed; blanks around the digits are allowed.
// Anything else gives 0 with *translated FALSE.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dlg, int id, UINT check);
UINT IsDlgButtonChecked(HWND dlg, int id);
BOOL CheckRadioButton(HWND dlg, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp);

// Directory lists. DlgDirList fills list box `list` with the files of the current directory
// that match the name part of spec, "[name]" for its subdirectories and "[..]" above it (as
// `type` asks: DDL_DIRECTORY adds directories, DDL_EXCLUSIVE leaves out the files, DDL_HIDDEN
// takes dot files too). A directory part of spec, or a spec that names a directory, becomes the
// current directory first; spec is left holding the name part ("*.*" for a directory) where
// that fits in it. `stat`, when not 0, shows the current directory. FALSE when the directory
// is not there; nothing changes then.
int DlgDirList(HWND dlg, char* spec, int list, int stat, UINT type);
// The selection of the list: a file name (FALSE), or a directory as "name/" (TRUE).
BOOL DlgDirSelect(HWND dlg, char* out, int list);

// Dialog styles and messages.
constexpr DWORD DS_ABSALIGN = 0x01, DS_SYSMODAL = 0x02, DS_LOCALEDIT = 0x20, DS_SETFONT = 0x40,
                DS_MODALFRAME = 0x80, DS_NOIDLEMSG = 0x100;
constexpr UINT DM_GETDEFID = 0x0400, DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers (lParam: the MSG, or 0).
constexpr LRESULT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
                  DLGC_WANTMESSAGE = 0x0004, DLGC_HASSETSEL = 0x0008,
                  DLGC_DEFPUSHBUTTON = 0x0010, DLGC_UNDEFPUSHBUTTON = 0x0020,
                  DLGC_RADIOBUTTON = 0x0040, DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100,
                  DLGC_BUTTON = 0x2000;

// Directory list types.
constexpr UINT DDL_READWRITE = 0x0000, DDL_READONLY = 0x0001, DDL_HIDDEN = 0x0002,
               DDL_SYSTEM = 0x0004, DDL_DIRECTORY = 0x0010, DDL_ARCHIVE = 0x0020,
               DDL_POSTMSGS = 0x2000, DDL_DRIVES = 0x4000, DDL_EXCLUSIVE = 0x8000;

// Notifications come as WM_COMMAND to the parent: wParam the control's id,
// lParam MAKELONG(the control, the code).

// Buttons: "[ OK ]", the default one "< OK >"; check boxes "[x] text"; radio buttons
// "(•) text"; group boxes a box with the title in its top line.
constexpr DWORD BS_PUSHBUTTON = 0x00, BS_DEFPUSHBUTTON = 0x01, BS_CHECKBOX = 0x02,
                BS_AUTOCHECKBOX = 0x03, BS_RADIOBUTTON = 0x04, BS_3STATE = 0x05,
                BS_AUTO3STATE = 0x06, BS_GROUPBOX = 0x07, BS_USERBUTTON = 0x08,
                BS_AUTORADIOBUTTON = 0x09, BS_OWNERDRAW = 0x0B, BS_LEFTTEXT = 0x20;
constexpr UINT BM_GETCHECK = 0x0400, BM_SETCHECK = 0x0401, BM_GETSTATE = 0x0402,
               BM_SETSTATE = 0x0403, BM_SETSTYLE = 0x0404;
constexpr WORD BN_CLICKED = 0, BN_PAINT = 1, BN_HILITE = 2, BN_UNHILITE = 3, BN_DISABLE = 4,
               BN_DOUBLECLICKED = 5;
constexpr UINT BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2, BST_PUSHED = 4,
               BST_FOCUS = 8;

// Static controls: text (wrapped over its rows unless SS_LEFTNOWORDWRAP or SS_SIMPLE), an
// icon, or a filled or framed rectangle (one row or column of one is a line).
constexpr DWORD SS_LEFT = 0x00, SS_CENTER = 0x01, SS_RIGHT = 0x02, SS_ICON = 0x03,
                SS_BLACKRECT = 0x04, SS_GRAYRECT = 0x05, SS_WHITERECT = 0x06,
                SS_BLACKFRAME = 0x07, SS_GRAYFRAME = 0x08, SS_WHITEFRAME = 0x09,
                SS_USERITEM = 0x0A, SS_SIMPLE = 0x0B, SS_LEFTNOWORDWRAP = 0x0C,
                SS_NOPREFIX = 0x80;
constexpr UINT STM_SETICON = 0x0400, STM_GETICON = 0x0401;

// Single-line edit controls. Offsets and the limit are in bytes of UTF-8, always at the start
// of a character. EM_SETSEL: lParam MAKELONG(start, end), end 32767 or 0xFFFF the end of the
// text, start 0xFFFF no selection; EM_GETSEL gives MAKELONG(start, end). Pasted text
// (WM_PASTE, WM_PASTETEXT) is taken up to its first line end.
constexpr DWORD ES_LEFT = 0x0000, ES_CENTER = 0x0001, ES_RIGHT = 0x0002, ES_MULTILINE = 0x0004,
                ES_UPPERCASE = 0x0008, ES_LOWERCASE = 0x0010, ES_PASSWORD = 0x0020,
                ES_AUTOVSCROLL = 0x0040, ES_AUTOHSCROLL = 0x0080, ES_NOHIDESEL = 0x0100,
                ES_OEMCONVERT = 0x0400, ES_READONLY = 0x0800, ES_WANTRETURN = 0x1000;
constexpr UINT EM_GETSEL = 0x0400, EM_SETSEL = 0x0401, EM_GETMODIFY = 0x0408,
               EM_SETMODIFY = 0x0409, EM_LINELENGTH = 0x0411, EM_REPLACESEL = 0x0412,
               EM_LIMITTEXT = 0x0415, EM_CANUNDO = 0x0416, EM_UNDO = 0x0417;
constexpr WORD EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300,
               EN_UPDATE = 0x0400, EN_ERRSPACE = 0x0500, EN_MAXTEXT = 0x0501,
               EN_HSCROLL = 0x0601, EN_VSCROLL = 0x0602;

// List boxes (one selection). Texts compare without regard to case: LBS_SORT, LB_FINDSTRING
// (a prefix), LB_FINDSTRINGEXACT. The searches begin after the item in wParam (-1: from the
// first) and go round. LB_SETTABSTOPS: wParam the count, lParam the int stops, in cells.
constexpr DWORD LBS_NOTIFY = 0x0001, LBS_SORT = 0x0002, LBS_NOREDRAW = 0x0004,
                LBS_MULTIPLESEL = 0x0008, LBS_OWNERDRAWFIXED = 0x0010,
                LBS_OWNERDRAWVARIABLE = 0x0020, LBS_HASSTRINGS = 0x0040,
                LBS_USETABSTOPS = 0x0080, LBS_NOINTEGRALHEIGHT = 0x0100,
                LBS_MULTICOLUMN = 0x0200, LBS_WANTKEYBOARDINPUT = 0x0400,
                LBS_EXTENDEDSEL = 0x0800, LBS_DISABLENOSCROLL = 0x1000,
                LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;
constexpr UINT LB_ADDSTRING = 0x0401, LB_INSERTSTRING = 0x0402, LB_DELETESTRING = 0x0403,
               LB_RESETCONTENT = 0x0405, LB_SETSEL = 0x0406, LB_SETCURSEL = 0x0407,
               LB_GETSEL = 0x0408, LB_GETCURSEL = 0x0409, LB_GETTEXT = 0x040A,
               LB_GETTEXTLEN = 0x040B, LB_GETCOUNT = 0x040C, LB_SELECTSTRING = 0x040D,
               LB_DIR = 0x040E, LB_GETTOPINDEX = 0x040F, LB_FINDSTRING = 0x0410,
               LB_SETTABSTOPS = 0x0413, LB_SETTOPINDEX = 0x0418, LB_GETITEMDATA = 0x041A,
               LB_SETITEMDATA = 0x041B, LB_FINDSTRINGEXACT = 0x0423;
constexpr LRESULT LB_OKAY = 0, LB_ERR = -1, LB_ERRSPACE = -2;
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2), LBN_SELCHANGE = 1, LBN_DBLCLK = 2,
               LBN_SELCANCEL = 3, LBN_SETFOCUS = 4, LBN_KILLFOCUS = 5;

// Combo boxes: CBS_DROPDOWN (an edit and a list) and CBS_DROPDOWNLIST (a list only). The list
// drops below the box over other windows (Alt+Down or F4; a click on "▼"). CB_SETEDITSEL:
// lParam MAKELONG(start, end) as EM_SETSEL.
constexpr DWORD CBS_SIMPLE = 0x0001, CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003,
                CBS_OWNERDRAWFIXED = 0x0010, CBS_OWNERDRAWVARIABLE = 0x0020,
                CBS_AUTOHSCROLL = 0x0040, CBS_OEMCONVERT = 0x0080, CBS_SORT = 0x0100,
                CBS_HASSTRINGS = 0x0200, CBS_NOINTEGRALHEIGHT = 0x0400,
                CBS_DISABLENOSCROLL = 0x0800;
constexpr UINT CB_GETEDITSEL = 0x0400, CB_LIMITTEXT = 0x0401, CB_SETEDITSEL = 0x0402,
               CB_ADDSTRING = 0x0403, CB_DELETESTRING = 0x0404, CB_GETCOUNT = 0x0406,
               CB_GETCURSEL = 0x0407, CB_GETLBTEXT = 0x0408, CB_GETLBTEXTLEN = 0x0409,
               CB_INSERTSTRING = 0x040A, CB_RESETCONTENT = 0x040B, CB_FINDSTRING = 0x040C,
               CB_SELECTSTRING = 0x040D, CB_SETCURSEL = 0x040E, CB_SHOWDROPDOWN = 0x040F,
               CB_GETITEMDATA = 0x0410, CB_SETITEMDATA = 0x0411, CB_GETDROPPEDSTATE = 0x0417,
               CB_FINDSTRINGEXACT = 0x0418;
constexpr LRESULT CB_OKAY = 0, CB_ERR = -1, CB_ERRSPACE = -2;
constexpr WORD CBN_ERRSPACE = static_cast<WORD>(-1), CBN_SELCHANGE = 1, CBN_DBLCLK = 2,
               CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6,
               CBN_DROPDOWN = 7, CBN_CLOSEUP = 8;
