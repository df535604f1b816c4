// The clipboard: one text (CF_TEXT, zero-terminated UTF-8) in a global memory block. The text
// set is also offered to the desktop's clipboard where the backend can reach it.
#pragma once
#include "platform/types.h"

// Fails while another window has it open; hwnd 0 opens it for no window in particular.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Frees what the clipboard holds; the window that opened it becomes its owner.
BOOL EmptyClipboard();
// The clipboard takes the block and frees it when it is replaced or emptied; returns data, or 0
// when the clipboard is not open. CF_OEMTEXT is the same text as CF_TEXT.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block of that format, for the caller to lock and unlock but never free; 0 when none or
// when the clipboard is not open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT format);  // the one after format (0: the first); 0 at the end
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
