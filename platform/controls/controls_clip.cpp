// The text the edit keys cut, copy and paste: the clipboard's, where the window system has one.
#include <cstring>

#include "platform/controls/controls.h"

#if __has_include("platform/clipboard.h")
#include "platform/clipboard.h"

namespace platform::ctl {

// Empty when the clipboard cannot be opened or has no text. The text is copied while the memory is
// locked, since p is not valid after the unlock.
std::string clipboard_text(HWND owner) {
  std::string out;
  if (!OpenClipboard(owner)) return out;
  if (HANDLE h = GetClipboardData(CF_TEXT))
    if (const char* p = static_cast<const char*>(GlobalLock(h))) {
      out = p;
      GlobalUnlock(h);
    }
  CloseClipboard();
  return out;
}

void set_clipboard_text(HWND owner, std::string_view t) {
  // GHND zeroes the memory, so the extra byte is already the terminator.
  HGLOBAL g = GlobalAlloc(GHND, static_cast<DWORD>(t.size() + 1));
  char* p = g ? static_cast<char*>(GlobalLock(g)) : nullptr;
  if (!p) {
    if (g) GlobalFree(g);
    return;
  }
  std::memcpy(p, t.data(), t.size());
  GlobalUnlock(g);
  if (!OpenClipboard(owner)) {
    GlobalFree(g);
    return;
  }
  EmptyClipboard();
  // From here the system owns the memory, so it is not freed; on the earlier exits it is still
  // ours and must be.
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
}

}  // namespace platform::ctl

#else

namespace platform::ctl {

namespace {
// Shared by the edits of the whole program, so cut and paste work between them even without a
// backend.
std::string& text() {
  static std::string t;
  return t;
}
}  // namespace

std::string clipboard_text(HWND) { return text(); }

void set_clipboard_text(HWND, std::string_view t) {
  text() = std::string(t);
  if (has_backend()) backend().offer_clipboard(t);
}

}  // namespace platform::ctl

#endif
