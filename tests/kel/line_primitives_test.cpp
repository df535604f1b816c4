// The line primitives: what each does to the text, the cursor and the other view's cursor,
// anchor and block.
#include <functional>

#include "kel/core/line.h"
#include "kel/screen/display_status.h"
#include "model_fixture.h"

namespace model_test {
namespace {

// One row of the table. In `before` and `after`, `|` is the cursor of the view that acts, `^` the
// other view's cursor and `@` its anchor, so one string comparison checks text and positions
// together. Where marks share a place, `after` has to list them in the order `@`, `^`, `|`, as in
// "a@^|f".
struct Case {
  const char* name;
  const char* before;
  std::function<int()> op;
  const char* after;
  // A result of 0 does not imply an unchanged text: asked to delete 9 from "a|b\nc", LDELETE
  // removes the three units there are and still gives 0.
  int result = 1;
  bool readonly = false;
};

// Returns a closure because the insertion has to wait until the row's Model exists. It keeps only
// the pointer, so `s` must outlive the table, as a literal does. The length is in bytes, two for
// "é".
auto Insert(const char* s) {
  return [s] { return INSERTTEXT(s, static_cast<uint32_t>(std::strlen(s))); };
}
// The count runs across lines: from "a|b\nc^d\ne@f", 6 takes b, a line end, c, d, a line end and
// e, so both marks of the other view fall back to the cut.
auto Ldelete(unsigned long n) {
  return [n] { return LDELETE(n); };
}

// For insertions and breaks, a position of the other view beyond the cursor moves with its text,
// and one exactly at the cursor stays. Inserting "xy" at offset 1 takes a mark from 2 to 4 but
// leaves a mark at 1. A break at offset 1 turns marks at 2 and 3 into 1 and 2 on the new line.
const Case kCases[] = {
    // Inserting text.
    {"insert mid-line", "ab|cd", Insert("xy"), "abxy|cd"},
    {"insert into empty buffer", "|", Insert("xy"), "xy|"},
    {"insert nothing", "a|b", Insert(""), "a|b"},
    {"insert at end of last line", "ab\ncd|", Insert("é"), "ab\ncdé|"},
    {"insert before other cursor", "a|b^c", Insert("xy"), "axy|b^c"},
    {"insert at other cursor leaves it before", "a^|b", Insert("xy"), "a^xy|b"},
    {"insert before other block", "a|b@cd^e", Insert("xy"), "axy|b@cd^e"},
    {"insert inside other block", "a@b|c^d", Insert("xy"), "a@bxy|c^d"},
    {"insert on another line", "a|b\nc@d^", Insert("xy"), "axy|b\nc@d^"},
    {"insert refused read-only", "ab|c", Insert("xy"), "ab|c", 0, true},

    // Breaking lines.
    {"break mid-line", "ab|cd", INSERTCR, "ab\n|cd"},
    {"break at start", "|ab", INSERTCR, "\n|ab"},
    {"break at end of last line", "ab|", INSERTCR, "ab\n|"},
    {"break empty buffer", "|", INSERTCR, "\n|"},
    {"break first line of several", "a|b\ncd", INSERTCR, "a\n|b\ncd"},
    {"break moves other positions after it", "a|b^c@d", INSERTCR, "a\n|b^c@d"},
    {"break leaves other position at it", "a^|b", INSERTCR, "a^\n|b"},
    {"break before other block on next line", "a|b\n@c^d", INSERTCR, "a\n|b\n@c^d"},
    {"break refused read-only", "a|b", INSERTCR, "a|b", 0, true},

    // Deleting a character: a whole UTF-8 sequence, an invalid byte alone.
    {"delete char", "a|bc", DELETE_CHAR, "a|c"},
    {"delete char two-byte", "a|éb", DELETE_CHAR, "a|b"},
    {"delete char three-byte", "a|€b", DELETE_CHAR, "a|b"},
    {"delete char four-byte", "a|\xF0\x9F\x98\x80" "b", DELETE_CHAR, "a|b"},
    {"delete char invalid byte", "a|\xFF\xC3\xA9", DELETE_CHAR, "a|é"},
    {"delete char truncated sequence", "a|\xE2\x82" "b", DELETE_CHAR, "a|\x82" "b"},
    {"delete char at end of line", "ab|\ncd", DELETE_CHAR, "ab|\ncd", 0},
    {"delete char empty buffer", "|", DELETE_CHAR, "|", 0},
    {"delete char before other cursor", "a|bc^d", DELETE_CHAR, "a|c^d"},
    {"delete char other cursor right after", "a|b^c", DELETE_CHAR, "a^|c"},
    {"delete char before other block", "|ab@c^d", DELETE_CHAR, "|b@c^d"},
    {"delete char other block around it", "@a|bc^", DELETE_CHAR, "@a|c^"},
    {"delete char refused read-only", "a|b", DELETE_CHAR, "a|b", 0, true},

    // Joining lines.
    {"join at end", "ab|\ncd", DELETECR, "ab|cd"},
    {"join keeps cursor where it is", "a|b\ncd", DELETECR, "a|bcd"},
    {"join first two of three", "a|\nb\nc", DELETECR, "a|b\nc"},
    {"join empty lines", "|\n", DELETECR, "|"},
    {"join on last line does nothing", "ab\ncd|", DELETECR, "ab\ncd|", 0},
    {"join carries other cursor", "ab|\nc^d", DELETECR, "ab|c^d"},
    {"join onto last line keeps other block", "ab|\n@c^d", DELETECR, "ab@|c^d"},
    {"join other block spanning the line end", "a@b|\ncd^", DELETECR, "a@b|cd^"},
    {"join refused read-only", "a|\nb", DELETECR, "a|\nb", 0, true},

    // Deleting forward, a byte or a line end each.
    {"ldelete within line", "a|bcd", Ldelete(2), "a|d"},
    {"ldelete zero", "a|b", Ldelete(0), "a|b"},
    {"ldelete to line end", "a|bc\nde", Ldelete(2), "a|\nde"},
    {"ldelete the line end", "a|bc\nde", Ldelete(3), "a|de"},
    {"ldelete across lines", "a|b\nc\nd", Ldelete(5), "a|"},
    {"ldelete a whole multibyte character", "a|éb", Ldelete(2), "a|b"},
    {"ldelete past the end gives 0", "a|b\nc", Ldelete(9), "a|", 0},
    {"ldelete at end of buffer gives 0", "ab|", Ldelete(1), "ab|", 0},
    {"ldelete other cursor inside", "a|b\nc^d\ne@f", Ldelete(6), "a@^|f"},
    {"ldelete other cursor after end", "a|b\ncd^e", Ldelete(3), "a|d^e"},
    {"ldelete other positions before", "@a^b|cd", Ldelete(1), "@a^b|d"},
    {"ldelete refused read-only", "a|b", Ldelete(1), "a|b", 0, true},
};

class Primitives : public ModelTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Primitives, TextCursorAndOtherView) {
  const Case& c = GetParam();
  // Built before the operation runs, since `op` is handed no buffer or view to work on.
  Model m(c.before, c.readonly);
  int beeps = screen->beeps;
  EXPECT_EQ(c.op(), c.result);
  EXPECT_EQ(m.TEXT(), c.after);
  // Only the read-only refusal beeps in this table. A deletion with nothing to delete, such as
  // DELETE_CHAR at a line end, returns 0 silently.
  EXPECT_EQ(screen->beeps - beeps, c.readonly ? 1 : 0);
  EXPECT_TRUE(screen->message_boxes.empty());
  // A change marks the buffer modified; a refused or empty one does not.
  bool changed = std::string(c.before) != c.after;
  // Taken from the strings, not from the result, because a deletion cut short by the end of the
  // buffer returns 0 and yet modifies it. This relies on each row that leaves the text alone also
  // leaving every mark alone.
  EXPECT_EQ((m.bp->flags & BF_MODIFIED) != 0, changed);
}

INSTANTIATE_TEST_SUITE_P(Line, Primitives, ::testing::ValuesIn(kCases), CASENAME<Case>);

TEST_F(ModelTest, ChangesFlagEveryViewOfTheBuffer) {
  Model m("ab|c\nd^");
  // Cleared so that the exact comparisons below see only what the next primitive sets; the same is
  // done again before the break.
  m.me->flags = m.you->flags = 0;
  ASSERT_EQ(INSERTCHAR('x'), 1);
  // With two views every change repaints them whole.
  EXPECT_EQ(m.me->flags, WFLINE | WFHARD);
  EXPECT_EQ(m.you->flags, WFLINE | WFHARD);
  m.me->flags = m.you->flags = 0;
  ASSERT_EQ(INSERTCR(), 1);
  EXPECT_EQ(m.me->flags, WFRENUMBER | WFHARD | WFREFRAME);
  EXPECT_EQ(m.bp->nlines, 3u);
}

// The counterpart of the test above: without a `^` there is no second view, and the change sets
// WFLINE without WFHARD.
TEST_F(ModelTest, OneViewGetsOnlyTheFlagsOfTheChange) {
  Model m("ab|c");
  m.me->flags = 0;
  ASSERT_EQ(DELETE_CHAR(), 1);
  EXPECT_EQ(m.me->flags, WFLINE);
}

TEST_F(ModelTest, JoiningTheLastLineMovesTopLineAndPositionsOntoTheJoin) {
  // The line that goes is the buffer's last: nothing may be left on it, nor moved past it.
  Model m("one|\ntw^o");
  m.you->linep = m.LINEAT(1);
  m.you->markp = m.LINEAT(1);
  // The anchor is at the end of "two", so the join has to add the 3 bytes of "one" and give 6. It
  // is checked directly because no block is marked and TEXT() shows no `@` for it.
  m.you->marko = 3;
  ASSERT_EQ(DELETECR(), 1);
  EXPECT_EQ(m.you->linep, m.bp->firstp);
  EXPECT_EQ(m.TEXT(), "one|tw^o");
  EXPECT_EQ(m.you->markp, m.bp->firstp);
  EXPECT_EQ(m.you->marko, 6u);
}

TEST_F(ModelTest, DeletingLinesMovesOtherTopLineToTheJoin) {
  Model m("a|\nb\nc\nd^");
  // The other view's top line is c, one of the lines that go. Left there, it would point at a line
  // no longer in the buffer.
  m.you->linep = m.LINEAT(2);
  ASSERT_EQ(LDELETE(4), 1);  // the line end, b, its line end and c
  EXPECT_EQ(m.TEXT(), "a|\nd^");
  EXPECT_EQ(m.you->linep, m.bp->firstp);
  EXPECT_EQ(m.bp->nlines, 2u);
}

// The limit is on the bytes of the resulting line. "abcd" with 3 more would be 7 and is refused
// whole; joining "abcde" and "fg" would also be 7. LDELETE(1) at a line end is that same join, so
// it is refused too, each with its own beep.
TEST_F(ModelTest, TooLongALineIsRefusedAndSaid) {
  NMAXLINE = 6;
  {
    Model m("abc|d\nef");
    EXPECT_EQ(INSERTTEXT("xyz", 3), 0);
    EXPECT_EQ(m.TEXT(), "abc|d\nef");
    EXPECT_EQ(SZSTATUS, " Line too long");
    EXPECT_EQ(INSERTTEXT("xy", 2), 1);  // six is still allowed
    EXPECT_EQ(m.TEXT(), "abcxy|d\nef");
  }
  {
    Model m("abcde|\nfg");
    int beeps = screen->beeps;
    EXPECT_EQ(DELETECR(), 0);
    EXPECT_EQ(LDELETE(1), 0);
    EXPECT_EQ(m.TEXT(), "abcde|\nfg");
    EXPECT_EQ(screen->beeps - beeps, 2);
  }
}

TEST_F(ModelTest, LackOfMemoryIsReportedOnceAndChangesNothing) {
  struct Op {
    const char* before;
    std::function<int()> op;
  };
  // The last row would remove b and then join the lines. Its text must come back whole, so the
  // failure has to be met before b is taken out.
  const Op ops[] = {
      {"ab|c", [] { return INSERTTEXT("xyz", 3); }},
      {"ab|c", INSERTCR},
      {"ab|\ncd", DELETECR},
      {"a|b\ncd", [] { return LDELETE(2); }},
  };
  for (const Op& o : ops) {
    Model m(o.before);
    screen->message_boxes.clear();
    screen->answer(IDOK);
    // Reset for each row, since the previous one leaves it at 1 and the check at the end would
    // pass on the old value.
    MEM_ERROR = 0;
    // Set only after the Model is built, which needs allocations of its own, and lifted right
    // after the operation so that the checks run normally.
    NXALLOCLEFT = 0;
    EXPECT_EQ(o.op(), 0) << o.before;
    NXALLOCLEFT = -1;
    EXPECT_EQ(m.TEXT(), o.before);
    ASSERT_EQ(screen->message_boxes.size(), 1u) << o.before;
    EXPECT_EQ(screen->message_boxes[0].text, "Insufficient memory.");
    EXPECT_EQ(screen->message_boxes[0].caption, "Varnel Editor");
    EXPECT_EQ(MEM_ERROR, 1);
    EXPECT_FALSE(m.bp->flags & BF_MODIFIED);
  }
}

TEST_F(ModelTest, TypingIntoALineReadFromAChunkLeavesTheChunkAlone) {
  // Two lines share one area, as lines read from a file do; the first outgrows its part.
  Model m("|");
  char* chunk = static_cast<char*>(XALLOC(m.bp, 64));
  std::memcpy(chunk, "0123456789abcdefghij\nnext line\n", 31);
  LINE* first = m.bp->firstp;
  // The second line's text starts at byte 21, after the first line's 20 bytes and its line end.
  // Links, sizes and `nlines` are set by hand, so they have to agree with each other before any
  // primitive runs.
  auto* second = static_cast<LINE*>(XALLOC(m.bp, sizeof(LINE)));
  *second = LINE{0, 0, nullptr, first, 10, 9, chunk + 21};
  first->text = chunk;
  first->used = 20;
  first->size = 21;
  first->nextp = second;
  m.bp->nlines = 2;
  m.me->doto = 20;
  // Grows the line from 20 to 60 bytes, well over its size of 21, so the text has to move to an
  // area of its own.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(INSERTCHAR('x'), 1);
  EXPECT_NE(first->text, chunk);
  // Whatever comes from the heap now may reuse the old area, never the second line's text.
  for (int i = 0; i < 8; ++i) std::memset(XALLOC(m.bp, 16), 0x55, 16);
  EXPECT_EQ(std::string(second->text, second->used), "next line");
  EXPECT_EQ(std::string(first->text, first->used),
            "0123456789abcdefghij" + std::string(40, 'x'));
}

}  // namespace
}  // namespace model_test
