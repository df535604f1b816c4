// The block commands as a table: (text with anchor '[' and cursor '|', command) → (text,
// cursor, clipboard). Every command that changed the text is taken back by one Undo, marks
// included.
#include "block_fixture.h"

namespace model_test {
namespace {

// A row is one run of the parameterized test below: its modes are applied, the clipboard is
// seeded, the command runs, and text, clipboard and beep count are compared. What a row leaves out
// is still checked, because the defaults are expectations too. A row with just four values, such
// as "delete block", also claims that the clipboard still holds "OLD" and that nothing beeped.
// When the marked text changed, the run goes on to a single UNDO, which has to bring back the
// starting text.
struct Case {
  const char* name;
  const char* before;
  void (*command)();
  const char* after;
  // Null means that the clipboard must hold no text, while "" means an empty text is there, as
  // after "copy empty block".
  const char* clip = "OLD";       // the clipboard afterwards
  const char* clip_before = "OLD";  // null: the clipboard holds no text
  int beeps = 0;
  // Words are separated by blanks and can be combined, as in "exp ts=4". A word that the test body
  // does not look for has no effect and raises no error.
  const char* modes = "";  // "ro", "exp", "ts=4", "cutline", "noreplace"
};

// Values are positional, so a row that expects a beep has to spell out both clipboard texts first.
// Buffer lines end in \n but copied text has \r\n: "ab[c\nde\nf|g" yields "c\r\nde\r\nf". With
// ts=4, unindenting takes up to one tab stop from a line: "  \tx" becomes "x", and six blanks
// before y become two.
const Case kCases[] = {
    // Copy leaves the text and the block alone.
    {"copy within line", "a[bc|d", COPY, "a[bc|d", "bc"},
    {"copy backwards", "a|bc[d", COPY, "a|bc[d", "bc"},
    {"copy across lines", "ab[c\nde\nf|g", COPY, "ab[c\nde\nf|g", "c\r\nde\r\nf"},
    {"copy ending at offset 0", "x\nab[c\nde\n|fg", COPY, "x\nab[c\nde\n|fg", "c\r\nde\r\n"},
    {"copy to buffer end", "a[b\ncd|", COPY, "a[b\ncd|", "b\r\ncd"},
    {"copy empty block", "a[|b", COPY, "a[|b", ""},
    {"copy multibyte", "é[€ı|x", COPY, "é[€ı|x", "€ı"},
    {"copy without block", "a|b", COPY, "a|b", "OLD", "OLD", 1},
    {"copy read-only", "a[b|c", COPY, "a[b|c", "b", "OLD", 0, "ro"},
    {"copy takes line when asked", "ab\nc|d\nef", COPY, "ab\nc|d\nef", "cd\r\n", "OLD", 0, "cutline"},
    {"copy line", "ab\nc|d\nef", COPY_LINE, "ab\nc|d\nef", "cd\r\n"},
    {"copy last line", "ab\nc|d", COPY_LINE, "ab\nc|d", "cd"},
    {"copy empty last line leaves clipboard", "ab\n|", COPY_LINE, "ab\n|"},
    {"copy line keeps block", "a[b\nc|d", COPY_LINE, "a[b\nc|d", "cd"},

    {"cut within line", "a[bc|d", CUT, "a|d", "bc"},
    {"cut backwards across lines", "a|b\nc[d", CUT, "a|d", "b\r\nc"},
    {"cut across lines", "ab[c\nde\nf|g", CUT, "ab|g", "c\r\nde\r\nf"},
    {"cut ending at offset 0", "ab[c\n|de", CUT, "ab|de", "c\r\n"},
    {"cut to buffer end", "a[b\ncd|", CUT, "a|", "b\r\ncd"},
    {"cut whole buffer", "[ab\ncd|", CUT, "|", "ab\r\ncd"},
    {"cut multibyte", "é[€|x", CUT, "é|x", "€"},
    {"cut without block", "a|b", CUT, "a|b", "OLD", "OLD", 1},
    {"cut read-only", "a[b|c", CUT, "a[b|c", "OLD", "OLD", 1, "ro"},
    {"cut takes line when asked", "a|b\ncd", CUT, "|cd", "ab\r\n", "OLD", 0, "cutline"},
    {"cut line", "ab\nc|d\nef", CUT_LINE, "ab\n|ef", "cd\r\n"},
    {"cut first line", "a|b\ncd", CUT_LINE, "|cd", "ab\r\n"},
    {"cut last line keeps it empty", "ab\nc|d", CUT_LINE, "ab\n|", "cd"},
    {"cut empty last line does nothing", "ab\n|", CUT_LINE, "ab\n|"},
    {"cut line read-only", "a|b\nc", CUT_LINE, "a|b\nc", "OLD", "OLD", 1, "ro"},

    {"delete block", "a[bc|d", DELETE_BLOCK, "a|d"},
    {"delete block across lines", "a|b\nc\nd[e", DELETE_BLOCK, "a|e"},
    {"delete without block", "a|b", DELETE_BLOCK, "a|b"},
    {"delete read-only", "a[b|c", DELETE_BLOCK, "a[b|c", "OLD", "OLD", 1, "ro"},

    {"paste", "a|b", PASTE, "a|xyb", "xy", "xy"},
    {"paste lines", "a|b", PASTE, "a|x\ny\nb", "x\r\ny\r\n", "x\r\ny\r\n"},
    {"paste lone line ends", "a|b", PASTE, "a|x\ny\n\nzb", "x\ny\r\rz", "x\ny\r\rz"},
    {"paste replaces block", "a[bc|d", PASTE, "a|Xd", "X", "X"},
    {"paste before block", "a[b\nc|d", PASTE, "a|Xb\ncd", "X", "X", 0, "noreplace"},
    {"paste multibyte", "|€", PASTE, "|ı€", "ı", "ı"},
    {"paste empty clipboard", "a|b", PASTE, "a|b", nullptr, nullptr},
    {"paste read-only", "a|b", PASTE, "a|b", "X", "X", 1, "ro"},

    {"indent with tabs", "[ab\n\ncd\n|ef", INDENT_BLOCK, "[\tab\n\n\tcd\n|ef"},
    {"indent with blanks", "[ab\ncd\n|", INDENT_BLOCK, "[    ab\n    cd\n|", "OLD", "OLD", 0, "exp ts=4"},
    {"indent from mid line", "a[b\ncd\ne|f", INDENT_BLOCK, "a[b\n\tcd\n\te|f"},
    {"indent cursor first", "|ab\nc[d", INDENT_BLOCK, "|\tab\n\tc[d"},
    {"indent within a line", "a[b|c", INDENT_BLOCK, "a[b|c"},
    {"indent read-only", "[ab\n|c", INDENT_BLOCK, "[ab\n|c", "OLD", "OLD", 1, "ro"},
    {"unindent", "[\tab\n    cd\n  \tx\n      y\n|ef", UNINDENT_BLOCK, "[ab\ncd\nx\n  y\n|ef", "OLD",
     "OLD", 0, "ts=4"},
    {"unindent tab after blank tab", "[\t\tab\n|", UNINDENT_BLOCK, "[\tab\n|"},
    {"unindent end line up to block end", "[  a\n    |b", UNINDENT_BLOCK, "[a\n|b"},
    {"unindent end line keeps text after end", "[  a\n  |  b", UNINDENT_BLOCK, "[a\n|  b"},
    {"unindent anchor last", "|  a\n  b[c", UNINDENT_BLOCK, "|a\nb[c"},
    {"unindent read-only", "[  ab\n|c", UNINDENT_BLOCK, "[  ab\n|c", "OLD", "OLD", 1, "ro"},

    {"uppercase at cursor", "a|bc", UPPERCASE, "a|Bc"},
    {"uppercase multibyte block", "[éa€ıσ|x", UPPERCASE, "[ÉA€ıΣ|x"},
    {"lowercase across lines", "x[ÀB\nCDẞ\nE|F", LOWERCASE, "x[àb\ncdẞ\ne|F"},
    {"change case", "|aB é\nÉ[z", CHANGE_CASE, "|Ab É\né[z"},
    {"case leaves invalid bytes", "[\xC3x\xFF|", UPPERCASE, "[\xC3X\xFF|"},
    {"case read-only", "[ab|", UPPERCASE, "[ab|", "OLD", "OLD", 1, "ro"},

    {"unmark returns to anchor", "a[bc|d", UNMARK_BLOCK, "a|bcd"},
};

// The blanks put around both strings make this a whole-word search: "exp ts=4" becomes " exp ts=4
// ", in which " ts=4 " is found even at the end. Empty modes give two blanks, which match no word.
bool HAS(const char* modes, const char* word) {
  std::string m = std::string(" ") + modes + " ";
  return m.find(std::string(" ") + word + " ") != std::string::npos;
}

class BlockCommands : public BlockTest, public ::testing::WithParamInterface<Case> {};

TEST_P(BlockCommands, TextCursorAndClipboard) {
  const Case& c = GetParam();
  // These two switches are in the global CONFIG, whereas ro, exp and ts=4 affect just the buffer
  // of this run.
  if (HAS(c.modes, "cutline")) CONFIG.cutline = 1;
  if (HAS(c.modes, "noreplace")) CONFIG.typereplaces = 0;
  Model m(c.before, HAS(c.modes, "ro"));
  if (HAS(c.modes, "exp")) m.bp->mode |= MODE_EXPANDTABS;
  if (HAS(c.modes, "ts=4")) m.bp->tabsize = 4;
  SET_CLIPBOARD(c.clip_before);
  const std::string before = m.TEXT();

  c.command();
  // TEXT() writes the anchor and cursor marks into the string, so this one comparison also catches
  // a misplaced cursor or a block that should have been dropped.
  EXPECT_EQ(m.TEXT(), c.after);
  auto clip = CLIPBOARD();
  if (c.clip) {
    // This has to be an ASSERT, since it ends the test before the next line dereferences an empty
    // optional.
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, c.clip);
  } else {
    EXPECT_FALSE(clip.has_value());
  }
  EXPECT_EQ(screen->beeps, c.beeps);

  // "copy read-only" expects no beep and so skips this check: copying is allowed there, and only
  // refused commands are tested for leftovers.
  if (c.beeps && HAS(c.modes, "ro")) {
    EXPECT_EQ(m.bp->nundo, 0u) << "a refused command left an undo record";
    EXPECT_EQ(m.bp->nchanges, 0);
  }
  // The marks count as a change here. "unmark returns to anchor" keeps its letters but turns
  // "a[bc|d" into "a|bcd", so UNDO has to restore the block as well.
  if (std::string(c.after) != before) {
    UNDO();
    EXPECT_EQ(m.TEXT(), before) << "undo did not restore the text";
    // The count is not reset after the command, so an unchanged total shows that UNDO itself did
    // not beep.
    EXPECT_EQ(screen->beeps, c.beeps);
  }
}

// GoogleTest needs the names from CASENAME to be unique within the suite, so two rows must not end
// up with the same one.
INSTANTIATE_TEST_SUITE_P(Block, BlockCommands, ::testing::ValuesIn(kCases), CASENAME<Case>);

}  // namespace
}  // namespace model_test
