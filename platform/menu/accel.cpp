// Accelerator tables: resources by number or name, and the translation of key messages into
// commands.
#include <cstdlib>
#include <map>

#include "platform/menu/menu_handles.h"
#include "platform/menu/menu_impl.h"

using namespace platform;

namespace {

struct Table {
  std::vector<ACCEL> entries;
};

HandleTable<Table>& tables() {
  static HandleTable<Table> t;
  return t;
}

struct Resources {
  std::map<UINT, std::vector<ACCEL>> by_number;
  std::map<std::string, std::vector<ACCEL>> by_name;
  // A resource is loaded once: loading it again gives the same table while that lives.
  std::map<UINT, HACCEL> loaded_numbers;
  std::map<std::string, HACCEL> loaded_names;
};

Resources& resources() {
  static Resources r;
  return r;
}

template <typename Key>
HACCEL load(const std::map<Key, std::vector<ACCEL>>& from, std::map<Key, HACCEL>& loaded, const Key& k) {
  if (auto it = loaded.find(k); it != loaded.end() && tables().get(it->second)) return it->second;
  auto it = from.find(k);
  if (it == from.end()) return 0;
  HACCEL h = CreateAcceleratorTable(it->second.data(), static_cast<int>(it->second.size()));
  loaded[k] = h;
  return h;
}

uint8_t wanted_mods(BYTE fVirt) {
  return static_cast<uint8_t>(((fVirt & FSHIFT) ? MOD_SHIFT : 0) | ((fVirt & FCONTROL) ? MOD_CTRL : 0) |
                              ((fVirt & FALT) ? MOD_ALT : 0));
}

bool matches(const ACCEL& a, const MSG& m) {
  uint8_t mods = m.mods & (MOD_SHIFT | MOD_CTRL | MOD_ALT);
  if (a.fVirt & FVIRTKEY) {
    // A virtual key wants exactly the listed shift state: Ctrl+A is not Ctrl+Shift+A.
    return (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == a.key &&
           mods == wanted_mods(a.fVirt);
  }
  // A character carries Shift and Ctrl in itself; only Alt is looked at.
  bool alt = m.message == WM_SYSCHAR || (mods & MOD_ALT);
  return (m.message == WM_CHAR || m.message == WM_SYSCHAR) && m.wParam == a.key &&
         alt == ((a.fVirt & FALT) != 0);
}

}  // namespace

void RegisterAcceleratorResource(UINT id, const std::vector<ACCEL>& table) {
  resources().by_number[id] = table;
  resources().loaded_numbers.erase(id);
}

void RegisterAcceleratorResource(const std::string& name, const std::vector<ACCEL>& table) {
  resources().by_name[name] = table;
  resources().loaded_names.erase(name);
}

HACCEL LoadAccelerators(HINSTANCE, uintptr_t id) {
  if (id > 0xFFFF) return 0;
  Resources& r = resources();
  return load(r.by_number, r.loaded_numbers, static_cast<UINT>(id));
}

HACCEL LoadAccelerators(HINSTANCE inst, const char* name) {
  auto v = reinterpret_cast<uintptr_t>(name);
  if (v <= 0xFFFF) return LoadAccelerators(inst, v);  // a number cast to a name
  if (name[0] == '#') return LoadAccelerators(inst, static_cast<uintptr_t>(std::strtoul(name + 1, nullptr, 10)));
  Resources& r = resources();
  return load(r.by_name, r.loaded_names, std::string(name));
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int n) {
  if (n < 0 || (n > 0 && !entries)) return 0;
  auto t = std::make_unique<Table>();
  t->entries.assign(entries, entries + n);
  return tables().add(std::move(t));
}

BOOL DestroyAcceleratorTable(HACCEL h) { return tables().take(h) ? TRUE : FALSE; }

int TranslateAccelerator(HWND hwnd, HACCEL h, MSG* msg) {
  Table* t = tables().get(h);
  if (!t || !msg || !IsWindow(hwnd)) return 0;
  // The table is the window's: keys meant for another top-level window (a help viewer over it)
  // are that window's.
  auto top = [](HWND w) {
    while (w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD) && GetParent(w)) w = GetParent(w);
    return w;
  };
  if (msg->hwnd && IsWindow(msg->hwnd) && top(msg->hwnd) != top(hwnd)) return 0;
  for (const ACCEL& a : t->entries) {
    if (!matches(a, *msg)) continue;
    HMENU sys = system_menu_of(hwnd, false);
    bool from_system_menu = sys && find_item(sys, a.cmd, MF_BYCOMMAND).item;
    SendMessage(hwnd, from_system_menu ? WM_SYSCOMMAND : WM_COMMAND, a.cmd, from_system_menu ? 0 : MAKELONG(0, 1));
    return 1;
  }
  return 0;
}
