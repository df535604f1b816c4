// Revert: the changes of a buffer thrown away and its file read again, by its key and its menu
// item.
#include <filesystem>
#include <string>
#include <vector>

#include "kel/core/line.h"
#include "kel/editing/undo.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

// Drives the revert command in the whole editor and checks the question asked, the buffer's lines,
// the modified flag and the cursor. Most tests start from CHANGED, which leaves an edited buffer,
// then queue the answers to the message boxes and call REVERT_BY. The answers have to be queued
// first, because the boxes open while RUN works through the input. Rewriting or removing the file
// in between tells text read from disk from text kept in memory.
std::vector<std::string> TEXT(BUFFER* b) {
  std::vector<std::string> v;
  for (LINE* lp = b->firstp; lp; lp = lp->nextp) v.emplace_back(lp->text, lp->used);
  return v;
}

class Revert : public EditorTest, public ::testing::WithParamInterface<int> {
 protected:
  // REVERT_BY binds Alt+Q for its own use, so the default keys are put back before the next test.
  void TearDown() override {
    DEFAULT_BINDINGS();
    EditorTest::TearDown();
  }
  // Runs the command by its key (0) or by File > Revert (1).
  void REVERT_BY(int road) {
    if (road == 0) {
      BIND_KEY("Alt+Q", "revert");
      hb->key("Alt+Q");
    } else {
      PostMessage(HWNDFRAME, WM_COMMAND, 164, 0);
    }
    // Both roads only queue input; nothing is reverted until RUN handles it.
    RUN();
  }
  // a.c opened, its second line changed, the cursor moved into it.
  void CHANGED() {
    // Inserting at offset 2 of "two" gives "twXXo", the text the tests expect wherever the changes
    // survive.
    path = WRITE("a.c", "one\ntwo\nthree\n");
    START({path});
    MOVETO(CURBP->firstp->nextp, 2);
    INSERTTEXT("XX", 2);
    // A failure here returns only from CHANGED; the calling test goes on.
    ASSERT_TRUE(CURBP->flags & BF_MODIFIED);
  }
  // Sets the cursor fields directly, so the line must belong to the current buffer and the offset
  // must lie within it.
  void MOVETO(LINE* lp, uint16_t off) {
    CURWP->dotp = lp;
    CURWP->doto = off;
  }
  std::string path;
};

TEST_P(Revert, OkThrowsTheChangesAwayAndReadsTheFileAgain) {
  CHANGED();
  WRITE("a.c", "one\nnew two\n");  // changed on disk meanwhile: the file's text is what comes back
  hb->answer(IDOK);
  REVERT_BY(GetParam());
  ASSERT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_EQ(hb->message_boxes[0].text, "Abandon changes to " + path + "?");
  EXPECT_EQ(hb->message_boxes[0].caption, "Revert");
  // The type packs buttons and icon into one number, so each is masked out and compared by itself.
  EXPECT_EQ(hb->message_boxes[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
  EXPECT_EQ(hb->message_boxes[0].type & MB_ICONMASK, static_cast<unsigned>(MB_ICONQUESTION));
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"one", "new two"}));
  EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
  EXPECT_EQ(CURWP->dotp, CURBP->firstp);
  EXPECT_EQ(CURWP->doto, 0u);
  // Nothing before the re-read can be undone.
  UNDO();
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"one", "new two"}));
}

TEST_P(Revert, CancelKeepsTheChangesAndSaysSo) {
  CHANGED();
  hb->answer(IDCANCEL);
  REVERT_BY(GetParam());
  EXPECT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"one", "twXXo", "three"}));
  EXPECT_TRUE(CURBP->flags & BF_MODIFIED);
  EXPECT_NE(SZSTATUS.find("Command cancelled"), std::string::npos) << SZSTATUS;
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndMenu, Revert, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Key" : "Menu"; });

// This and the tests below use TEST_F on a parameterised fixture, which works as long as they
// never call GetParam; they pass the road themselves.
TEST_F(Revert, AnUnchangedBufferIsReadAgainWithoutAQuestion) {
  path = WRITE("a.c", "one\n");
  START({path});
  WRITE("a.c", "other\n");
  REVERT_BY(0);
  EXPECT_TRUE(hb->message_boxes.empty());
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"other"}));
}

TEST_F(Revert, AFileThatCannotBeReadIsReportedAndTheTextStays) {
  CHANGED();
  std::filesystem::remove(path);
  hb->answer(IDOK);
  // Two answers are needed: one for the question, one for the report that the file can't be
  // opened.
  hb->answer(IDOK);
  REVERT_BY(0);
  ASSERT_EQ(hb->message_boxes.size(), 2u);
  EXPECT_EQ(hb->message_boxes[1].text, "Can't open " + path + ".");
  EXPECT_EQ(hb->message_boxes[1].caption, "Revert");
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"one", "twXXo", "three"}));
  EXPECT_TRUE(CURBP->flags & BF_MODIFIED);
}

TEST_F(Revert, AnUntitledBufferIsAskedAboutButNotRead) {
  START();
  INSERTTEXT("typed", 5);
  hb->answer(IDOK);
  REVERT_BY(0);
  // A single box means that no attempt to open a file with an empty name was reported.
  ASSERT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_EQ(hb->message_boxes[0].text, "Abandon changes to ?");
  EXPECT_EQ(TEXT(CURBP), (std::vector<std::string>{"typed"}));
}

}  // namespace
}  // namespace startup_test
