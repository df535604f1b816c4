// The Find dialog driven by keys in the whole editor: the text typed or recalled from the
// history, the options, Previous, Cancel, and the selection offered.
#include "kel/core/line_numbers.h"
#include "kel/editing/block.h"
#include "search_fixture.h"

namespace startup_test {
namespace {

class FindDialog : public SearchEditorTest {
 protected:
  // Runs Find with these keys in its dialog.
  void FIND_WITH(const std::vector<std::string>& keys, const std::string& typed = "") {
    hb->key("Ctrl+S");
    if (!typed.empty()) hb->type(typed);
    for (const auto& k : keys) hb->key(k);
    RUN();
  }
  // The marked block's text, "" when none, and the cursor.
  static std::string BLOCK() {
    if (!CURWP->marked) return "";
    CURWP->SETBLOCK();
    return std::string(CURWP->startp->text + CURWP->starto, CURWP->endo - CURWP->starto);
  }
  static std::pair<uint32_t, uint32_t> CURSOR() { return {LINENUMBER(CURBP, CURWP->dotp), CURWP->doto}; }
};

TEST_F(FindDialog, TypedTextIsFoundAndRemembered) {
  OPEN("one two\nTwo three\nthree\n");
  FIND_WITH({"Enter"}, "two");
  EXPECT_EQ(BLOCK(), "two");
  EXPECT_EQ(CURSOR(), std::make_pair(0u, 7u));
  EXPECT_STREQ(SEARCHARGS->GETARG(0), "two");
  // Ignoring case is the default: Find Again finds "Two".
  hb->key("Ctrl+A");
  RUN();
  EXPECT_EQ(BLOCK(), "Two");
  EXPECT_EQ(CURSOR(), std::make_pair(1u, 3u));
}

TEST_F(FindDialog, HistoryRecallAndOptions) {
  OPEN("one two\nTwo three\nthree two\n");
  FIND_WITH({"Enter"}, "two");
  FIND_WITH({"Enter"}, "three");
  EXPECT_STREQ(SEARCHARGS->GETARG(0), "three");
  EXPECT_STREQ(SEARCHARGS->GETARG(1), "two");
  // The dialog offers the most recent text; Down twice recalls the one before. Alt+I unticks
  // "Ignore case": the search is exact, and "Two" is passed over.
  CURWP->dotp = CURBP->firstp;
  CURWP->doto = 0;
  UNMARK();
  FIND_WITH({"Down", "Down", "Alt+I", "Enter"});
  EXPECT_STREQ(SEARCH.pattern, "two");
  EXPECT_EQ(SEARCH.exact, 1);
  EXPECT_EQ(BLOCK(), "two");
  EXPECT_EQ(CURSOR(), std::make_pair(0u, 7u));
  hb->key("Ctrl+A");
  RUN();
  EXPECT_EQ(CURSOR(), std::make_pair(2u, 9u));
  // The options stay for the next time: "Ignore case" is shown unticked.
  FIND_WITH({"Alt+I", "Alt+R", "Esc"});
  EXPECT_EQ(SEARCH.exact, 1) << "Cancel changes nothing";
  EXPECT_EQ(SEARCH.magic, 0);
}

TEST_F(FindDialog, PreviousSearchesBackwardAndPatternsAreTicked) {
  OPEN("ab1 ab2\nab3\n");
  CURWP->dotp = CURBP->firstp->nextp;
  CURWP->doto = 3;
  FIND_WITH({"Alt+R", "Alt+V"}, "ab[0-9]");
  EXPECT_EQ(SEARCH.backward, 1);
  EXPECT_EQ(SEARCH.magic, 1);
  EXPECT_EQ(BLOCK(), "ab3");
  hb->key("Ctrl+A");
  RUN();
  EXPECT_EQ(BLOCK(), "ab2");
  EXPECT_EQ(CURSOR(), std::make_pair(0u, 7u));
}

TEST_F(FindDialog, OffersTheSelectionWithinOneLine) {
  OPEN("alpha beta\nbeta\nalpha beta\n");
  // "beta" selected on the first line.
  CURWP->dotp = CURWP->markp = CURBP->firstp;
  CURWP->marko = 6;
  CURWP->doto = 10;
  CURWP->marked = 1;
  FIND_WITH({"Enter"});
  EXPECT_STREQ(SEARCH.pattern, "beta");
  EXPECT_EQ(CURSOR(), std::make_pair(1u, 4u)) << "searched from the cursor, the selection's end";
  // A selection over two lines is not offered: the most recent search text is.
  CURWP->markp = CURBP->firstp;
  CURWP->marko = 0;
  CURWP->dotp = CURBP->firstp->nextp;
  CURWP->doto = 2;
  CURWP->marked = 1;
  FIND_WITH({"Enter"});
  EXPECT_STREQ(SEARCH.pattern, "beta");
  EXPECT_EQ(BLOCK(), "beta");
  EXPECT_EQ(CURSOR(), std::make_pair(2u, 10u));
}

TEST_F(FindDialog, OneLineOfAtMost255Bytes) {
  OPEN("x\n");
  hb->key("Ctrl+S");
  hb->paste(std::string(300, 'q') + "\nsecond line");
  hb->key("Enter");
  RUN();
  EXPECT_EQ(std::string(SEARCH.pattern), std::string(255, 'q'));
  hb->key("Ctrl+S");
  hb->paste("first\r\nsecond");
  hb->key("Enter");
  RUN();
  EXPECT_STREQ(SEARCH.pattern, "first");
}

}  // namespace
}  // namespace startup_test
