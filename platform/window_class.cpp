// Window classes: the program's, registered by name, and the platform's own, registered on
// first use.
#include <algorithm>

#include "platform/wnd.h"

namespace platform {

namespace {
// Built on the first call, so add_system_class can run from a static initialiser of another source
// file, whatever order those run in.
std::map<std::string, WNDCLASS>& system_classes() {
  static std::map<std::string, WNDCLASS> m;
  return m;
}
}  // namespace

// The record is copied, but not the string its lpszClassName points to. RegisterClass reads that
// string later, so it must outlive the entry. Adding a name twice replaces the first record.
void add_system_class(const WNDCLASS& wc) {
  if (wc.lpszClassName) system_classes()[wc.lpszClassName] = wc;
}

std::shared_ptr<WndClass> find_class(const char* name) {
  State& s = state();
  auto it = s.classes.find(name);
  if (it == s.classes.end()) {
    auto sys = system_classes().find(name);
    // RegisterClass enters the class in s.classes under the same name, which is why the second
    // lookup finds it.
    if (sys == system_classes().end() || !RegisterClass(&sys->second)) return nullptr;
    it = s.classes.find(name);
  }
  return it->second;
}

}  // namespace platform

using namespace platform;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  State& s = state();
  std::string name = wc->lpszClassName;
  if (s.classes.count(name)) return 0;
  auto c = std::make_shared<WndClass>();
  c->name = name;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->cbWndExtra = std::max(wc->cbWndExtra, 0);
  c->cbClsExtra = std::max(wc->cbClsExtra, 0);
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  c->icon = wc->hIcon;
  c->inst = wc->hInstance;
  if (wc->lpszMenuName) c->menu_name = wc->lpszMenuName;
  s.classes[name] = c;
  // The count after the insertion serves as the atom: the third class gets 3.
  return static_cast<ATOM>(s.classes.size());
}

BOOL GetClassInfo(HINSTANCE, const char* name, WNDCLASS* out) {
  if (!name || !out) return FALSE;
  auto it = state().classes.find(name);
  if (it == state().classes.end()) return FALSE;
  const WndClass& c = *it->second;
  out->style = c.style;
  out->lpfnWndProc = c.proc;
  out->cbWndExtra = c.cbWndExtra;
  out->cbClsExtra = c.cbClsExtra;
  out->hCursor = c.cursor;
  out->hbrBackground = c.background;
  out->hIcon = c.icon;
  out->hInstance = c.inst;
  // The pointer is into the WndClass itself, so it holds while that class lives.
  out->lpszClassName = c.name.c_str();
  return TRUE;
}
