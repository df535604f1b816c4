// Refusals and failures: a read-only buffer, a refused insertion or join, margins that mean
// no wrapping, a view of one row, characters a line cannot hold.
#include <functional>

#include "kel/core/line.h"
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "typing_fixture.h"

namespace model_test {
namespace {

struct Refusal {
  const char* name;
  const char* before;
  const char* modes;
  const char* keys;
  const char* after;  // moves that a read-only buffer allows still happen
  int beeps;
};

const Refusal kReadOnly[] = {
    {"typing", "ab|c", "ro", "x", "ab|c", 1},
    {"typing over block", "a[bc|d", "ro", "x", "a[bc|d", 1},
    {"overwrite", "a|bc", "ro ovr", "x", "a|bc", 1},
    {"enter", "ab|c", "ro", "{Enter}", "ab|c", 1},
    {"enter autoindent", "  ab|c", "ro ai", "{Enter}", "  ab|c", 1},
    {"enter over block", "a[b\nc|d", "ro", "{Enter}", "a[b\nc|d", 1},
    {"enter overwrite last line", "a\nb|c", "ro ovr", "{Enter}", "a\nb|c", 1},
    {"enter overwrite moves", "a|b\ncd", "ro ovr", "{Enter}", "ab\n|cd", 0},
    {"tab", "ab|c", "ro", "{Tab}", "ab|c", 1},
    {"tab expand", "ab|c", "ro exp ts=4", "{Tab}", "ab|c", 1},
    {"tab overwrite short line", "a|b", "ro ovr ts=4", "{Tab}", "ab|", 1},
    {"tab overwrite moves", "|abcdefgh", "ro ovr ts=4", "{Tab}", "abcd|efgh", 0},
    {"split line", "ab|c", "ro", "{Split}", "ab|c", 1},
    {"wrap para", "a|a\nbb", "ro wrap rm=10", "{Para}", "a|a\nbb", 1},
    {"wrap line", "|aa bb cc", "ro rm=4", "{Line}", "|aa bb cc", 1},
};

class ReadOnly : public TypingTest, public ::testing::WithParamInterface<Refusal> {};

// A refused command beeps once and changes nothing, and leaves no undo record that would
// take back a change it never made.
TEST_P(ReadOnly, RefusesWithOneBeepAndNoRecord) {
  const Refusal& c = GetParam();
  auto m = MAKE(c.before, c.modes);
  m->bp->nchanges = 3;
  UNDORECORD* newest = m->bp->undotailp;
  PRESS(c.keys);
  EXPECT_EQ(m->TEXT(), c.after);
  EXPECT_EQ(screen->beeps, c.beeps);
  EXPECT_FALSE(m->bp->flags & BF_MODIFIED);
  if (c.beeps) {
    EXPECT_EQ(m->bp->nchanges, 3);
    // A move the command made before the refusal keeps its cursor record (UNDO_POSITION).
    for (const UNDORECORD* r = m->bp->undotailp; r && r != newest; r = r->older)
      EXPECT_EQ(r->kind, UNDO_POSITION) << "a record of a refused change";
  }
}

INSTANTIATE_TEST_SUITE_P(Typing, ReadOnly, ::testing::ValuesIn(kReadOnly), CASENAME<Refusal>);

TEST_F(TypingTest, IndentHelpersRefuseReadOnly) {
  for (auto op : {+[] { AUTOINDENT(); }, +[] { DELETE_SPACE_RIGHT(); }}) {
    auto m = MAKE("  a|  b", "ro");
    screen->beeps = 0;
    op();
    EXPECT_EQ(m->TEXT(), "  a|  b");
    EXPECT_FALSE(m->me->marked);
    EXPECT_EQ(screen->beeps, 1);
  }
}

// Blanks for a tab stop that cannot all be inserted: the run ends at the first refusal,
// whether the line grew too long or memory ran out.
TEST_F(TypingTest, ExpandedTabStopsAtTheFirstRefusedBlank) {
  struct {
    uint32_t maxline;
    long allocs;
    const char* after;
    int result;
  } const kRuns[] = {
      {3, -1, "abc|", 0},    // no blank fits
      {5, -1, "abc  |", 1},  // two of the five fit
      {NMAXLINE, 0, "abc|", 0},
  };
  for (const auto& r : kRuns) {
    auto m = MAKE("abc|", "exp ts=8");
    screen->beeps = 0;
    screen->message_boxes.clear();
    if (r.allocs == 0) screen->answer(IDOK);
    NMAXLINE = r.maxline;
    NXALLOCLEFT = r.allocs;
    EXPECT_EQ(TAB_RIGHT(), r.result);
    NXALLOCLEFT = -1;
    EXPECT_EQ(m->TEXT(), r.after);
    // Once: by a beep for the long line, or by the one message for lack of memory.
    EXPECT_EQ(screen->beeps + static_cast<int>(screen->message_boxes.size()), 1) << r.after;
  }
}

// A join that is refused ends the refilling instead of being tried again for ever.
TEST_F(TypingTest, RefillEndsWhenAJoinOrBreakIsRefused) {
  struct {
    const char* before;
    uint32_t maxline;
    long allocs;
  } const kRuns[] = {
      {"|aa \nbb\ncc", 4, -1},   // the joined line would be too long
      {"|aa \nbb\ncc", NMAXLINE, 0},  // no memory for the joined line
      {"|aa\nbb\ncc", NMAXLINE, 0},   // no memory for the blank between the lines
      {"|aa bb cc", NMAXLINE, 0},     // no memory for the new line of a break
  };
  for (const auto& r : kRuns) {
    for (auto wrap : {WRAP_LINE, WRAP_PARA}) {
      auto m = MAKE(r.before, "wrap rm=4");
      screen->message_boxes.clear();
      if (r.allocs == 0) screen->answer(IDOK);
      NMAXLINE = r.maxline;
      NXALLOCLEFT = r.allocs;
      wrap();
      NXALLOCLEFT = -1;
      NMAXLINE = saved_maxline;
      std::string text = m->TEXT();
      text.erase(text.find('|'), 1);
      std::string before = r.before;
      EXPECT_EQ(text, before.substr(1)) << r.before;
      EXPECT_LE(screen->message_boxes.size(), 1u);
    }
  }
}

// Margins: a positive column below the line length limit; anything else means no wrapping.
TEST_F(TypingTest, MarginOutsideTheLineLimitMeansNoWrapping) {
  struct {
    uint16_t rmargin;
    uint32_t maxline;
    uint32_t margin;
  } const kMargins[] = {
      {0, NMAXLINE, 0}, {1, NMAXLINE, 1}, {65, NMAXLINE, 65}, {65535, NMAXLINE, 65535},
      {40, 40, 0},      {40, 41, 40},     {41, 40, 0},
  };
  for (const auto& r : kMargins) {
    auto m = MAKE("|aa bb cc dd ee ff gg hh ii jj kk ll mm", "wrap");
    m->bp->rmargin = r.rmargin;
    NMAXLINE = r.maxline;
    EXPECT_EQ(RIGHTMARGIN(m->bp), r.margin) << r.rmargin << " " << r.maxline;
    if (r.margin) continue;
    EXPECT_EQ(WRAP_PARA(), 0);
    m->me->doto = m->me->dotp->used;
    DOCHAR('x');
    EXPECT_EQ(m->TEXT(), "aa bb cc dd ee ff gg hh ii jj kk ll mmx|");
    NMAXLINE = saved_maxline;
  }
}

// Enter from the last row scrolls the view with the cursor, and a view of one row on the
// buffer's last line keeps a top line that exists: the new cursor line.
TEST_F(TypingTest, EnterFromTheLastRowKeepsAValidTopLine) {
  struct {
    const char* modes;
    uint16_t nrows, row;
    int top;  // the line in the top row afterwards
  } const kViews[] = {
      {"", 1, 0, 3}, {"ai", 1, 0, 3}, {"ovr", 1, 0, 3},
      {"", 3, 2, 1}, {"", 3, 1, 0},
  };
  for (const auto& v : kViews) {
    auto m = MAKE("a\nb\nc|d", v.modes);
    m->me->linep = v.nrows == 1 ? m->LINEAT(2) : m->LINEAT(0);
    m->me->nrows = v.nrows;
    m->me->row = v.row;
    ASSERT_EQ(ENTER(), 1);
    EXPECT_EQ(m->TEXT(), "a\nb\nc\n|d") << v.modes;
    EXPECT_EQ(m->me->linep, m->LINEAT(v.top)) << v.modes << " rows " << v.nrows;
  }
}

// No line end and no code point that UTF-8 cannot carry gets into a line.
TEST_F(TypingTest, CharactersALineCannotHoldAreRefused) {
  for (char32_t c : {U'\n', U'\r', char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    auto m = MAKE("a[b|c", "");
    screen->beeps = 0;
    DOCHAR(c);
    EXPECT_EQ(m->TEXT(), "a[b|c") << static_cast<uint32_t>(c);
    EXPECT_EQ(screen->beeps, 1);
  }
}

}  // namespace
}  // namespace model_test

namespace model_test {
namespace {

// A line break that goes in while its indentation is refused is undone as the break alone:
// undo never deletes characters that were never inserted.
TEST_F(TypingTest, RefusedIndentationIsNotUndoneAsInserted) {
  auto m = MAKE("    ab|cdef", "ai");
  m->bp->cmdstamp = 1000;
  uint32_t saved = NMAXLINE;
  NMAXLINE = 6;  // "    cdef" cannot be made
  PRESS("{Enter}");
  NMAXLINE = saved;
  EXPECT_EQ(m->TEXT(), "    ab\n|cdef");
  for (int n = 0; n < 10 && CAN_UNDO(); ++n) UNDO();
  EXPECT_EQ(m->TEXT(), "    ab|cdef");
}

}  // namespace
}  // namespace model_test
