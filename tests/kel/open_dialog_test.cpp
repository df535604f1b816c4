// The Open File dialog: a name typed opens the file; a file pattern lists its files and
// becomes the default extension, of any length; a directory typed is entered; the "Read only"
// box makes that one file read-only and no other.
#include "kel/files/file.h"
#include "platform/backend/script.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

struct Case {
  const char* name;
  std::vector<std::string> scripts;  // one per Open command, as keys in angle brackets or text
  std::string opened;                // the current view's file afterwards
  bool readonly;
  int views;
};

const Case kCases[] = {
    {"ATypedName", {"b.c<Enter>"}, "@/b.c", false, 2},
    {"TheReadOnlyBox", {"b.c<Alt+R><Enter>"}, "@/b.c", true, 2},
    {"TheBoxOnlyForItsFile", {"b.c<Alt+R><Enter>", "c.c<Enter>"}, "@/c.c", false, 3},
    {"AFilePatternGivesTheExtension", {"*.cpp<Enter>main<Enter>"}, "@/main.cpp", false, 2},
    {"AFullStopForNoExtension", {"*.cpp<Enter>plain.<Enter>"}, "@/plain", false, 2},
    {"ADirectoryIsEntered", {"sub<Enter>x.c<Enter>"}, "@/sub/x.c", false, 2},
    {"AnOpenFileIsBroughtForward", {"b.c<Enter>", "a.c<Enter>"}, "@/a.c", false, 2},
    {"Cancelled", {"b.c<Esc>"}, "@/a.c", false, 1},
};

class OpenDialog : public EditorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OpenDialog, Opens) {
  const Case& c = GetParam();
  for (const char* f : {"a.c", "b.c", "c.c", "main.cpp", "plain", "sub/x.c"}) WRITE(f, std::string(f) + "\n");
  START({PATH("a.c")});
  for (const std::string& script : c.scripts) {
    std::string error;
    ASSERT_TRUE(platform::load_script(*hb, script, error)) << error;
    OPEN_FILE();
    EXPECT_TRUE(hb->script_empty()) << "the dialog took the whole script: " << script;
  }
  std::string want = c.opened;
  want.replace(want.find('@'), 1, dir.string());
  ASSERT_NE(CURBP, nullptr);
  EXPECT_EQ(CURBP->fname, want);
  EXPECT_EQ((CURBP->mode & MODE_READONLY) != 0, c.readonly);
  EXPECT_EQ(static_cast<int>(TITLES().size()), c.views);
  EXPECT_EQ(BOXES(), std::vector<std::string>{});
  // A file opened later by name is never read-only because of the dialog's box.
  EDITFILE(PATH("plain"));
  EXPECT_FALSE(CURBP->mode & MODE_READONLY);
}

INSTANTIATE_TEST_SUITE_P(Open, OpenDialog, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The "Read only" box's label keeps a blank between it and the dialog's border.
TEST_F(EditorTest, TheReadOnlyLabelClearsTheBorder) {
  std::string row;
  hb->on_screen = [&] {
    for (int y = 0; y < hb->height(); ++y)
      if (hb->row_text(y).find("Read only") != std::string::npos) row = hb->row_text(y);
  };
  std::string error;
  ASSERT_TRUE(platform::load_script(*hb, "<F3><screen><Esc>", error)) << error;
  START();
  ASSERT_NE(row, "");
  EXPECT_NE(row.find("Read only ║"), std::string::npos) << row;
}

}  // namespace
}  // namespace startup_test
