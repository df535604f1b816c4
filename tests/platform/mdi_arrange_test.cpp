// Where children go: new ones step down and right; cascading and tiling of 1 to 4 children in
// a client of 80 x 24 cells.
#include "mdi_fixture.h"
#include "param_name.h"

using namespace mditest;

namespace {

using Rects = std::vector<std::vector<int>>;

Rects as_rows(const std::vector<RECT>& rs) {
  Rects out;
  for (const RECT& r : rs) out.push_back({r.left, r.top, r.right, r.bottom});
  return out;
}

enum class How { Cascade, TileVertical, TileHorizontal };

struct ArrangeCase {
  How how;
  int n;
  Rects places;  // of the children in the order they were made; the last made is active
};

const ArrangeCase kArrangeCases[] = {
    // The oldest at the top left, the active one last and on top.
    {How::Cascade, 1, {{0, 0, 80, 24}}},
    {How::Cascade, 2, {{0, 0, 78, 23}, {2, 1, 80, 24}}},
    {How::Cascade, 3, {{0, 0, 76, 22}, {2, 1, 78, 23}, {4, 2, 80, 24}}},
    {How::Cascade, 4, {{0, 0, 74, 21}, {2, 1, 76, 22}, {4, 2, 78, 23}, {6, 3, 80, 24}}},
    // The active one at the top left; columns side by side, the later ones shared.
    {How::TileVertical, 1, {{0, 0, 80, 24}}},
    {How::TileVertical, 2, {{40, 0, 80, 24}, {0, 0, 40, 24}}},
    {How::TileVertical, 3, {{40, 12, 80, 24}, {40, 0, 80, 12}, {0, 0, 40, 24}}},
    {How::TileVertical, 4, {{40, 12, 80, 24}, {40, 0, 80, 12}, {0, 12, 40, 24}, {0, 0, 40, 12}}},
    // Rows one above the other.
    {How::TileHorizontal, 1, {{0, 0, 80, 24}}},
    {How::TileHorizontal, 2, {{0, 12, 80, 24}, {0, 0, 80, 12}}},
    {How::TileHorizontal, 3, {{40, 12, 80, 24}, {0, 12, 40, 24}, {0, 0, 80, 12}}},
    {How::TileHorizontal, 4, {{40, 12, 80, 24}, {0, 12, 40, 24}, {40, 0, 80, 12}, {0, 0, 40, 12}}},
};

std::string arrange_name(const ::testing::TestParamInfo<ArrangeCase>& info) {
  const char* how[] = {"Cascade", "TileVertical", "TileHorizontal"};
  return std::string(how[static_cast<int>(info.param.how)]) + std::to_string(info.param.n);
}

class MdiArrange : public Mdi, public ::testing::WithParamInterface<ArrangeCase> {};

}  // namespace

TEST_F(Mdi, NewChildrenStepDownAndRightFromTheTopLeft) {
  std::vector<RECT> got;
  for (const char* t : {"A", "B", "C"}) got.push_back(place(doc(t)));
  EXPECT_EQ(as_rows(got), (Rects{{0, 0, 60, 18}, {2, 1, 62, 19}, {4, 2, 64, 20}}));
}

TEST_P(MdiArrange, CascadeAndTilePlaceOneToFourChildren) {
  const ArrangeCase& k = GetParam();
  std::vector<HWND> docs;
  for (int i = 0; i < k.n; ++i) docs.push_back(doc("d"));
  // A maximised child is restored first.
  SendMessage(client(), WM_MDIMAXIMIZE, docs.back(), 0);
  if (k.how == How::Cascade) SendMessage(client(), WM_MDICASCADE, 0, 0);
  else SendMessage(client(), WM_MDITILE, k.how == How::TileVertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0);
  std::vector<RECT> got;
  for (HWND h : docs) got.push_back(place(h));
  EXPECT_EQ(as_rows(got), k.places);
  EXPECT_FALSE(IsZoomed(docs.back()));
  EXPECT_EQ(bar_items(), 8);
  EXPECT_EQ(active(), docs.back());
  EXPECT_EQ(GetWindow(client(), GW_CHILD), docs.back());
}

INSTANTIATE_TEST_SUITE_P(Each, MdiArrange, ::testing::ValuesIn(kArrangeCases), arrange_name);

namespace {

enum class Before { Cascade, TileVertical, Moved, Default };

struct RefitCase {
  const char* name;
  Before before;
  int n;
  int width, height;  // the client's new size
  Rects places;
};

const RefitCase kRefitCases[] = {
    {"CascadeRedone", Before::Cascade, 3, 40, 12, {{0, 0, 36, 10}, {2, 1, 38, 11}, {4, 2, 40, 12}}},
    {"TileRedoneSmaller", Before::TileVertical, 4, 40, 11, {{20, 5, 40, 11}, {20, 0, 40, 5}, {0, 5, 20, 11}, {0, 0, 20, 5}}},
    {"TileRedoneLarger", Before::TileVertical, 2, 120, 34, {{60, 0, 120, 34}, {0, 0, 60, 34}}},
    // The first child was moved to (50, 10) and sized 20 x 8 after tiling: nothing holds.
    {"AMovedChildEndsTheArrangement", Before::Moved, 2, 40, 12, {{20, 4, 40, 12}, {0, 0, 40, 12}}},
    // Placed where new children go: each fits on its own.
    {"EachFitsOnItsOwn", Before::Default, 3, 40, 12, {{0, 0, 40, 12}, {0, 0, 40, 12}, {0, 0, 40, 12}}},
    {"ThoseThatFitStay", Before::Default, 2, 70, 20, {{0, 0, 60, 18}, {2, 1, 62, 19}}},
};

class MdiRefit : public Mdi, public ::testing::WithParamInterface<RefitCase> {};

}  // namespace

// A new size of the client redoes a cascade or tile that still holds; with a child moved since,
// every child that no longer fits is moved into view, shrunk only where it must be.
TEST_P(MdiRefit, ANewSizeRedoesTheArrangementOrFitsTheChildren) {
  const RefitCase& k = GetParam();
  std::vector<HWND> docs;
  for (int i = 0; i < k.n; ++i) docs.push_back(doc("d"));
  if (k.before == Before::Cascade) SendMessage(client(), WM_MDICASCADE, 0, 0);
  if (k.before == Before::TileVertical || k.before == Before::Moved) SendMessage(client(), WM_MDITILE, MDITILE_VERTICAL, 0);
  if (k.before == Before::Moved) MoveWindow(docs[0], 50, 10, 20, 8, TRUE);
  MoveWindow(client(), 0, 0, k.width, k.height, TRUE);
  std::vector<RECT> got;
  for (HWND h : docs) got.push_back(place(h));
  EXPECT_EQ(as_rows(got), k.places);
}

INSTANTIATE_TEST_SUITE_P(Each, MdiRefit, ::testing::ValuesIn(kRefitCases), paramtest::ByName());

// A maximised child fills the client at its new size; the place it goes back to, and the
// others', are fitted too.
TEST_F(Mdi, AMaximisedChildFollowsAndGoesBackToAPlaceInView) {
  HWND a = doc("a"), b = doc("b");
  SendMessage(client(), WM_MDITILE, MDITILE_VERTICAL, 0);  // b: 0-40, a: 40-80
  SendMessage(client(), WM_MDIMAXIMIZE, a, 0);
  MoveWindow(client(), 0, 0, 40, 12, TRUE);
  EXPECT_EQ(as_rows({place(a)}), (Rects{{0, 0, 40, 12}}));
  EXPECT_EQ(as_rows({place(b)}), (Rects{{0, 0, 20, 12}}));
  SendMessage(client(), WM_MDIRESTORE, a, 0);
  EXPECT_EQ(as_rows({place(a)}), (Rects{{20, 0, 40, 12}}));
}
