// The search engines through FIND_IT and FIND_AGAIN, as tables: (text with the cursor, pattern,
// options) -> (text with the found block and the cursor, or not found and the status message).
// Marks: '|' the cursor, '[' the anchor of the marked block.
#include "kel/screen/display_status.h"
#include "kel/search/magic.h"
#include "kel/search/search.h"
#include "model_fixture.h"

namespace model_test {
namespace {

// One row of the engine table. The three ints are 0 or 1 and go into SEARCH unchanged. A row that
// omits status expects the usual not-found message, so only the patterns that fail to compile
// spell one out.
struct EngineCase {
  const char* name;
  const char* text;
  const char* pattern;
  int exact, magic, backward;
  const char* after;  // null: not found, the text unchanged
  const char* status = "Pattern not found";
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// EngineCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.name; }

// Resets the whole state first so that nothing from an earlier search carries over. A pattern
// longer than the array is cut to fit and still ends in a zero.
void SET_SEARCH(const char* pattern, int exact, int magic, int backward) {
  SEARCH = SearchInfo{};
  std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", pattern);
  SEARCH.exact = static_cast<int16_t>(exact);
  SEARCH.magic = static_cast<int16_t>(magic);
  SEARCH.backward = static_cast<int16_t>(backward);
}

// Offsets are bytes. In "behind the cursor" the search starts at 1, so the abc at 0 is passed over
// and the one at 4 is marked: anchor 4, cursor 7. Going backward, a match may start at the cursor
// itself. An empty match such as "$" moves the cursor but marks nothing, so its row has no '['.
// The literal "a\xFF" "b" is split because a hex escape would otherwise take the b as another
// digit.
const EngineCase kEngine[] = {
    // Plain text forward.
    {"at the cursor", "|abc abc", "abc", 1, 0, 0, "[abc| abc"},
    {"behind the cursor", "a|bc abc", "abc", 1, 0, 0, "abc [abc|"},
    {"on the next line", "abc|\nxx abc", "abc", 1, 0, 0, "abc\nxx [abc|"},
    {"at a line start", "x|\nabc", "abc", 1, 0, 0, "x\n[abc|"},
    {"at a line end", "|x\nyy abc\nz", "abc", 1, 0, 0, "x\nyy [abc|\nz"},
    {"on the last line", "|a\n\nb\nlast abc", "abc", 1, 0, 0, "a\n\nb\nlast [abc|"},
    {"a line shorter than the text", "|ab\nabc", "abc", 1, 0, 0, "ab\n[abc|"},
    {"none", "|ab\nc ab", "abc", 1, 0, 0, nullptr},
    {"never wraps round", "abc |x", "abc", 1, 0, 0, nullptr},
    {"ignoring case", "|xABc", "abc", 0, 0, 0, "x[ABc|"},
    {"ignoring case, typed in capitals", "|xabc", "aBC", 0, 0, 0, "x[abc|"},
    {"exact misses other case", "|ABC", "abc", 1, 0, 0, nullptr},
    {"case folds A-Z only", "|É", "é", 0, 0, 0, nullptr},
    {"multi-byte text", "|café crème", "è", 0, 0, 0, "café cr[è|me"},
    {"never starts inside a character", "|é", "\xA9", 1, 0, 0, nullptr},
    {"never ends inside a character", "|é", "\xC3", 1, 0, 0, nullptr},
    {"an invalid byte is a character", "|a\xFF" "b", "\xFF", 1, 0, 0, "a[\xFF|b"},
    {"a base letter before its mark", "|e\xCC\x81", "e", 1, 0, 0, "[e|\xCC\x81"},
    // Plain text backward.
    {"backward before the cursor", "abc abc|", "abc", 1, 0, 1, "abc [abc|"},
    {"backward at the cursor", "abc |abc", "abc", 1, 0, 1, "abc [abc|"},
    {"backward on the line before", "abc\nx|y", "abc", 1, 0, 1, "[abc|\nxy"},
    {"backward to the first character", "abc\nab\n|", "abc", 1, 0, 1, "[abc|\nab\n"},
    {"backward ignoring case", "xx\nAbC\n|", "abc", 0, 0, 1, "xx\n[AbC|\n"},
    {"backward in multi-byte text", "né né|", "né", 1, 0, 1, "né [né|"},
    {"backward none", "xabc\n|zz", "q", 1, 0, 1, nullptr},
    // Patterns.
    {"end of a line", "a|bc\nd", "$", 1, 1, 0, "abc|\nd"},
    {"no end of the last line", "a|bc", "$", 1, 1, 0, nullptr},
    {"a line start", "|xabc\nabc", "<abc", 1, 1, 0, "xabc\n[abc|"},
    {"greedy repetition", "|xaxxbxb", "a*b", 1, 1, 0, "x[axxbxb|"},
    {"a class of multi-byte characters", "|naïve", "[ïö]", 1, 1, 0, "na[ï|ve"},
    {"any character is a whole one", "|x€y", "x?y", 1, 1, 0, "[x€y|"},
    {"pattern ignoring case", "|xABC", "abc", 0, 1, 0, "x[ABC|"},
    {"pattern backward", "ab ab|", "ab", 1, 1, 1, "ab [ab|"},
    {"pattern backward on the line before", "ab\n|cd", "<a", 1, 1, 1, "[a|b\ncd"},
    {"pattern none", "|abc\ndef", "x@y", 1, 1, 0, nullptr},
    {"a pattern that does not compile", "|abc", "[abc", 1, 1, 0, nullptr, "Missing ] in pattern"},
    {"repetition of nothing", "|a@@", "a@@", 1, 1, 0, nullptr, "Nothing to repeat before @"},
};

// Leaves the search state as it found it: other tests see an empty search text.
class SearchTest : public ModelTest {
 protected:
  void TearDown() override {
    SEARCH = SearchInfo{};
    ModelTest::TearDown();
  }
};

class EngineCases : public SearchTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineCases, FoundTextIsMarked) {
  const EngineCase& c = GetParam();
  Model m(c.text);
  SET_SEARCH(c.pattern, c.exact, c.magic, c.backward);
  STATUS_CLEAR();
  // Taken from the model rather than from c.text, so a failed search is compared with the text,
  // cursor and mark as they really stood.
  const std::string before = m.TEXT();
  const int found = FIND_IT();
  EXPECT_EQ(found, c.after != nullptr);
  EXPECT_EQ(m.TEXT(), c.after ? c.after : before);
  // Messages reach SZSTATUS with a leading space, which the table leaves out. A successful search
  // must leave the status empty, hence the clearing beforehand.
  EXPECT_EQ(SZSTATUS, c.after ? "" : std::string(" ") + c.status);
  EXPECT_EQ(SEARCH.pattern, std::string(c.pattern)) << "the text keeps the case it was typed with";
}

INSTANTIATE_TEST_SUITE_P(Search, EngineCases, ::testing::ValuesIn(kEngine), CASENAME<EngineCase>);

class FindAgain : public SearchTest {};

TEST_F(FindAgain, StepsFromOccurrenceToOccurrence) {
  Model m("|abc abc\nabc");
  SET_SEARCH("abc", 1, 0, 0);
  ASSERT_TRUE(FIND_IT());
  EXPECT_EQ(m.TEXT(), "[abc| abc\nabc");
  // Going forward, the end of the block is the next starting point: from offset 3 the next abc is
  // at 4.
  FIND_AGAIN();
  EXPECT_EQ(m.TEXT(), "abc [abc|\nabc");
  FIND_AGAIN();
  EXPECT_EQ(m.TEXT(), "abc abc\n[abc|");
  // Nothing after the last: the cursor goes back to the start of the text found before.
  STATUS_CLEAR();
  FIND_AGAIN();
  // No '[' is expected: the failed step takes the mark away as well as moving the cursor from 3
  // back to 0.
  EXPECT_EQ(m.TEXT(), "abc abc\n|abc");
  EXPECT_EQ(SZSTATUS, " Pattern not found");
}

// The cursor stands at 11, after the marked abc at 8. Searching back from 11, or even from 8,
// would find that same abc, since a backward match may start at the cursor. The step therefore has
// to begin before the block to reach the one at 4.
TEST_F(FindAgain, BackwardFindsTheOccurrenceBeforeTheMarkedOne) {
  Model m("abc abc [abc|");
  SET_SEARCH("abc", 1, 0, 1);
  FIND_AGAIN();
  EXPECT_EQ(m.TEXT(), "abc [abc| abc");
  FIND_AGAIN();
  EXPECT_EQ(m.TEXT(), "[abc| abc abc");
  // At the start of the buffer there is nothing before it: the same text is not found again.
  FIND_AGAIN();
  EXPECT_EQ(m.TEXT(), "|abc abc abc");
  EXPECT_EQ(SZSTATUS, " Pattern not found");
}

// An empty match leaves the cursor where the match starts, so searching again from there would
// find the same line end for ever. The second step must get past offset 1 of the first line to
// reach the end of "bb".
TEST_F(FindAgain, EmptyMatchesMoveOn) {
  Model m("|a\nbb\nc");
  SET_SEARCH("$", 1, 1, 0);
  ASSERT_TRUE(FIND_IT());
  EXPECT_EQ(m.TEXT(), "a|\nbb\nc");
  FIND_AGAIN();
  EXPECT_EQ(m.TEXT(), "a\nbb|\nc");
  FIND_AGAIN();  // the last line's end is never found
  // With no block marked there is no start to go back to, so the cursor stays at 2.
  EXPECT_EQ(m.TEXT(), "a\nbb|\nc");
  EXPECT_EQ(SZSTATUS, " Pattern not found");
}

TEST_F(FindAgain, NoPattern) {
  Model m("a|bc");
  SET_SEARCH("", 1, 0, 0);
  FIND_AGAIN();
  EXPECT_EQ(SZSTATUS, " No pattern");
  // Cleared so that the second message can only come from FIND_IT.
  STATUS_CLEAR();
  EXPECT_FALSE(FIND_IT());
  EXPECT_EQ(SZSTATUS, " No pattern");
  EXPECT_EQ(m.TEXT(), "a|bc");
}

TEST_F(FindAgain, FindStringIsSilent) {
  Model m("|one\ntwo");
  SEARCH = SearchInfo{};
  SEARCH.exact = 1;
  STATUS_CLEAR();
  EXPECT_TRUE(FIND_STRING("two"));
  EXPECT_EQ(m.TEXT(), "one\n[two|");
  // Unlike a failed FIND_AGAIN, this keeps the earlier block and cursor; an empty string counts as
  // not found, without the "No pattern" message.
  EXPECT_FALSE(FIND_STRING("three"));
  EXPECT_FALSE(FIND_STRING(""));
  EXPECT_EQ(SZSTATUS, "");
  EXPECT_EQ(m.TEXT(), "one\n[two|");
}

// In these texts '<' and '>' stand for the square brackets, which the markup takes for the anchor.
struct DelimiterCase {
  const char* name;
  const char* text;
  const char* after;  // null: the cursor stays
  // Compared as it is, so the leading space is written in the table, unlike in EngineCase.
  const char* status;
};

void PrintTo(const DelimiterCase& c, std::ostream* os) { *os << c.name; }

// Partners are found by nesting: in the first row the inner (b) opens and closes one level, so the
// cursor lands on the last ')'. Only brackets of the kind under the cursor count. Off a bracket
// nothing happens and no message appears, whereas a missing partner is reported.
const DelimiterCase kDelimiters[] = {
    {"nested, forward", "f|(a<1>, (b))", "f(a<1>, (b)|)", ""},
    {"nested, backward", "f(a<1>, (b)|)", "f|(a<1>, (b))", ""},
    {"other kinds do not count", "|( > )", "( > |)", ""},
    {"across lines, forward", "|{\n  a { b }\n\n}", "{\n  a { b }\n\n|}", ""},
    {"across lines, backward", "x<\n\n<y>\n|>", "x|<\n\n<y>\n>", ""},
    {"in multi-byte text", "|(é€)", "(é€|)", ""},
    {"a missing partner", "f|(a<1>", nullptr, " No match found"},
    {"a missing partner, backward", "a\nb|}", nullptr, " No match found"},
    {"unbalanced inside", "|((x)", nullptr, " No match found"},
    {"not on a bracket", "|x(y)", nullptr, ""},
    {"at the end of a line", "(ab|\n)", nullptr, ""},
};

// Based on ModelTest directly, as these cases leave SEARCH alone.
class DelimiterCases : public ModelTest, public ::testing::WithParamInterface<DelimiterCase> {};

TEST_P(DelimiterCases, CursorToPartner) {
  const DelimiterCase& c = GetParam();
  Model m(c.text);
  // Replaces byte for byte, so lengths and cursor offsets stay valid, and multi-byte characters
  // are untouched because their bytes are never ASCII. strchr also matches the terminating zero,
  // so zero bytes are excluded by the p[i] test.
  auto swap = [](char* p, size_t n, const char* from, const char* to) {
    for (size_t i = 0; i < n; i++)
      if (const char* at = std::strchr(from, p[i]); at && p[i]) p[i] = to[at - from];
  };
  // Must follow the building of the model, which would read a '[' in the text as the anchor.
  for (LINE* lp = m.bp->firstp; lp; lp = lp->nextp) swap(lp->text, lp->used, "<>", "[]");
  STATUS_CLEAR();
  MATCH_DELIMITER();
  std::string after = m.TEXT();
  // A mark set by mistake would turn into an extra '<' here and fail the comparison.
  swap(after.data(), after.size(), "[]", "<>");
  EXPECT_EQ(after, c.after ? c.after : c.text);
  EXPECT_EQ(SZSTATUS, c.status);
}

INSTANTIATE_TEST_SUITE_P(Search, DelimiterCases, ::testing::ValuesIn(kDelimiters), CASENAME<DelimiterCase>);

}  // namespace
}  // namespace model_test
