// Menu objects: the handle table, finding items by command or position, reading and changing
// them.
#include <utf8proc.h>

#include <algorithm>
#include <cstring>

#include "platform/menu/menu_handles.h"
#include "platform/menu/menu_impl.h"

namespace platform {

namespace {

// Holds the menus behind HMENU values and carries out the calls that look up, read and change
// their items. Handles are resolved through menu(), which also frees a menu whose window has gone,
// and items are found through find_item, by position in one menu or by command id through its
// popups as well. The ItemRef it gives points into a menu's item vector, so it is stale as soon as
// that vector changes. An item refers to its popup by handle only; destroying a menu takes its
// popups along, except system menus that have an owner.
HandleTable<Menu>& table() {
  static HandleTable<Menu> t;
  return t;
}

// Menus join the window core as soon as this file is part of the program.
[[maybe_unused]] const bool kHooksInstalled = (install_menu_hooks(), true);

constexpr int kMaxDepth = 16;  // a menu that holds itself must not send a search round forever

// Frees a menu and the popups it holds, except live windows' system menus: only their windows
// end them.
void destroy_tree(HMENU h) {
  // The menu leaves the table before its popups are visited, so a menu that holds itself is not
  // found a second time and the recursion ends.
  std::unique_ptr<Menu> m = table().take(h);
  if (!m) return;
  for (const MenuItem& it : m->items)
    if ((it.flags & MF_POPUP) && it.popup && !system_menu_owner(it.popup)) destroy_tree(it.popup);
}

// The menus tied to a window; they go with it.
std::vector<HMENU>& tied() {
  static std::vector<HMENU> v;
  return v;
}

// Looking up each tied handle is what frees the menus whose window has gone; those still owned or
// attached are tied again. The old list is moved out first, so the loop does not walk the vector
// it is filling.
void collect_garbage() {
  std::vector<HMENU> was = std::move(tied());
  tied().clear();
  for (HMENU h : was)
    if (Menu* m = menu(h); m && (m->sys_owner || m->attached)) tied().push_back(h);
}

void tie(HMENU h) {
  if (std::find(tied().begin(), tied().end(), h) == tied().end()) tied().push_back(h);
}

// Searches depth first in item order, so an id inside an early popup wins over the same id further
// down the outer menu. A popup item is not matched itself, only searched.
ItemRef find_by_command(HMENU h, UINT id, int depth) {
  Menu* m = menu(h);
  if (!m || depth > kMaxDepth) return {};
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (it.flags & MF_POPUP) {
      if (ItemRef r = find_by_command(it.popup, id, depth + 1); r.item) return r;
    } else if (it.id == id && !(it.flags & MF_SEPARATOR)) {
      return {h, static_cast<int>(i), &it};
    }
  }
  return {};
}

// For a popup new_id is a menu handle, otherwise it is the command id. The menu put in is marked
// as a popup even if CreateMenu made it.
MenuItem make_item(UINT flags, UINT new_id, const char* text) {
  MenuItem it;
  it.flags = flags & kItemFlags;
  if (it.flags & MF_POPUP) {
    it.popup = static_cast<HMENU>(new_id);
    if (Menu* p = menu(it.popup)) p->popup = true;
  } else {
    it.id = new_id;
  }
  if (!(it.flags & MF_SEPARATOR) && text) it.text = text;
  return it;
}

bool valid_new_item(UINT flags, UINT new_id) {
  return !(flags & MF_POPUP) || menu(static_cast<HMENU>(new_id));
}

}  // namespace

// Resolves a handle and settles its tie to a window on the way. A system menu is destroyed when
// its window is gone or has a different system menu. An attached menu is destroyed with its
// window, but merely detached when the window lives on with another menu. A lookup can therefore
// free a menu, and a handle that worked before can give null.
Menu* menu(HMENU h) {
  Menu* m = table().get(h);
  if (!m) return nullptr;
  if (m->sys_owner) {
    Wnd* w = wnd(m->sys_owner);
    if (!w || w->sysmenu != h) {
      destroy_tree(h);
      return nullptr;
    }
  }
  if (m->attached) {
    Wnd* w = wnd(m->attached);
    if (!w) {
      destroy_tree(h);
      return nullptr;
    }
    if (w->menu != h) m->attached = 0;
  }
  return m;
}

// From here on a lookup destroys the menu unless the owner's sysmenu is h, so the window must hold
// the handle before the next lookup.
void set_system_owner(HMENU h, HWND owner) {
  if (Menu* m = menu(h)) {
    m->sys_owner = owner;
    tie(h);
  }
}

void set_attached(HMENU h, HWND hwnd) {
  if (Menu* m = menu(h)) {
    m->attached = hwnd;
    if (hwnd) tie(h);
  }
}

HMENU new_menu(bool popup) {
  // This is the only place where menus of closed windows are swept up without anyone asking for
  // them by handle.
  collect_garbage();
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  return table().add(std::move(m));
}

// By position only h itself is searched, and a negative position turns into a huge UINT that fails
// the bounds test. By command the item may sit in a nested popup, so callers must change the menu
// in the result's in field, not h.
ItemRef find_item(HMENU h, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) {
    Menu* m = menu(h);
    if (!m || item >= m->items.size()) return {};
    return {h, static_cast<int>(item), &m->items[item]};
  }
  return find_by_command(h, item, 0);
}

bool is_selectable(const MenuItem& it) { return !(it.flags & MF_SEPARATOR); }
bool is_enabled(const MenuItem& it) {
  return is_selectable(it) && !(it.flags & (MF_GRAYED | MF_DISABLED));
}
bool is_system_box(const MenuItem& it) {
  return (it.flags & MF_POPUP) && ((it.flags & MF_SYSMENU) || system_menu_owner(it.popup));
}
bool is_restore_box(const MenuItem& it) {
  return (it.flags & MF_SYSMENU) && !(it.flags & MF_POPUP);
}

char32_t fold_char(char32_t c) {
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

// Splits at the first tab and takes the '&' marks out of the label. "&Open...\tF3" gives label
// "Open...", key "F3" and mnemonic 'o'; "Save && E&xit" gives "Save & Exit" with mnemonic 'x' at
// byte 8. Only the first single '&' with something after it sets the mnemonic; other single ones
// are dropped.
ItemText split_item_text(std::string_view text) {
  ItemText t;
  size_t tab = text.find('\t');
  std::string_view src = text.substr(0, tab);
  if (tab != std::string_view::npos) t.key = std::string(text.substr(tab + 1));
  size_t mnemonic_byte = std::string::npos;
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] != '&') {
      t.label += src[i];
    } else if (i + 1 < src.size() && src[i + 1] == '&') {
      t.label += '&';
      ++i;
    } else if (i + 1 < src.size() && mnemonic_byte == std::string::npos) {
      mnemonic_byte = t.label.size();
    }
  }
  if (mnemonic_byte != std::string::npos) {
    // The position is measured as display width, because bytes and cells differ for text beyond
    // ASCII.
    t.mnemonic_cell = text_width(std::string_view(t.label).substr(0, mnemonic_byte));
    utf8proc_int32_t cp = 0;
    auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(t.label.data() + mnemonic_byte),
                              static_cast<utf8proc_ssize_t>(t.label.size() - mnemonic_byte), &cp);
    // Text that does not decode as UTF-8 leaves no mnemonic.
    t.mnemonic = n > 0 ? fold_char(static_cast<char32_t>(cp)) : 0;
  }
  return t;
}

}  // namespace platform

using namespace platform;

HMENU CreateMenu() { return new_menu(false); }
HMENU CreatePopupMenu() { return new_menu(true); }

BOOL DestroyMenu(HMENU h) {
  if (!menu(h)) return FALSE;
  destroy_tree(h);
  return TRUE;
}

BOOL IsMenu(HMENU h) { return menu(h) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU h, int pos) {
  ItemRef r = find_item(h, static_cast<UINT>(pos), MF_BYPOSITION);
  // The popup must still exist: an item whose popup was destroyed gives 0 here and -1 from
  // GetMenuItemID, which is how remove_bar_items recognises a stale system box.
  return r.item && (r.item->flags & MF_POPUP) && menu(r.item->popup) ? r.item->popup : 0;
}

int GetMenuItemCount(HMENU h) {
  Menu* m = menu(h);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int pos) {
  ItemRef r = find_item(h, static_cast<UINT>(pos), MF_BYPOSITION);
  if (!r.item || (r.item->flags & MF_POPUP)) return static_cast<UINT>(-1);
  return r.item->id;
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
  ItemRef r = find_item(h, item, flags);
  if (!r.item) return static_cast<UINT>(-1);
  UINT state = r.item->flags & (kItemFlags | MF_HILITE);
  if (r.item->flags & MF_POPUP) {
    // The popup's item count in the high byte, its own flags in the low one.
    int n = std::max(GetMenuItemCount(r.item->popup), 0);
    // A grayed popup with three items gives 0x0311. Flags above the low byte, such as MF_SYSMENU,
    // are not reported for popups.
    return (static_cast<UINT>(std::min(n, 255)) << 8) | (state & 0xFF);
  }
  return state;
}

int GetMenuString(HMENU h, UINT item, char* buf, int n, UINT flags) {
  ItemRef r = find_item(h, item, flags);
  if (!r.item) return 0;
  const std::string& t = r.item->text;
  if (!buf || n <= 0) return static_cast<int>(t.size());
  // n counts the closing zero: "Window" with n = 5 is cut to "Wind" and returns 4.
  size_t len = std::min(t.size(), static_cast<size_t>(n - 1));
  std::memcpy(buf, t.data(), len);
  buf[len] = 0;
  return static_cast<int>(len);
}

BOOL EnableMenuItem(HMENU h, UINT item, UINT flags) {
  ItemRef r = find_item(h, item, flags);
  if (!r.item) return -1;
  UINT old = r.item->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together and the item's other flags stay as they were.
  r.item->flags = (r.item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

DWORD CheckMenuItem(HMENU h, UINT item, UINT flags) {
  ItemRef r = find_item(h, item, flags);
  if (!r.item) return static_cast<DWORD>(-1);
  DWORD old = r.item->flags & MF_CHECKED;
  r.item->flags = (r.item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

BOOL ModifyMenu(HMENU h, UINT item, UINT flags, UINT new_id, const char* text) {
  ItemRef r = find_item(h, item, flags);
  if (!r.item || !valid_new_item(flags, new_id)) return FALSE;
  HMENU old_popup = (r.item->flags & MF_POPUP) ? r.item->popup : 0;
  MenuItem repl = make_item(flags, new_id, text);
  *r.item = std::move(repl);
  // Giving an item the popup it already has must not destroy that popup.
  if (old_popup && old_popup != r.item->popup && !system_menu_owner(old_popup)) destroy_tree(old_popup);
  return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT new_id, const char* text) {
  Menu* m = menu(h);
  if (!m || !valid_new_item(flags, new_id)) return FALSE;
  m->items.push_back(make_item(flags, new_id, text));
  return TRUE;
}

BOOL InsertMenu(HMENU h, UINT item, UINT flags, UINT new_id, const char* text) {
  Menu* m = menu(h);
  if (!m || !valid_new_item(flags, new_id)) return FALSE;
  HMENU in = h;
  size_t at = m->items.size();
  if (flags & MF_BYPOSITION) {
    at = std::min<size_t>(item, m->items.size());  // past the end (or -1): at the end
  } else {
    ItemRef r = find_item(h, item, flags);
    if (!r.item) return FALSE;
    in = r.in;
    // The new item goes in front of the one found, in whichever menu holds that one.
    at = static_cast<size_t>(r.index);
  }
  MenuItem it = make_item(flags, new_id, text);
  auto& items = menu(in)->items;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
  return TRUE;
}

// Only the item goes; its popup stays alive and is left to the caller. DeleteMenu destroys it too,
// unless it is an owned system menu.
BOOL RemoveMenu(HMENU h, UINT item, UINT flags) {
  ItemRef r = find_item(h, item, flags);
  if (!r.item) return FALSE;
  auto& items = menu(r.in)->items;
  items.erase(items.begin() + r.index);
  return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT item, UINT flags) {
  if (!menu(h)) return FALSE;
  ItemRef r = find_item(h, item, flags);
  if (!r.item) return TRUE;
  // Read before the removal, which leaves r.item pointing at a different item or past the end.
  HMENU popup = (r.item->flags & MF_POPUP) ? r.item->popup : 0;
  RemoveMenu(r.in, static_cast<UINT>(r.index), MF_BYPOSITION);
  if (popup && !system_menu_owner(popup)) destroy_tree(popup);
  return TRUE;
}
