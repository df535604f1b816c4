// Undo takes back what typing, Enter, Tab, split line and word wrap did, one key at a time,
// down to the text and cursor before the first key: their records are written where the
// changes happen.
#include "kel/core/line_numbers.h"
#include "kel/editing/undo.h"
#include "typing_fixture.h"

namespace model_test {
namespace {

using Case = KeyCase;

const Case kCases[] = {
    {"typing", "ab|c", "", "xy€"},
    {"overwrite", "a|b€c", "ovr", "x€一"},
    {"overwrite before tab", "a|\tb", "ovr", "xy"},
    {"overwrite at line end", "a|b\ncd", "ovr", "xyz"},
    {"tab", "ab|c", "", "{Tab}"},
    {"tab expand", "ab|c", "exp ts=4", "{Tab}{Tab}"},
    {"tab overwrite short line", "abcdef|g", "ovr exp ts=4", "{Tab}"},
    {"enter", "ab|cd", "", "{Enter}{Enter}"},
    {"enter autoindent", "  \tfoo(|  bar)", "ai", "{Enter}x{Enter}"},
    {"enter overwrite", "a|b\n  cd\ne", "ovr ai", "{Enter}{Enter}"},
    {"split line", "ab|cd", "", "{Split}{Split}"},
    {"typing replaces block", "a[b\nc|d", "", "x"},
    {"tab replaces block", "a[bc|d", "", "{Tab}"},
    {"wrap while typing", std::string(59, 'a') + " bc|", "wrap rm=65", "defgh"},
    {"wrap while typing in a word", "ab cd|ef", "wrap rm=5", "xy"},
    {"wrap para", "|aa bb\ncc dd\nee ff gg hh\n\nii", "wrap rm=10", "{Para}"},
    {"wrap para long last line", "aa bb c|c dd ee ff gg hh ii jj", "wrap rm=7", "{Para}"},
    {"wrap para long word", "|abcdefghijkl mn\nop", "wrap rm=5", "{Para}"},
    {"wrap para after long word line", "|abcdefghij\naa bb cc dd", "wrap rm=5", "{Para}"},
    {"wrap para breaks then long word line", "|aa bb cc\nabcdefghij\ndd ee ff\n\nx", "wrap rm=5",
     "{Para}"},
    {"wrap para below other lines", "x\ny\n\n|aa bb cc dd\nee ff", "wrap rm=6", "{Para}"},
};

class Undo : public TypingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Undo, TakesBackEveryKey) {
  const Case& c = GetParam();
  auto m = MAKE(c.before, c.modes);
  m->bp->cmdstamp = 1000;
  PRESS(c.keys);
  ASSERT_NE(m->TEXT(), c.before);
  for (int n = 0; n < 100 && CAN_UNDO(); ++n) UNDO();
  EXPECT_EQ(m->TEXT(), c.before);
  EXPECT_FALSE(m->bp->flags & BF_MODIFIED);
  EXPECT_EQ(screen->beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Typing, Undo, ::testing::ValuesIn(kCases), CASENAME<Case>);

// A long paragraph between others, refilled and undone in one step: the text comes back as it
// was, every line with its right number, and the cursor where the refill began.
TEST_F(TypingTest, UndoOfALongRefillGivesBackTextAndLineNumbers) {
  for (int lines : {2, 300, 3000}) {
    std::string para;
    for (int i = 0; i < lines; ++i) para += "w" + std::to_string(i) + (i % 3 ? " x" : " yy zz") + "\n";
    const std::string before = "head\n\n" + para + "\nbetween\n\n|" + para + "tail";
    auto m = MAKE(before, "wrap rm=30");
    m->bp->cmdstamp = 1;
    ASSERT_EQ(WRAP_PARA(), 1);
    ASSERT_NE(m->TEXT(), before);
    ++m->bp->cmdstamp;
    UNDO();
    EXPECT_TRUE(m->TEXT() == before) << lines << " lines: the text differs after the undo";
    uint32_t n = 0;
    for (LINE* lp = m->bp->firstp; lp; lp = lp->nextp, ++n)
      if (LINENUMBER(m->bp, lp) != n) {
        ADD_FAILURE() << lines << ": line " << n << " numbered " << LINENUMBER(m->bp, lp);
        break;
      }
    EXPECT_EQ(m->bp->nlines, n) << lines;
    EXPECT_EQ(LINENUMBER(m->bp, CURWP->dotp), static_cast<uint32_t>(lines + 5)) << lines;
  }
}

}  // namespace
}  // namespace model_test
