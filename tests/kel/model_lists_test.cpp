// Buffers and views: the lists, their order, who discards what, and the memory report.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kel/core/error.h"
#include "model_fixture.h"

namespace model_test {
namespace {

// Follows the links from BHEADP into a vector, so a single comparison checks which buffers are
// listed, their order and their number. An empty list gives an empty vector.
std::vector<BUFFER*> BUFFERS() {
  std::vector<BUFFER*> v;
  for (BUFFER* b = BHEADP; b; b = b->bnextp) v.push_back(b);
  return v;
}
std::vector<Window*> VIEWS() {
  std::vector<Window*> v;
  for (Window* w = Window::wheadp; w; w = w->wnextp) v.push_back(w);
  return v;
}

// The new view is already in the list after construction, but the buffer's count of views is not
// raised there, so it is raised here by hand. Deleting the view takes one off nwindows again, and
// the two must balance for the last delete to discard the buffer.
Window* VIEW_ON(BUFFER* b) {
  auto* w = new Window;
  w->bp = b;
  ++b->nwindows;
  return w;
}

TEST_F(ModelTest, NewBuffersTakeTheSettingsAndGoToTheEnd) {
  CONFIG.tabsize = 4;
  CONFIG.rmargin = 72;
  CONFIG.autoindent = 1;
  CONFIG.expandtabs = 1;
  BUFFER* a = BFIND();
  // Changed between the two calls to show that a buffer takes its mode when it is made: a keeps
  // both bits, b gets only MODE_EXPANDTABS.
  CONFIG.autoindent = 0;
  BUFFER* b = BFIND();
  EXPECT_EQ(BUFFERS(), (std::vector<BUFFER*>{a, b}));
  EXPECT_EQ(a->tabsize, 4);
  EXPECT_EQ(a->rmargin, 72);
  EXPECT_EQ(a->mode, MODE_AUTOINDENT | MODE_EXPANDTABS);
  EXPECT_EQ(b->mode, MODE_EXPANDTABS);
  EXPECT_EQ(a->firstp, nullptr);
  EXPECT_EQ(a->nwindows, 0);
  EXPECT_EQ(a->lineend, LINEEND_LF);
  EXPECT_TRUE(a->fname.empty());
  CURBP = a;
  BDISCARD(a);
  EXPECT_EQ(CURBP, nullptr) << "discarding the current buffer leaves none";
  EXPECT_EQ(BUFFERS(), (std::vector<BUFFER*>{b}));
  BDISCARD(b);
  EXPECT_EQ(BHEADP, nullptr);
}

TEST_F(ModelTest, ABufferLivesAsLongAsItsViews) {
  BUFFER* b = BFIND();
  Window* first = VIEW_ON(b);
  Window* second = VIEW_ON(b);
  BUFFER* other = BFIND();
  Window* third = VIEW_ON(other);
  EXPECT_EQ(VIEWS(), (std::vector<Window*>{first, second, third}));
  EXPECT_EQ(first->enabled, 1);
  EXPECT_EQ(first->hwnd, 0);

  SETCURRENTWINDOW(second);
  EXPECT_EQ(CURBP, b);
  delete first;
  EXPECT_EQ(b->nwindows, 1);
  EXPECT_EQ(BUFFERS(), (std::vector<BUFFER*>{b, other}));
  EXPECT_EQ(CURWP, second) << "closing another view leaves the current one";

  // The count drops from 1 to 0, so b goes with its last view and must not be used from here on.
  delete second;
  EXPECT_EQ(BUFFERS(), (std::vector<BUFFER*>{other}));
  EXPECT_EQ(CURWP, nullptr) << "a destroyed view does not stay current";
  EXPECT_EQ(CURBP, nullptr);
  EXPECT_EQ(VIEWS(), (std::vector<Window*>{third}));
  delete third;
  EXPECT_EQ(BHEADP, nullptr);
  EXPECT_EQ(Window::wheadp, nullptr);
}

TEST_F(ModelTest, SettingNoCurrentViewKeepsTheBuffer) {
  BUFFER* b = BFIND();
  Window* w = VIEW_ON(b);
  SETCURRENTWINDOW(w);
  SETCURRENTWINDOW(nullptr);
  EXPECT_EQ(CURWP, nullptr);
  EXPECT_EQ(CURBP, b);
  // Discards b too, as w is its only view.
  delete w;
}

TEST_F(ModelTest, DiscardingABufferEndsItsLock) {
  auto path = std::filesystem::temp_directory_path() / ("kel_lock_" + std::to_string(getpid()));
  std::ofstream(path) << "x";
  BUFFER* b = BFIND();
  // HFILE_ERROR stays negative in the 16-bit field, so the check for a handle above 0 also catches
  // a failed open.
  b->lockfh = static_cast<int16_t>(_lopen(path.c_str(), WRITE | OF_SHARE_EXCLUSIVE));
  ASSERT_GT(b->lockfh, 0);
  EXPECT_EQ(_lopen(path.c_str(), READ | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
  BDISCARD(b);
  HFILE again = _lopen(path.c_str(), READ | OF_SHARE_EXCLUSIVE);
  EXPECT_GT(again, 0);
  _lclose(again);
  std::filesystem::remove(path);
}

TEST_F(ModelTest, NoMemoryIsOneStopBoxOwnedByTheFocus) {
  MEM_ERROR = 0;
  // Queued before the call, so that the box finds its answer when NOMEM shows it.
  screen->answer(IDOK);
  NOMEM();
  EXPECT_EQ(MEM_ERROR, 1);
  ASSERT_EQ(screen->message_boxes.size(), 1u);
  const auto& box = screen->message_boxes[0];
  EXPECT_EQ(box.text, "Insufficient memory.");
  EXPECT_EQ(box.caption, "Varnel Editor");
  // The masks part the icon bits from the button bits, so each is compared alone.
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONSTOP);
  EXPECT_EQ(box.type & MB_TYPEMASK, MB_OK);
}

}  // namespace
}  // namespace model_test
