// Saves a user counts on: a file of several hard links written in place holds exactly the new
// text in every link; Save All reports any failed save, so that Save All and Exit and the exit
// questions stop; Save As of an unchanged buffer writes the copy.
#include <cerrno>
#include <cstring>

#include "kel/screen/misc.h"
#include "kel/screen/move.h"
#include "save_fixture.h"

namespace startup_test {
namespace {

namespace fs = std::filesystem;

// The text of the whole buffer becomes `text` (one line each, line ends added on saving).
void REPLACE_TEXT(const std::string& text) {
  GOTOBOF();
  LDELETE(1UL << 30);  // to the end
  INSERTTEXT(text.data(), static_cast<uint32_t>(text.size()));
}

struct Length {
  const char* name;
  std::string old_text, new_text;
};
const Length kLengths[] = {
    {"Shorter", "a rather long first line\nand a second one\n", "short"},
    {"Equal", "0123456789\n", "abcdefghij"},
    {"Longer", "tiny\n", std::string(100000, 'L')},
};
class HardLinkedSave : public SaveTest, public ::testing::WithParamInterface<Length> {};

TEST_P(HardLinkedSave, EveryLinkHoldsExactlyTheNewText) {
  const Length& l = GetParam();
  std::string a = WRITE("a.c", l.old_text);
  fs::create_directory(dir / "other");
  fs::create_hard_link(a, dir / "other/b.c");
  fs::create_hard_link(a, dir / "c.c");
  ino_t inode = STAT(a).st_ino;
  START({a});
  REPLACE_TEXT(l.new_text);
  ASSERT_EQ(SAVE(), 1);
  for (const fs::path& p : {fs::path(a), dir / "other/b.c", dir / "c.c"}) {
    EXPECT_EQ(CONTENT(p), l.new_text + "\n") << p;
    EXPECT_EQ(STAT(p.string()).st_ino, inode) << p;
  }
  EXPECT_EQ(STAT(a).st_nlink, 3u);
  EXPECT_EQ(CONTENT(dir / "a.bak"), l.old_text);
}

INSTANTIATE_TEST_SUITE_P(Save, HardLinkedSave, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

// Three changed files, the middle one's save failing.
struct SaveAllFault {
  const char* name;
  void (*inject)(SaveTest* t);  // makes the save of b.c fail
};

bool FAILING = false;
SaveAllFault kSaveAllFaults[] = {
    {"WriteError",
     [](SaveTest*) {
       SAVESYS.step = [](const char* step, const char* path) {
         if (strcmp(step, "checked") == 0) FAILING = strstr(path, "/b.c") != nullptr;
       };
       SAVESYS.write = [](int fd, const void* p, size_t n) -> ssize_t {
         if (!FAILING) return SYSTEMCALLS.write(fd, p, n);
         errno = EIO;
         return -1;
       };
     }},
    // Its folder went: the name is refused.
    {"RefusedName", [](SaveTest*) { fs::remove_all(fs::current_path() / "sub"); }},
};

struct Road {
  const char* name;
  std::vector<int> answers;  // to the questions on the way
  const char* key;           // null: SAVEALL called
};
const Road kRoads[] = {
    {"SaveAll", {IDOK}, nullptr},
    {"SaveAllAndExit", {IDOK}, "Alt+X"},
    {"ExitQuestionsAnsweredYes", {IDYES, IDYES, IDOK, IDYES}, "Alt+F4"},
};

class SaveAllFails : public SaveTest, public ::testing::WithParamInterface<std::tuple<SaveAllFault, Road>> {};

TEST_P(SaveAllFails, ReportsItAndTheEditorStays) {
  const auto& [fault, road] = GetParam();
  FAILING = false;
  std::string a = WRITE("a.c", "a\n"), b = WRITE("sub/b.c", "b\n"), c = WRITE("c.c", "c\n");
  START({a, b, c});
  for (Window* w = Window::wheadp; w; w = w->wnextp) {
    SETCURRENTWINDOW(w);
    INSERTTEXT("X", 1);
  }
  fault.inject(this);
  for (int answer : road.answers) hb->answer(answer);
  if (road.key) {
    hb->key(road.key);
    int r = MESSAGELOOP();
    EXPECT_EQ(r, ENDED_BY_SCRIPT) << "the editor must not end with unsaved text";
    EXPECT_TRUE(IsWindow(HWNDFRAME));
  } else {
    EXPECT_EQ(SAVEALL(), 0);
  }
  SAVESYS = SYSTEMCALLS;
  EXPECT_FALSE(hb->message_boxes.empty()) << "the failure is reported";
  // The exit questions stop at the failure; Save All goes on with the others.
  if (std::string(road.name) != "ExitQuestionsAnsweredYes") {
    EXPECT_EQ(CONTENT(a), "Xa\n");
    EXPECT_EQ(CONTENT(c), "Xc\n") << "the buffers after the failed one are saved all the same";
  }
  Window* failed = FINDWINDOW(b.c_str());
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->bp->flags & BF_MODIFIED);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveAllFails,
                         ::testing::Combine(::testing::ValuesIn(kSaveAllFaults), ::testing::ValuesIn(kRoads)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A user makes a copy: Save As writes even a buffer that was never changed.
TEST_F(SaveTest, SaveAsOfAnUnchangedBufferWritesTheCopy) {
  std::string a = WRITE("a.c", "one\ntwo\n");
  START({a});
  ASSERT_FALSE(CURBP->flags & BF_MODIFIED);
  hb->type("copy.c");
  hb->key("Enter");
  EXPECT_EQ(SAVEAS(CURWP->hwnd), 1);
  EXPECT_EQ(CONTENT(PATH("copy.c")), "one\ntwo\n");
  EXPECT_EQ(CONTENT(a), "one\ntwo\n");
  EXPECT_EQ(CURBP->fname, PATH("copy.c"));
  EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
}

}  // namespace
}  // namespace startup_test
