// Menu resources: C++ data registered under a number or a name; each load makes a new menu.
#include <cstdlib>
#include <map>

#include "platform/menu/menu_impl.h"

using namespace platform;

namespace {

// Keeps registered menu descriptions and builds a new menu from one at each load. Registering
// copies the data into a map, replacing what the same key held; LoadMenu finds the entry, and
// build and fill turn it into menu handles, submenus included. An unknown key loads as 0.
struct Resources {
  std::map<UINT, MenuData> by_number;
  std::map<std::string, MenuData> by_name;
};

Resources& resources() {
  // Made on first use, so a registration from another file's static initialiser finds the maps
  // ready.
  static Resources r;
  return r;
}

void fill(HMENU h, const std::vector<MenuItemData>& items) {
  for (const MenuItemData& d : items) {
    UINT flags = d.flags;
    UINT id = d.id;
    // The submenu's handle replaces the id; MF_POPUP alone gives an empty submenu.
    if (!d.popup.empty() || (flags & MF_POPUP)) {
      HMENU sub = new_menu(true);
      fill(sub, d.popup);
      flags |= MF_POPUP;
      id = sub;
    }
    AppendMenu(h, flags, id, d.text.c_str());
  }
}

HMENU build(const MenuData* data) {
  if (!data) return 0;
  HMENU h = new_menu(false);
  fill(h, data->items);
  return h;
}

template <typename Map, typename Key>
const MenuData* lookup(const Map& m, const Key& k) {
  auto it = m.find(k);
  return it == m.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterMenuResource(UINT id, const MenuData& menu) { resources().by_number[id] = menu; }
void RegisterMenuResource(const std::string& name, const MenuData& menu) {
  resources().by_name[name] = menu;
}

HMENU LoadMenu(HINSTANCE, uintptr_t id) {
  return id <= 0xFFFF ? build(lookup(resources().by_number, static_cast<UINT>(id))) : 0;
}

HMENU LoadMenu(HINSTANCE inst, const char* name) {
  auto v = reinterpret_cast<uintptr_t>(name);
  // Tested before name is read, since such a value is no address of a string.
  if (v <= 0xFFFF) return LoadMenu(inst, v);  // a number cast to a name
  if (name[0] == '#') return LoadMenu(inst, static_cast<uintptr_t>(std::strtoul(name + 1, nullptr, 10)));
  return build(lookup(resources().by_name, std::string(name)));
}
