// The clipboard: global memory blocks by format, opened by one window at a time.
#include "platform/clipboard.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/backend/backend.h"
#include "platform/win.h"

namespace {

// The opener carries this property while it has the clipboard open, so that a window that has
// gone (or a new one that took its handle) does not keep it open.
constexpr const char* kOpenProp = "#clipboard-open";

struct Clipboard {
  bool open = false;
  HWND opener = 0;
  HWND owner = 0;
  std::map<UINT, HGLOBAL> data;
};

Clipboard& clip() {
  static Clipboard c;
  return c;
}

bool is_open() {
  Clipboard& c = clip();
  if (c.open && c.opener && !(IsWindow(c.opener) && GetProp(c.opener, kOpenProp))) c.open = false;
  return c.open;
}

UINT normalise(UINT format) { return format == CF_OEMTEXT ? CF_TEXT : format; }

// The desktop keeps text with LF line ends.
void offer_text(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  if (!p) return;
  size_t n = strnlen(p, GlobalSize(h));
  std::string text;
  text.reserve(n);
  for (size_t i = 0; i < n; ++i)
    if (!(p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')) text += p[i];
  GlobalUnlock(h);
  if (platform::has_backend()) platform::backend().offer_clipboard(text);
}

}  // namespace

BOOL OpenClipboard(HWND hwnd) {
  Clipboard& c = clip();
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  if (is_open()) return c.opener == hwnd ? TRUE : FALSE;
  c.open = true;
  c.opener = hwnd;
  if (hwnd) SetProp(hwnd, kOpenProp, 1);
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = clip();
  if (!is_open()) return FALSE;
  if (c.opener) RemoveProp(c.opener, kOpenProp);
  c.open = false;
  c.opener = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = clip();
  if (!is_open()) return FALSE;
  for (auto& [format, h] : c.data) GlobalFree(h);
  c.data.clear();
  c.owner = c.opener;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = clip();
  if (!is_open() || !data) return 0;
  format = normalise(format);
  auto it = c.data.find(format);
  if (it != c.data.end() && it->second != data) GlobalFree(it->second);
  c.data[format] = data;
  if (format == CF_TEXT) offer_text(data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = clip();
  if (!is_open()) return 0;
  auto it = c.data.find(normalise(format));
  return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return clip().data.count(normalise(format)) ? TRUE : FALSE; }

int CountClipboardFormats() { return static_cast<int>(clip().data.size()); }

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = clip();
  if (!is_open()) return 0;
  auto it = c.data.upper_bound(format);
  return it == c.data.end() ? 0 : it->first;
}

HWND GetClipboardOwner() {
  HWND o = clip().owner;
  return IsWindow(o) ? o : 0;
}

HWND GetOpenClipboardWindow() { return is_open() ? clip().opener : 0; }
