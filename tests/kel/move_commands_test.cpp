// The movement and selection commands over small texts: each from a few places, alone and in
// runs, with the goal column, blocks, words and multi-byte characters.
#include <functional>

#include "display_fixture.h"

namespace model_test {
namespace {

using Command = void (*)();

// One run of commands over a small text. The text after it uses the same marks as the text before,
// so a case states the expected bytes, cursor and block together.
struct MoveCase {
  const char* name;
  // The cursor may stand on either side of the anchor: "a[bc|d" marks bc with the cursor at its
  // end, "|ab[cd" marks ab with the cursor at its start. Without a '[' there is no block.
  const char* before;  // '|' the cursor, '[' the anchor of a marked block
  // Run in order on the same view, each seeing what the one before left behind.
  std::vector<Command> commands;
  const char* after;
  // Total for the whole run. The default of 0 is checked as well, so a left at the buffer start
  // must stay silent while an up from the first line must beep once.
  int beeps = 0;
  // With 8, the x of "\tx" stands at column 8 and the place after it at column 9.
  uint16_t tabsize = 8;
};

// gtest finds this by the type of its argument, so it has to stay in the namespace of MoveCase.
// Without it, a failure would print the raw bytes of the struct instead of the case's name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// Vertical moves aim at a goal in cells, not bytes. From column 10, a down onto "abc" stops at 3
// and the next down returns to 10; a left in between makes 2 the new goal. Column 4 inside a tab
// lands after the tab, and column 4 on two ideographs lands after both, 6 bytes in. With a block
// marked, up counts from its start and down from its end, whichever side the cursor is on. A hex
// escape swallows any hex digits that follow, so a letter from a to f after one needs a new string
// literal.
const MoveCase kMoveCases[] = {
    // The goal column across short lines and tabs.
    {"down to a short line ends there", "0123456789|abc\nabc\n0123456789abcdef", {CURSOR_DOWN},
     "0123456789abc\nabc|\n0123456789abcdef"},
    {"down twice comes back to the goal", "0123456789|abc\nabc\n0123456789abcdef",
     {CURSOR_DOWN, CURSOR_DOWN}, "0123456789abc\nabc\n0123456789|abcdef"},
    {"a left between takes a new goal", "0123456789|abc\nabc\n0123456789abcdef",
     {CURSOR_DOWN, CURSOR_LEFT, CURSOR_DOWN}, "0123456789abc\nabc\n01|23456789abcdef"},
    {"down into a tab lands after it", "0123|456789\n\tx", {CURSOR_DOWN}, "0123456789\n\t|x"},
    {"up from after a tab keeps its column", "\tx|\n0123456789ab", {CURSOR_DOWN, CURSOR_UP},
     "\tx|\n0123456789ab"},
    {"goal through a tab and back", "0123456789|ab\n\tx\n0123456789ab",
     {CURSOR_DOWN, CURSOR_DOWN}, "0123456789ab\n\tx\n0123456789|ab"},
    {"goal in cells of wide characters", "abcd|e\n\xE4\xB8\xAD\xE6\x96\x87x",
     {CURSOR_DOWN}, "abcde\n\xE4\xB8\xAD\xE6\x96\x87|x"},
    {"up from the first line beeps", "ab|c\nd", {CURSOR_UP}, "ab|c\nd", 1},
    {"down from the last line beeps", "a\nb|c", {CURSOR_DOWN}, "a\nb|c", 1},
    {"up from a block starts at its start", "abc\nb[cd\nef|g", {CURSOR_UP}, "a|bc\nbcd\nefg"},
    {"down from a block starts at its end", "a|bc\nde[f\nghij\nk", {CURSOR_DOWN},
     "abc\ndef\ngh|ij\nk"},
    {"select line down", "a|bc\ndef\ng", {SELECT_LINE_DOWN}, "a[bc\nd|ef\ng"},
    {"select line up twice", "abc\ndef\ng|", {SELECT_LINE_UP, SELECT_LINE_UP}, "a|bc\ndef\ng["},

    // Characters, whole: wide ones, marks with their character, invalid bytes.
    {"left from a line start to the end of the one before", "ab\n|cd", {CURSOR_LEFT}, "ab|\ncd"},
    {"left at the buffer start", "|ab", {CURSOR_LEFT}, "|ab"},
    {"right from a line end to the next line", "ab|\ncd", {CURSOR_RIGHT}, "ab\n|cd"},
    {"right at the buffer end", "ab\ncd|", {CURSOR_RIGHT}, "ab\ncd|"},
    {"right over a wide character", "|\xE4\xB8\xAD" "x", {CURSOR_RIGHT}, "\xE4\xB8\xAD|x"},
    {"right over a character with its marks", "|e\xCC\x81\xCC\x80x", {CURSOR_RIGHT},
     "e\xCC\x81\xCC\x80|x"},
    {"left onto the character of the marks", "e\xCC\x81|x", {CURSOR_LEFT}, "|e\xCC\x81x"},
    {"right over an invalid byte", "|\xFF\xE4" "a", {CURSOR_RIGHT, CURSOR_RIGHT},
     "\xFF\xE4|a"},
    {"left with a block goes to its start", "a[bc|d", {CURSOR_LEFT}, "a|bcd"},
    {"right with a block goes to its end", "x\na|b\nc\nd\ne\nf[g\nh", {CURSOR_RIGHT},
     "x\nab\nc\nd\ne\nf|g\nh"},
    {"select right twice", "|abc", {SELECT_CHAR_RIGHT, SELECT_CHAR_RIGHT}, "[ab|c"},
    {"select left over a line end", "ab\n|cd", {SELECT_CHAR_LEFT}, "ab|\n[cd"},
    {"select grows one block", "a|bcd", {SELECT_CHAR_RIGHT, SELECT_TO_EOL}, "a[bcd|"},
    {"a plain move drops the block", "a[bc|d", {END_OF_LINE}, "abcd|"},

    // Line and buffer ends.
    {"home", "ab|cd", {BEGINNING_OF_LINE}, "|abcd"},
    {"end", "ab|cd\nx", {END_OF_LINE}, "abcd|\nx"},
    {"select to line start", "ab|cd", {SELECT_TO_BOL}, "|ab[cd"},
    {"select to line end", "ab|cd", {SELECT_TO_EOL}, "ab[cd|"},
    {"buffer start", "ab\nc|d\nef", {BEGINNING_OF_BUFFER}, "|ab\ncd\nef"},
    {"buffer end", "ab\nc|d\nef", {END_OF_BUFFER}, "ab\ncd\nef|"},
    {"select to the top", "ab\nc|d\nef", {SELECT_TO_TOP}, "|ab\nc[d\nef"},
    {"select to the end", "ab\nc|d\nef", {SELECT_TO_END}, "ab\nc[d\nef|"},
    {"select all", "ab\nc|d\nef", {SELECT_ALL}, "[ab\ncd\nef|"},
    {"block start", "ab\nc[d\ne|f", {BEGINNING_OF_BLOCK}, "ab\nc|d\nef"},
    {"block start without a block", "ab|c", {BEGINNING_OF_BLOCK}, "ab|c"},

    // Words: delimiters, blanks, line ends and other scripts.
    {"word right stops after the underscore", "|foo_bar baz", {WORD_RIGHT}, "foo_|bar baz"},
    {"word right to the next word", "foo_|bar baz", {WORD_RIGHT}, "foo_bar |baz"},
    {"word right stops at the line end", "|a   \nb", {WORD_RIGHT}, "a   |\nb"},
    {"word right from a line end onto the next line", "ab|\n  cd", {WORD_RIGHT}, "ab\n  |cd"},
    {"word right from a line end onto a word", "ab|\ncd", {WORD_RIGHT}, "ab\n|cd"},
    {"word right from blanks", "ab|  cd", {WORD_RIGHT}, "ab  |cd"},
    {"word right over a delimiter run", "|a.,;b", {WORD_RIGHT}, "a.,;|b"},
    {"word right over letters of other scripts", "|\xC3\xA9t\xC3\xA9 x", {WORD_RIGHT},
     "\xC3\xA9t\xC3\xA9 |x"},
    {"word right over a word with marks", "|e\xCC\x81t x", {WORD_RIGHT}, "e\xCC\x81t |x"},
    {"word right over ideographs", "|\xE4\xB8\xAD\xE6\x96\x87 x", {WORD_RIGHT},
     "\xE4\xB8\xAD\xE6\x96\x87 |x"},
    {"word right at the buffer end", "ab|", {WORD_RIGHT}, "ab|"},
    {"word left to the word start", "foo bar|", {WORD_LEFT}, "foo |bar"},
    {"word left over blanks", "foo  |bar", {WORD_LEFT}, "|foo  bar"},
    {"word left from a line start", "ab\n|cd", {WORD_LEFT}, "ab|\ncd"},
    {"word left over a delimiter", "ab.|", {WORD_LEFT}, "|ab."},
    {"word left to the buffer start", "  |ab", {WORD_LEFT}, "|  ab"},
    {"word left over letters of other scripts", "x \xC3\xA9t\xC3\xA9|", {WORD_LEFT},
     "x |\xC3\xA9t\xC3\xA9"},
    {"word left stops at a delimiter", "foo_bar|", {WORD_LEFT}, "foo_|bar"},
    {"select word right", "|ab cd", {SELECT_WORD_RIGHT}, "[ab |cd"},
    {"select word left over a line end", "ab\n|cd", {SELECT_WORD_LEFT}, "ab|\n[cd"},

    // Words and white space under the cursor (the double click).
    {"select the word", "a b|cd e", {SELECT_WORD}, "a [bcd| e"},
    {"select the word from its start", "a |bcd e", {SELECT_WORD}, "a [bcd| e"},
    {"select the word stays on its line", "ab|c\nde", {SELECT_WORD}, "[abc|\nde"},
    {"select a word of other letters", "x \xC3\xA9|t y", {SELECT_WORD}, "x [\xC3\xA9t| y"},
    {"no word on a blank", "a | b", {SELECT_WORD}, "a | b"},
    {"no word on a byte of another code page", "x |\xE9t", {SELECT_WORD}, "x |\xE9t"},
    {"no word at a line end", "ab|", {SELECT_WORD}, "ab|"},
    {"select white space", "ab | \tcd", {SELECT_WHITESPACE}, "ab[  \t|cd"},
    {"select white space at the line start", "| \tab", {SELECT_WHITESPACE}, "[ \t|ab"},
    {"select white space to the line end", "ab  |  \ncd", {SELECT_WHITESPACE}, "ab[    |\ncd"},
    {"no white space on a letter", "a|b c", {SELECT_WHITESPACE}, "a|b c"},

    // Lines and paragraphs.
    {"select line", "ab\nc|d\nef", {SELECT_LINE}, "ab\n|cd\n[ef"},
    {"select line after a vertical move", "a|bc\ndef\ng", {CURSOR_DOWN, SELECT_LINE},
     "abc\n|def\n[g"},
    {"select the last line", "ab\nc|d", {SELECT_LINE}, "ab\n|cd["},
    {"paragraph start", "p1\n\nab\nc|d", {BEGINNING_OF_PARAGRAPH}, "p1\n\n|ab\ncd"},
    {"paragraph start from an empty line", "ab\ncd\n\n|\nx", {BEGINNING_OF_PARAGRAPH},
     "|ab\ncd\n\n\nx"},
    {"paragraph start from its first line", "x\n\na|b\nc", {BEGINNING_OF_PARAGRAPH},
     "x\n\n|ab\nc"},
    {"paragraph start on the first line", "a|b\ncd", {BEGINNING_OF_PARAGRAPH}, "|ab\ncd"},
    {"paragraph of blank lines is one", "ab\n  \nc|d", {BEGINNING_OF_PARAGRAPH},
     "|ab\n  \ncd"},
    {"paragraph start over empty lines to the first", "\n\n|", {BEGINNING_OF_PARAGRAPH},
     "|\n\n"},

    // Rows of the window (5 rows, the first line at the top).
    {"bottom of window keeps the column", "01|23\na\nb\nc\n0123\nx", {BOTTOM_OF_WINDOW},
     "0123\na\nb\nc\n01|23\nx"},
    {"bottom of a short buffer", "01|23\na", {BOTTOM_OF_WINDOW}, "0123\na|"},
    {"top of window keeps the column", "0123\na\nb\nc\n012|3\nx", {TOP_OF_WINDOW},
     "012|3\na\nb\nc\n0123\nx"},
};

// Joins the view fixture with the case, so each row of the table runs as a test of its own with a
// fresh set-up.
class Moves : public ViewTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, CursorAndBlock) {
  const MoveCase& c = GetParam();
  Model m(c.before);
  // Set before the view is shown, so that no column is worked out with another tab size.
  m.bp->tabsize = c.tabsize;
  SHOW(m.me, 0, 0, 20, 5);
  FOCUS(m.me);
  // Taken after the view is shown and focused, so only beeps from the commands count.
  int beeps = screen->beeps;
  for (Command cmd : c.commands) {
    // Cleared before each command, so that what is in it afterwards was set by that command alone.
    // A command that sets nothing thus ends a run of vertical moves.
    THISFLAG = 0;
    cmd();
    // Hands the command's flags to the next one, which is how a second down can know that it
    // continues the first and keep the goal column. Without this step, "down twice comes back to
    // the goal" would start afresh from column 3.
    LASTFLAG = THISFLAG;
    // Done after every command, not just at the end, so that the next one starts from a view
    // brought up to date and the column checked below is current.
    UPDATE_DISPLAY();
  }
  // The marks are written back into the text, so this one comparison also fails if a movement
  // changes a byte, loses a block or leaves one behind.
  EXPECT_EQ(m.TEXT(), c.after);
  EXPECT_EQ(screen->beeps - beeps, c.beeps);
  // The caret stands on the cursor's cell.
  EXPECT_EQ(m.me->col, WHATCOL(m.me, m.me->dotp, m.me->doto) - m.me->leftcol);
}

// The test names are made from the case names, and gtest refuses duplicates, so a new row needs a
// name of its own.
INSTANTIATE_TEST_SUITE_P(Move, Moves, ::testing::ValuesIn(kMoveCases), CASENAME<MoveCase>);

}  // namespace
}  // namespace model_test
