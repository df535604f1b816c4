// Refilling a line and a paragraph: the text and cursor that WRAP_LINE and WRAP_PARA leave.
#include "typing_fixture.h"

namespace model_test {
namespace {

using Case = KeyCase;

// Each row holds a name, the text before, the modes, the keys and the text after; "|" marks the
// cursor in both texts. A line has to stay narrower than the margin, and the blank after a word
// counts unless the word ends the text. With rm=8 the wide words "一二 " and "三四 " take 5 columns
// each, 10 together, so they part, while "五六 七" takes 4+1+2 = 7 and stays on one line.
const Case kCases[] = {
    {"para with wrap off does nothing", "|aa bb\ncc", "rm=10", "{Para}", "|aa bb\ncc"},
    {"para with margin zero does nothing", "|aa bb\ncc", "wrap rm=0", "{Para}", "|aa bb\ncc"},
    {"para joins and refills up to empty line", "|aa bb\ncc dd\nee ff gg hh\n\nii\njj",
     "wrap rm=10", "{Para}", "aa bb cc \ndd ee ff \ngg hh\n|\nii\njj"},
    {"para from inside goes to its first line", "x\n\naa\nb|b\ncc\n\ny", "wrap rm=20", "{Para}",
     "x\n\naa bb cc\n|\ny"},
    {"para from empty line wraps the one before", "aa\nbb\n|\ncc", "wrap rm=20", "{Para}",
     "aa bb\n|\ncc"},
    {"para at buffer end ends at its end", "|aa\nbb", "wrap rm=20", "{Para}", "aa bb|"},
    {"para last long line wrapped whole", "|aa bb cc dd ee ff gg hh ii jj", "wrap rm=7", "{Para}",
     "aa bb \ncc dd \nee ff \ngg hh \nii jj|"},
    {"para line of blanks is not empty", "|aa\n   \nbb", "wrap rm=20", "{Para}", "aa    bb|"},
    {"para keeps a lone long word", "|abcdefghij\nxy", "wrap rm=5", "{Para}", "abcdefghij\nxy|"},
    {"para breaks long word at first blank after margin", "|abcdefghijkl mn\nop", "wrap rm=5",
     "{Para}", "abcdefghijkl \nmn \nop|"},
    {"para wide words", "|一二 三四\n五六 七", "wrap rm=8", "{Para}", "一二 \n三四 \n五六 七|"},
    {"para tab counts to its stop", "|a\tb c", "wrap rm=9 ts=8", "{Para}", "a\t\nb c|"},
    {"para margin one puts each word on a line", "|aa bb cc", "wrap rm=1", "{Para}",
     "aa \nbb \ncc|"},
    {"para empty first line does nothing", "|\naa", "wrap rm=10", "{Para}", "|\naa"},

    {"line joins next line", "|aa\nbb\ncc", "rm=20", "{Line}", "aa bb cc|"},
    {"line stops at empty line", "|aa\n\ncc", "rm=20", "{Line}", "aa\n|\ncc"},
    {"line adds no blank after blank", "|aa \nbb", "rm=20", "{Line}", "aa bb|"},
    {"line breaks long line", "|aa bb cc", "rm=7", "{Line}", "aa bb \n|cc"},
    {"line breaks at margin exactly", "|aaa bbbbbb", "rm=10", "{Line}", "aaa \n|bbbbbb"},
    {"line short of margin by one stays", "|aaa bbbbb", "rm=10", "{Line}", "aaa bbbbb|"},
    {"line without margin does nothing", "|aa\nbb", "rm=0", "{Line}", "|aa\nbb"},
    {"line of one long word moves on", "|abcdefghij\nxy", "rm=5", "{Line}", "abcdefghij\n|xy"},
    {"line keeps indent before long word", "|   abcdefghij", "rm=5", "{Line}", "   abcdefghij|"},
};

class Wrap : public TypingTest, public ::testing::WithParamInterface<Case> {};

// The cursor mark is part of the compared text, so one comparison checks both. No row may beep,
// not even those where the command does nothing.
TEST_P(Wrap, LeavesTextAndCursor) {
  const Case& c = GetParam();
  auto m = MAKE(c.before, c.modes);
  PRESS(c.keys);
  EXPECT_EQ(m->TEXT(), c.after);
  EXPECT_EQ(screen->beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Refill, Wrap, ::testing::ValuesIn(kCases), CASENAME<Case>);

// The whole paragraph is one change, however many lines it joins and breaks; refusing or
// doing nothing is none.
TEST_F(TypingTest, ParagraphCountsOneChange) {
  // The second run lacks wrap and the third adds ro, so in both the count has to stay as it was.
  struct {
    const char* modes;
    int changes;
  } const kRuns[] = {{"wrap rm=5", 1}, {"rm=5", 0}, {"wrap rm=5 ro", 0}};
  for (const auto& r : kRuns) {
    // At margin 5 two words with their blanks already take 6 columns, so the three lines become
    // seven, one word each, and still count once.
    auto m = MAKE("|aa bb cc\ndd ee ff\ngg", r.modes);
    // Starting from 7 rather than 0 tells adding one to the count from setting it to one.
    m->bp->nchanges = 7;
    WRAP_PARA();
    EXPECT_EQ(m->bp->nchanges, 7 + r.changes) << r.modes;
  }
}

}  // namespace
}  // namespace model_test
