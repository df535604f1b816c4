// Document windows side by side: each shows its own text whichever of them is active.
#include "startup_fixture.h"

namespace startup_test {
namespace {

// After tiling, the document that was active and maximised keeps its text on screen when
// another one is activated, by the mouse or by the next-window key.
TEST_F(EditorTest, ADeactivatedTiledDocumentKeepsItsText) {
  struct Case {
    const char* how;
    void (*activate)(platform::HeadlessBackend&);
  } cases[] = {
      {"click", [](platform::HeadlessBackend& hb) { hb.click(60, 5); }},
      {"next window", [](platform::HeadlessBackend& hb) { hb.key("Alt+N"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Keys given before start-up, as on the command line: the documents are tiled as they
    // first appear.
    hb->key("Alt+W");  // Tile from the menu
    hb->type("t");
    c.activate(*hb);
    START({WRITE("left.txt", "first\nsecond\n"), WRITE("right.txt", "other\n")});
    EXPECT_NE(hb->row_text(2).find("first"), std::string::npos) << hb->screen_text();
    EXPECT_NE(hb->row_text(3).find("second"), std::string::npos) << hb->screen_text();
    EXPECT_NE(hb->row_text(2).find("other"), std::string::npos) << hb->screen_text();
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace startup_test
