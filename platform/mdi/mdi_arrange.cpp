// Where the children of an MDI client go: the place of a new one, cascading and tiling.
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/mdi/mdi_impl.h"

namespace platform::mdi {

namespace {

void place(HWND h, const RECT& r) { MoveWindow(h, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE); }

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

// A maximised child is restored first; then the children, top first, take the places made
// for their number.
void arrange(Client& c, const std::function<std::vector<RECT>(int n, int width, int height)>& make,
             bool bottom_first) {
  HWND self = c.self;
  if (c.maximized) restore(c, c.maximized);
  Client* cc = client(self);
  if (!cc) return;
  std::vector<HWND> z = z_order(*cc, true);
  if (bottom_first) std::reverse(z.begin(), z.end());
  RECT area;
  GetClientRect(self, &area);
  std::vector<RECT> places = make(static_cast<int>(z.size()), area.right, area.bottom);
  for (size_t i = 0; i < z.size(); ++i) place(z[i], places[i]);
}

}  // namespace

// The bottom child takes the first place, the active one the last, on top.
void cascade(Client& c) { arrange(c, cascade_places, true); }

// The active child takes the top left place.
void tile(Client& c, bool vertical) {
  arrange(c, [vertical](int n, int w, int h) { return tile_places(n, w, h, vertical); }, false);
}

}  // namespace platform::mdi
