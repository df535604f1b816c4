// The Replace dialog and the confirmation dialog driven by keys in the whole editor: Yes, No,
// Cancel, "Confirm" unticked, replacing without confirmation, a menu command given while the
// confirmation waits, a read-only buffer.
#include "kel/core/line_numbers.h"
#include "kel/resources/dialog_search.h"
#include "search_fixture.h"

namespace startup_test {
namespace {

class ReplaceDialog : public SearchEditorTest {
 protected:
  // Replace: the pattern, Tab, the replacement, then these keys in the Replace dialog.
  void REPLACE_WITH(const std::string& pattern, const std::string& replacement,
                    const std::vector<std::string>& keys = {"Enter"}) {
    hb->key("Ctrl+R");
    hb->type(pattern);
    hb->key("Tab");
    hb->type(replacement);
    for (const auto& k : keys) hb->key(k);
    RUN();
  }
  void ANSWER(const std::vector<std::string>& keys) {
    for (const auto& k : keys) hb->key(k);
    RUN();
  }
  static std::string TEXT() {
    std::string out;
    for (const LINE* lp = CURBP->firstp; lp; lp = lp->nextp) {
      if (lp != CURBP->firstp) out += '\n';
      out.append(lp->text, lp->used);
    }
    return out;
  }
  static std::string QUESTION() {
    char text[64] = {};
    GetDlgItemText(HDLGMODELESS, IDC_QUESTION, text, sizeof text);
    return text;
  }
  static std::string BLOCK() {
    if (!CURWP->marked) return "";
    CURWP->SETBLOCK();
    return std::to_string(LINENUMBER(CURBP, CURWP->startp)) + ":" + std::to_string(CURWP->starto) + "-" +
           std::to_string(CURWP->endo);
  }
};

TEST_F(ReplaceDialog, YesNoAndTheEnd) {
  OPEN("cat cat\ncat\ncat\n");
  REPLACE_WITH("cat", "dog");
  ASSERT_TRUE(HDLGMODELESS);
  EXPECT_EQ(REPLACING, 1);
  EXPECT_EQ(QUESTION(), "Replace this occurrence?");
  EXPECT_EQ(BLOCK(), "0:0-3") << "the first occurrence is shown marked";
  ANSWER({"y"});
  EXPECT_EQ(TEXT(), "dog cat\ncat\ncat");
  EXPECT_EQ(BLOCK(), "0:4-7");
  ANSWER({"n"});
  EXPECT_EQ(TEXT(), "dog cat\ncat\ncat");
  EXPECT_EQ(BLOCK(), "1:0-3");
  ANSWER({"y", "y"});
  // No more: the count, the dialog gone, the cursor behind the last replacement.
  EXPECT_EQ(TEXT(), "dog cat\ndog\ndog");
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(REPLACING, 0);
  EXPECT_EQ(SZSTATUS, " 3 occurrences changed");
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 2u);
  EXPECT_EQ(CURWP->doto, 3u);
  EXPECT_FALSE(CURWP->marked);
  EXPECT_STREQ(SEARCHARGS->GETARG(0), "cat");
  EXPECT_STREQ(REPLACEARGS->GETARG(0), "dog");
}

TEST_F(ReplaceDialog, CancelLeavesTheRest) {
  OPEN("a cat\nthe cat\n");
  REPLACE_WITH("cat", "dog");
  ANSWER({"y"});
  ANSWER({"Esc"});
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(REPLACING, 0);
  EXPECT_FALSE(CURWP->marked);
  EXPECT_EQ(TEXT(), "a dog\nthe cat");
}

TEST_F(ReplaceDialog, UntickedConfirmReplacesAll) {
  OPEN("x cat\ncat cat\n");
  REPLACE_WITH("cat", "dog");
  ANSWER({"n", "Alt+C"});
  EXPECT_EQ(QUESTION(), "Replace all?");
  EXPECT_EQ(BLOCK(), "1:0-3");
  ANSWER({"y"});
  // The one shown and all after it; the cursor back at the start of the one shown.
  EXPECT_EQ(TEXT(), "x cat\ndog dog");
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(SZSTATUS, " 2 occurrences changed");
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 1u);
  EXPECT_EQ(CURWP->doto, 0u);
}

TEST_F(ReplaceDialog, WithoutConfirmationAndOneUndo) {
  std::string file;
  for (int i = 0; i < 50; ++i) file += "one buffer, two buffers\n";
  OPEN(file);
  REPLACE_WITH("buffer", "BUFFER", {"Alt+C", "Enter"});
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(SZSTATUS, " 100 occurrences changed");
  EXPECT_EQ(CURWP->dotp, CURBP->firstp) << "the cursor stays";
  EXPECT_EQ(CURWP->doto, 0u);
  std::string replaced;
  for (int i = 0; i < 50; ++i) replaced += "one BUFFER, two BUFFERs\n";
  EXPECT_EQ(TEXT() + "\n", replaced);
  ANSWER({"Alt+BkSp"});
  EXPECT_EQ(TEXT() + "\n", file);
  EXPECT_FALSE(CURBP->flags & BF_MODIFIED);
}

TEST_F(ReplaceDialog, StartsAtTheSelection) {
  OPEN("cat one cat two cat\n");
  CURWP->markp = CURWP->dotp = CURBP->firstp;
  CURWP->marko = 19;
  CURWP->doto = 4;  // selected backwards from the end: "one cat two cat"
  CURWP->marked = 1;
  // The selection is offered as the pattern; typing replaces it.
  REPLACE_WITH("cat", "dog", {"Alt+C", "Enter"});
  EXPECT_EQ(TEXT(), "cat one dog two dog");
  EXPECT_EQ(CURWP->doto, 4u) << "the cursor stays at the selection's start";
}

TEST_F(ReplaceDialog, AMenuCommandMovesTheTextShown) {
  OPEN("cat cat cat\n");
  REPLACE_WITH("cat", "dog");
  ANSWER({"y"});
  EXPECT_EQ(TEXT(), "dog cat cat");
  EXPECT_EQ(BLOCK(), "0:4-7");
  // Undo from the menu while the dialog waits: the text comes back and the block shown is
  // gone. "Yes" then replaces nothing where the block was: it searches on from the cursor.
  PostMessage(HWNDFRAME, WM_COMMAND, 200, 0);
  RUN();
  ASSERT_TRUE(HDLGMODELESS);
  EXPECT_EQ(TEXT(), "cat cat cat");
  EXPECT_FALSE(CURWP->marked);
  ANSWER({"y"});
  EXPECT_EQ(TEXT(), "cat cat cat") << "Yes replaced a text that was no longer the one found";
  EXPECT_EQ(BLOCK(), "0:0-3");
  ANSWER({"y"});
  EXPECT_EQ(TEXT(), "dog cat cat");
}

TEST_F(ReplaceDialog, FocusToTheViewEndsTheRun) {
  OPEN("cat cat\n");
  REPLACE_WITH("cat", "dog");
  ASSERT_TRUE(HDLGMODELESS);
  SetFocus(CURWP->hwnd);
  RUN();
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(REPLACING, 0);
  EXPECT_EQ(TEXT(), "cat cat");
}

TEST_F(ReplaceDialog, ReadOnlyBeeps) {
  OPEN("cat\n");
  CURBP->mode |= MODE_READONLY;
  const int beeps = hb->beeps;
  hb->key("Ctrl+R");
  hb->key("Esc");  // no dialog takes it: the view does
  RUN();
  EXPECT_GT(hb->beeps, beeps);
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(TEXT(), "cat");
}

TEST_F(ReplaceDialog, EmptyPatternAndNothingFound) {
  OPEN("cat\n");
  REPLACE_WITH("", "dog");
  EXPECT_EQ(SZSTATUS, " No pattern");
  REPLACE_WITH("cow", "dog");
  EXPECT_EQ(SZSTATUS, " Pattern not found");
  EXPECT_FALSE(HDLGMODELESS);
  EXPECT_EQ(REPLACING, 0);
}

}  // namespace
}  // namespace startup_test
