// Searching text as a file read lays it out: the lines' texts one after the other in memory,
// which the forward search scans as one stretch. A candidate across a line end, or inside a
// character, is never a match; edited lines that moved elsewhere are still searched.
#include "file_read_fixture.h"
#include "kel/core/line_numbers.h"
#include "kel/core/window.h"
#include "kel/search/search.h"

namespace model_test {
namespace {

class SearchRead : public FileTest {
 protected:
  void TearDown() override {
    delete view;
    made.clear();  // the view took its buffer with it
    SETCURRENTWINDOW(nullptr);
    CURBP = nullptr;
    SEARCH = SearchInfo{};
    FileTest::TearDown();
  }
  void OPEN(const std::string& bytes) {
    BUFFER* b = NEWBUFFER();
    ASSERT_TRUE(READFILE(b, WRITE(bytes).c_str()));
    view = new Window;
    view->bp = b;
    b->nwindows = 1;
    view->linep = view->dotp = view->markp = b->firstp;
    SETCURRENTWINDOW(view);
    RENUMBER();
  }
  // Where the search finds pattern from the top: "line:offset", or "" when it does not.
  std::string FIND(const char* pattern, int exact = 1, int magic = 0) {
    view->dotp = CURBP->firstp;
    view->doto = 0;
    view->marked = 0;
    SEARCH = SearchInfo{};
    std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", pattern);
    SEARCH.exact = static_cast<int16_t>(exact);
    SEARCH.magic = static_cast<int16_t>(magic);
    PREPARE_CMPPAT();
    if (!(magic ? DO_RE_SEARCH() : DO_SEARCH())) return "";
    view->SETBLOCK();
    return std::to_string(LINENUMBER(view->bp, view->startp)) + ":" + std::to_string(view->starto);
  }
  Window* view = nullptr;
};

TEST_F(SearchRead, AcrossTheStretchOfLines) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of café\n";
  text += "xa\nc\nthe needle\r\nlast\n";
  OPEN(text);
  EXPECT_EQ(FIND("needle"), "3002:4");
  EXPECT_EQ(FIND("NEEDLE", 0), "3002:4");
  EXPECT_EQ(FIND("NEEDLE", 1), "");
  EXPECT_EQ(FIND("line 2999 "), "2999:0");
  EXPECT_EQ(FIND("abc"), "") << "a and c lie on two lines";
  EXPECT_EQ(FIND("a\nc"), "") << "a line end is no character of a line";
  EXPECT_EQ(FIND("caf\xC3"), "") << "it would end inside é";
  EXPECT_EQ(FIND("\xA9\nline"), "");
  EXPECT_EQ(FIND("needle\r"), "3002:4") << "in an LF file a CR before the LF is text";
  EXPECT_EQ(FIND("last"), "3003:0");
}

TEST_F(SearchRead, PatternsFromTheirLeadingCharacters) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of naïve text\n";
  text += "Line 77 again\nend line\n";
  OPEN(text);
  EXPECT_EQ(FIND("line 1999 of", 1, 1), "1999:0");
  EXPECT_EQ(FIND("LINE 7@ again", 0, 1), "2000:0") << "its lines hold the prefix but do not match";
  EXPECT_EQ(FIND("LINE 7@ again", 1, 1), "");
  EXPECT_EQ(FIND("<end", 1, 1), "2001:0");
  EXPECT_EQ(FIND("line$", 1, 1), "2001:4");
  EXPECT_EQ(FIND("ïve text", 1, 1), "0:12");
  EXPECT_EQ(FIND("Ïve", 0, 1), "") << "only A-Z fold";
  EXPECT_EQ(FIND("*again", 1, 1), "2000:0") << "no prefix: every line is matched";
  EXPECT_EQ(FIND("[LM]ine", 1, 1), "2000:0");
}

TEST_F(SearchRead, CrLfFileAndEditedLines) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "row " + std::to_string(i) + "\r\n";
  OPEN(text);
  EXPECT_EQ(FIND("row 99"), "99:0");
  EXPECT_EQ(FIND("9\r"), "") << "the CRs are line ends here";
  // A line grown by an edit moves to new storage, out of the stretch.
  view->dotp = CURBP->firstp;
  for (int i = 0; i < 50; ++i) view->dotp = view->dotp->nextp;
  view->doto = view->dotp->used;
  ASSERT_TRUE(INSERTTEXT(" moved far away", 15));
  EXPECT_EQ(FIND("far away"), "50:13");
  EXPECT_EQ(FIND("row 51"), "51:0");
}

}  // namespace
}  // namespace model_test
