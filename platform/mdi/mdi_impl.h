// Private to platform/mdi/: the record of an MDI client and the operations its files share.
#pragma once
#include <string>
#include <vector>

#include "platform/mdi/mdi.h"
#include "platform/wnd.h"

namespace platform::mdi {

struct Client {
  HWND self = 0, frame = 0;
  HMENU window_menu = 0;
  UINT first_id = 0;
  std::vector<HWND> children;  // in the order of their ids: first_id, first_id + 1, …
  HWND active = 0;
  HWND maximized = 0;  // the child whose boxes are in the frame's menu bar
  HWND dying = 0;      // the child being destroyed: it is not restored or given anything
  std::string frame_text;  // the frame's own caption, without a maximised child's title
  // What the client put into menus, so that it takes out exactly that.
  HMENU listed_in = 0;
  size_t listed = 0;
  bool separator = false;
  HMENU bar = 0;     // the menu bar holding the boxes
  HMENU bar_sys = 0;  // the system menu shown there
  // The last cascade or tile and the place it gave each child, in the order the places were
  // handed out: while the children keep those places the arrangement holds, and a new size of
  // the client redoes it.
  enum class Arranged { None, Cascade, Tile, TileVertical } arranged = Arranged::None;
  std::vector<std::pair<HWND, RECT>> places;
};

Client* client(HWND h);            // null when h is not an MDI client
Client* client_of_child(HWND h);   // the client that lists h as a child, or null
bool is_listed(const Client& c, HWND child);
bool going(HWND h);  // being destroyed, or no window any more

// The children in the client's z-order, top first (visible ones only when asked).
std::vector<HWND> z_order(const Client& c, bool visible_only);

// mdi_child.cpp
HWND create_child(Client& c, const MDICREATESTRUCT* mcs);
void activate(Client& c, HWND child);
void maximize(Client& c, HWND child);
void restore(Client& c, HWND child);
void destroy_child(Client& c, HWND child);
// A child leaves the client: its entry goes, the next child takes over activation and the
// maximised state (or the boxes leave the bar).
void forget_child(Client& c, HWND child);
void activate_next(Client& c, HWND from, bool previous);

// mdi_menu.cpp
void refresh_list(Client& c);
void unlist(Client& c);
void add_bar_items(Client& c, HWND child);
void remove_bar_items(Client& c);
void update_frame_text(Client& c);
LRESULT set_menus(Client& c, WPARAM refresh, HMENU frame_menu, HMENU window_menu);

// mdi_arrange.cpp: places in the client's area for n children.
std::vector<RECT> cascade_places(int n, int width, int height);
std::vector<RECT> tile_places(int n, int width, int height, bool vertical);
RECT default_place(int index, int width, int height);
void cascade(Client& c);
void tile(Client& c, bool vertical);
// The client has a new size: an arrangement that holds is redone, any other child that no
// longer fits is moved into view (and shrunk only where it must).
void refit(Client& c, int width, int height);

}  // namespace platform::mdi
