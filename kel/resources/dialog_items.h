// The pieces the dialog templates are built from, in cells.
#pragma once
#include "platform/win.h"

namespace templates {

inline constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
inline constexpr DWORD BOXSTYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// A line of text before a control.
inline DialogItem TEXT(const char* text, int x, int y, int cx) {
  return {"static", text, -1, CHILD | SS_LEFT, x, y, cx, 1};
}
// A line the dialog writes to: neither wrapped nor read for "&".
inline DialogItem LABEL(const char* text, int id, int x, int y, int cx) {
  return {"static", text, id, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, x, y, cx, 1};
}
inline DialogItem BUTTON(const char* text, int id, DWORD kind, int x, int y, int cx) {
  return {"button", text, id, CHILD | WS_TABSTOP | kind, x, y, cx, 1};
}
inline DialogItem FIELD(int id, int x, int y, int cx) {
  return {"edit", "", id, CHILD | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, x, y, cx, 1};
}

}  // namespace templates
