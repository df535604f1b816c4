// The deletion commands: what each leaves of the text, the cursor and the other view.
#include "kel/core/line.h"
#include "model_fixture.h"

namespace model_test {
namespace {

// One command run on one small text. In the texts | is the cursor and [ the other end of a marked
// block; ^ and @ are the same for the other view.
struct Case {
  const char* name;
  const char* before;
  // Commands take no arguments: they act on the current view, which the test has to set up before
  // the call.
  void (*command)();
  const char* after;
  bool readonly = false;
};

// Cases that leave the text alone matter as much as the others: at a buffer's start or end a
// command must neither beep nor change anything visible. In the wide character case the literal is
// split before the b, because b is a hex digit and would be read as part of the \x80 escape.
const Case kCases[] = {
    {"backspace", "ab|c", BACKSPACE, "a|c"},
    {"backspace joins lines", "ab\n|cd", BACKSPACE, "ab|cd"},
    {"backspace at buffer start", "|ab", BACKSPACE, "|ab"},
    {"backspace multibyte", "a€|b", BACKSPACE, "a|b"},
    {"backspace after invalid byte", "a\xC3|b", BACKSPACE, "a|b"},
    {"backspace deletes marked block", "a[bc|d", BACKSPACE, "a|d"},
    {"backspace block across lines", "a[b\nc|d", BACKSPACE, "a|d"},
    {"backspace read-only", "ab|c", BACKSPACE, "ab|c", true},

    {"delete", "a|bc", DEL, "a|c"},
    {"delete wide character", "a|\xE4\xB8\x80" "b", DEL, "a|b"},
    {"delete joins lines", "ab|\ncd", DEL, "ab|cd"},
    {"delete at end of buffer", "ab\ncd|", DEL, "ab\ncd|"},
    {"delete marked block backwards", "a|bc[d", DEL, "a|d"},
    {"delete read-only", "a|bc", DEL, "a|bc", true},

    {"word right deletes word and blanks", "|abc  def", DELETE_WORD_RIGHT, "|def"},
    {"word right from blanks", "abc|  def", DELETE_WORD_RIGHT, "abc|def"},
    {"word right at line end joins and eats indent", "abc|\n  \tdef", DELETE_WORD_RIGHT,
     "abc|def"},
    {"word right non-word character", "|.  x", DELETE_WORD_RIGHT, "|x"},
    {"word right underscore is a delimiter", "|foo_bar", DELETE_WORD_RIGHT, "|_bar"},
    {"word right letters beyond ASCII", "|été x", DELETE_WORD_RIGHT, "|x"},
    {"word right at end of buffer", "ab|", DELETE_WORD_RIGHT, "ab|"},
    {"word right moves other cursor in it", "|ab^c d", DELETE_WORD_RIGHT, "^|d"},
    {"word right read-only", "|abc", DELETE_WORD_RIGHT, "|abc", true},

    {"word left deletes word", "abc def|", DELETE_WORD_LEFT, "abc |"},
    {"word left deletes blanks only", "abc  |def", DELETE_WORD_LEFT, "abc|def"},
    {"word left one non-word character", "ab.|", DELETE_WORD_LEFT, "ab|"},
    {"word left word at line start", "cd|e", DELETE_WORD_LEFT, "|e"},
    {"word left at offset 0 joins", "ab\n|x", DELETE_WORD_LEFT, "ab|x"},
    {"word left multibyte word", "x ÿé|", DELETE_WORD_LEFT, "x |"},
    {"word left read-only", "ab|", DELETE_WORD_LEFT, "ab|", true},

    {"to eol", "ab|cd\nef", DELETE_TO_EOL, "ab|\nef"},
    {"to eol at line end", "ab|\ncd", DELETE_TO_EOL, "ab|\ncd"},
    {"to eol moves other cursor", "a|bc^d\ne", DELETE_TO_EOL, "a^|\ne"},
    {"to eol read-only", "a|b", DELETE_TO_EOL, "a|b", true},

    {"delete line", "ab\nc|d\nef", DELETE_LINE, "ab\n|ef"},
    {"delete first line", "a|b\ncd", DELETE_LINE, "|cd"},
    {"delete last line empties it", "ab\nc|d", DELETE_LINE, "ab\n|"},
    {"delete only line", "a|b", DELETE_LINE, "|"},
    {"delete line other cursor on it", "ab\nc^d|\nef", DELETE_LINE, "ab\n^|ef"},
    {"delete line other block after", "c|d\ne@f^", DELETE_LINE, "|e@f^"},
    {"delete line read-only", "a|b", DELETE_LINE, "a|b", true},
};

class Commands : public ModelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Commands, TextCursorAndOtherView) {
  const Case& c = GetParam();
  Model m(c.before, c.readonly);
  // Both counts are read after the model is built and compared as differences, so only the
  // command's own effect is measured.
  int beeps = screen->beeps;
  uint16_t changes = m.bp->nchanges;
  c.command();
  // The text comes back with its markers, so this one comparison covers the characters, the cursor
  // and the other view's cursor and block.
  EXPECT_EQ(m.TEXT(), c.after);
  // Holds for every case, since a deleted block takes its mark with it and no read-only case
  // starts with one.
  EXPECT_FALSE(m.me->marked);
  // Only a refusal beeps. Backspace at the start of the buffer is silent and still counts as a
  // change below.
  EXPECT_EQ(screen->beeps - beeps, c.readonly ? 1 : 0);
  // A command counts one change, unless it was refused.
  EXPECT_EQ(m.bp->nchanges - changes, c.readonly ? 0 : 1);
}

// The names contain blanks and hyphens, which gtest doesn't allow in test names, so they go
// through CASENAME and must still differ afterwards.
INSTANTIATE_TEST_SUITE_P(Line, Commands, ::testing::ValuesIn(kCases), CASENAME<Case>);

}  // namespace
}  // namespace model_test
