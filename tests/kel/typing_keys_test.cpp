// Typing, Enter, Tab and split line: the text and cursor that keys leave under each mode.
#include "typing_fixture.h"

namespace model_test {
namespace {

using Case = KeyCase;

// Must stay above kCases: both are built at run time in order of definition, and the wrap case
// joins this string into its own texts. It is 64 columns wide, so with rm=65 one more typed
// character brings the line to the margin and the word moves down.
const std::string kWord60 = std::string(59, 'a') + " bcde";  // a word from column 60 to 63

// In the marked-up texts '|' is the cursor and '[' the other end of a block. Tabs are 8 columns
// wide unless ts= says otherwise. Overwriting replaces a tab only if the typed character fills it:
// at column 7 the tab covers one column and x replaces it, at column 1 it covers seven and x goes
// in before it. Wrapping starts when the text reaches the margin, not only when it passes it: "aaa
// bbbbb" plus a blank is 10 columns, so rm=10 breaks it. The blank at the break stays on the upper
// line.
const Case kCases[] = {
    {"insert", "ab|c", "", "xy", "abxy|c"},
    {"insert multibyte", "a|b", "", "€é", "a€é|b"},
    {"insert wide", "a|b", "", "一", "a一|b"},
    {"insert before invalid byte", "|\xC3z", "", "x", "x|\xC3z"},

    {"overwrite", "a|bc", "ovr", "x", "ax|c"},
    {"overwrite multibyte with ascii", "a|€c", "ovr", "x", "ax|c"},
    {"overwrite ascii with multibyte", "a|bc", "ovr", "€", "a€|c"},
    {"overwrite wide with wide", "|一二", "ovr", "三", "三|二"},
    {"overwrite invalid byte", "a|\xC3z", "ovr", "é", "aé|z"},
    {"overwrite at line end inserts", "ab|\ncd", "ovr", "xy", "abxy|\ncd"},
    {"overwrite before wide tab inserts", "a|\tb", "ovr", "x", "ax|\tb"},
    {"overwrite replaces one column tab", "abcdefg|\tb", "ovr", "x", "abcdefgx|b"},
    {"overwrite tab two wide by wide char", "abcdef|\tb", "ovr", "一", "abcdef一|b"},

    {"tab inserts tab", "ab|c", "", "{Tab}", "ab\t|c"},
    {"expand at column 3", "abc|", "exp ts=4", "{Tab}", "abc |"},
    {"expand at column 4", "abcd|", "exp ts=4", "{Tab}", "abcd    |"},
    {"expand after wide char", "一|x", "exp ts=4", "{Tab}", "一  |x"},
    {"expand after tab", "\t|", "exp ts=4", "{Tab}", "\t    |"},
    {"tab overwrite moves in long line", "|abcdefghij", "ovr ts=4", "{Tab}{Tab}", "abcdefgh|ij"},
    {"tab overwrite over wide chars", "|一二三", "ovr ts=4", "{Tab}", "一二|三"},
    {"tab overwrite short line inserts", "a|b", "ovr ts=4", "{Tab}", "ab\t|"},
    {"tab overwrite short line expands", "a|b", "ovr exp ts=4", "{Tab}", "ab  |"},
    {"tab overwrite exactly at stop", "a|bcd", "ovr ts=4", "{Tab}", "abcd|"},

    {"enter", "ab|cd", "", "{Enter}", "ab\n|cd"},
    {"enter autoindent", "    foo(|bar)", "ai", "{Enter}", "    foo(\n    |bar)"},
    {"enter autoindent drops blanks carried down", "\t a| \t b", "ai", "{Enter}", "\t a\n\t |b"},
    {"enter autoindent inside indent", "  |  x", "ai", "{Enter}", "  \n    |x"},
    {"enter autoindent empty line", "|", "ai", "{Enter}", "\n|"},
    {"enter autoindent deep indent", std::string(200, ' ') + "x|", "ai", "{Enter}",
     std::string(200, ' ') + "x\n" + std::string(200, ' ') + "|"},
    {"enter overwrite moves down", "a|b\ncd\nef", "ovr", "{Enter}", "ab\n|cd\nef"},
    {"enter overwrite autoindent skips indent", "a|b\n \tcd", "ovr ai", "{Enter}", "ab\n \t|cd"},
    {"enter overwrite on last line inserts", "ab\nc|d", "ovr", "{Enter}", "ab\nc\n|d"},

    {"split line", "ab|cd", "", "{Split}", "ab|\ncd"},
    {"split at line start", "ab\n|cd", "", "{Split}", "ab\n|\ncd"},

    {"typing replaces block", "a[bc|d", "", "x", "ax|d"},
    {"typing keeps block", "a[bc|d", "keep", "x", "ax|bcd"},
    {"typing keeps block cursor first", "a|bc[d", "keep", "x", "ax|bcd"},
    {"enter replaces block", "a[b\nc|d", "", "{Enter}", "a\n|d"},
    {"enter keeps block", "a[bc|d", "keep", "{Enter}", "a\n|bcd"},
    {"tab replaces block", "a[bc|d", "", "{Tab}", "a\t|d"},
    {"tab keeps block", "a[bc|d", "keep", "{Tab}", "abc\t|d"},
    {"overwrite replaces block", "a[bc|d", "ovr", "x", "ax|"},

    {"wrap moves word at margin", kWord60 + "|", "wrap rm=65", "f",
     std::string(59, 'a') + " \nbcdef|"},
    {"wrap keeps cursor inside word", "ab cd|ef", "wrap rm=5", "x", "ab \ncdx|ef"},
    {"wrap counts wide chars twice", "ab 一二三|", "wrap rm=10", "四", "ab \n一二三四|"},
    {"wrap after blank typed at margin", "aaa bbbbb|", "wrap rm=10", " ", "aaa \nbbbbb |"},
    {"wrap below margin does nothing", "aaa bb|", "wrap rm=10", "b", "aaa bbb|"},
    {"wrap off does nothing", "aaa bbbbbb|", "rm=10", "b", "aaa bbbbbbb|"},
    {"wrap margin zero does nothing", "aaa bbbbbb|", "wrap rm=0", "b", "aaa bbbbbbb|"},
    {"wrap without break leaves earlier lines", "xx yy\nabcdefghi|", "wrap rm=10", "jk",
     "xx yy\nabcdefghijk|"},
    {"wrap never breaks after indent only", "xx\n    abcdef|", "wrap rm=10", "g",
     "xx\n    abcdefg|"},
    {"wrap typing on with enter", "ab|", "wrap rm=6", "c de{Enter}fg", "abc \nde\nfg|"},
};

class Keys : public TypingTest, public ::testing::WithParamInterface<Case> {};

// One comparison of the marked-up text checks the characters, the line breaks and the cursor
// together, since TEXT writes the cursor into its result.
TEST_P(Keys, LeaveTextAndCursor) {
  const Case& c = GetParam();
  auto m = MAKE(c.before, c.modes);
  // PRESS takes no model and works through CURBP, so the buffer has to be made first and m kept
  // alive until the checks are done.
  PRESS(c.keys);
  EXPECT_EQ(m->TEXT(), c.after);
  EXPECT_EQ(screen->beeps, 0);
  // Holds under "keep" too: the characters of the block stay, but the marking ends.
  EXPECT_FALSE(m->me->marked);
}

INSTANTIATE_TEST_SUITE_P(Typing, Keys, ::testing::ValuesIn(kCases), CASENAME<Case>);

// The indent is taken from the whole line, wherever the cursor stands: "\t |  " gives the tab and
// all three blanks, while "x|  y" gives nothing because the line begins with x.
TEST_F(TypingTest, IndentIsTheBlanksAndTabsThatBeginTheLine) {
  const struct {
    const char* line;
    const char* indent;
  } kLines[] = {{"|", ""}, {"x|  y", ""}, {"  \tx|", "  \t"}, {"\t |  ", "\t   "}};
  for (const auto& l : kLines) {
    auto m = MAKE(l.line, "");
    // The result counts bytes, not columns: two blanks and a tab give 3, though the tab reaches
    // column 8.
    EXPECT_EQ(SETINDENT(), static_cast<int>(std::strlen(l.indent))) << l.line;
    // Read only after the call above, which leaves the indent of the current line here.
    EXPECT_EQ(SZINDENT, l.indent);
  }
}

}  // namespace
}  // namespace model_test
