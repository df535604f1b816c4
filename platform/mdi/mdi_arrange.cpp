// Where the children of an MDI client go: the place of a new one, cascading and tiling.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/mdi/mdi_impl.h"

namespace platform::mdi {

namespace {

void place(HWND h, const RECT& r, bool repaint = false) {
  MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
}

// Lane i of n along a length: the cells from i*len/n to (i+1)*len/n.
int lane_start(int i, int n, int len) { return i * len / n; }

}  // namespace

RECT default_place(int index, int width, int height) {
  // Three quarters of the client, one cascade step further for each child, starting again at
  // the top left when the next step would leave the client.
  int cw = std::max(width * 3 / 4, 1), ch = std::max(height * 3 / 4, 1);
  int fit = std::max(0, std::min((width - cw) / 2, height - ch));
  int k = index % (fit + 1);
  return {2 * k, k, 2 * k + cw, k + ch};
}

std::vector<RECT> cascade_places(int n, int width, int height) {
  std::vector<RECT> out;
  if (n <= 0) return out;
  // Each step is 2 columns and 1 row; every child keeps at least half the client each way.
  int steps = std::min(n - 1, std::max(0, std::min(width / 4, height / 2)));
  int cw = width - 2 * steps, ch = height - steps;
  for (int i = 0; i < n; ++i) {
    int k = i % (steps + 1);
    out.push_back({2 * k, k, 2 * k + cw, k + ch});
  }
  return out;
}

std::vector<RECT> tile_places(int n, int width, int height, bool vertical) {
  std::vector<RECT> out;
  if (n <= 0) return out;
  // Lanes are columns (vertical tiling) or rows; the later lanes take the extra children.
  int lanes = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  int across = vertical ? width : height, along = vertical ? height : width;
  for (int lane = 0; lane < lanes; ++lane) {
    int in_lane = n / lanes + (lane >= lanes - n % lanes ? 1 : 0);
    int a0 = lane_start(lane, lanes, across), a1 = lane_start(lane + 1, lanes, across);
    for (int j = 0; j < in_lane; ++j) {
      int b0 = lane_start(j, in_lane, along), b1 = lane_start(j + 1, in_lane, along);
      out.push_back(vertical ? RECT{a0, b0, a1, b1} : RECT{b0, a0, b1, a1});
    }
  }
  return out;
}

namespace {

using Arranged = Client::Arranged;

std::vector<RECT> places_for(Arranged kind, int n, int width, int height) {
  switch (kind) {
    case Arranged::Cascade: return cascade_places(n, width, height);
    case Arranged::Tile: return tile_places(n, width, height, false);
    case Arranged::TileVertical: return tile_places(n, width, height, true);
    case Arranged::None: break;
  }
  return {};
}

// Where a child is when restored: its place, or the one it goes back to from being maximised.
RECT normal_rect(const Client& c, HWND h) {
  const Wnd* w = wnd(h);
  if (!w) return {};
  return h == c.maximized && (w->style & WS_MAXIMIZE) ? w->restore_rect : w->rect;
}

void set_normal_rect(Client& c, HWND h, const RECT& r, bool repaint) {
  Wnd* w = wnd(h);
  if (!w) return;
  if (h == c.maximized && (w->style & WS_MAXIMIZE)) w->restore_rect = r;
  else place(h, r, repaint);
}

bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Every child is one the arrangement placed, still where it was put.
bool arrangement_holds(const Client& c) {
  if (c.arranged == Arranged::None) return false;
  for (HWND h : c.children) {
    if (going(h)) continue;
    auto it = std::find_if(c.places.begin(), c.places.end(), [h](const auto& p) { return p.first == h; });
    if (it == c.places.end() || !same(it->second, normal_rect(c, h))) return false;
  }
  return true;
}

// The children, in the order given, take the places of the kind made for their number.
void give_places(Client& c, Arranged kind, const std::vector<HWND>& order, int width, int height, bool repaint) {
  std::vector<RECT> places = places_for(kind, static_cast<int>(order.size()), width, height);
  c.arranged = kind;
  c.places.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    set_normal_rect(c, order[i], places[i], repaint);
    c.places.push_back({order[i], normal_rect(c, order[i])});
  }
}

// A maximised child is restored first; then the children, top first, take the places made
// for their number.
void arrange(Client& c, Arranged kind, bool bottom_first) {
  HWND self = c.self;
  if (c.maximized) restore(c, c.maximized);
  Client* cc = client(self);
  if (!cc) return;
  std::vector<HWND> z = z_order(*cc, true);
  if (bottom_first) std::reverse(z.begin(), z.end());
  RECT area;
  GetClientRect(self, &area);
  give_places(*cc, kind, z, area.right, area.bottom, false);
}

RECT fitted(RECT r, int width, int height) {
  int w = std::min<int>(r.right - r.left, std::max(width, 1)), h = std::min<int>(r.bottom - r.top, std::max(height, 1));
  int x = std::clamp<int>(r.left, 0, std::max(width - w, 0)), y = std::clamp<int>(r.top, 0, std::max(height - h, 0));
  return {x, y, x + w, y + h};
}

}  // namespace

// The bottom child takes the first place, the active one the last, on top.
void cascade(Client& c) { arrange(c, Arranged::Cascade, true); }

// The active child takes the top left place.
void tile(Client& c, bool vertical) { arrange(c, vertical ? Arranged::TileVertical : Arranged::Tile, false); }

void refit(Client& c, int width, int height) {
  if (arrangement_holds(c)) {
    std::vector<HWND> order;
    for (const auto& p : c.places)
      if (is_listed(c, p.first) && !going(p.first)) order.push_back(p.first);
    give_places(c, c.arranged, order, width, height, true);
    return;
  }
  c.arranged = Arranged::None;
  c.places.clear();
  std::vector<HWND> kids = c.children;
  for (HWND h : kids) {
    if (going(h)) continue;
    RECT r = normal_rect(c, h), f = fitted(r, width, height);
    if (!same(r, f)) set_normal_rect(c, h, f, true);
  }
}

}  // namespace platform::mdi
