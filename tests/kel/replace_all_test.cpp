// Replacing all occurrences as a table: (text with the cursor, pattern, replacement, options)
// -> (text, count), and one Undo giving the text back byte for byte. Marks as in the model's
// other tests: '|' the cursor.
#include "kel/editing/undo.h"
#include "kel/screen/display_status.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"
#include "model_fixture.h"

namespace model_test {
namespace {

// Runs REPLACE_ALL over a table of small texts and checks the text, cursor, count and status it
// leaves, then that one UNDO restores the starting bytes. Each row becomes a Model, while pattern,
// options and replacement travel through the globals SEARCH, REPLACE_ARG and REPLACE_PAT, which
// must be filled before the run. NREPLACED and the status line are cleared first, so what is read
// afterwards belongs to this run. Two separate tests cover the limits of CONVERT_PATTERN and of
// the count message.
struct ReplaceCase {
  const char* name;
  const char* text;
  const char* pattern;
  const char* replacement;
  int exact, magic;
  const char* after;
  int count;
  const char* status = nullptr;  // null: the count message
  bool readonly = false;
  uint32_t maxline = 0;  // 0: the usual limit
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplaceCase; without it a failure would dump the row's raw bytes.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

// Takes each length from used and adds no cursor mark, so the result can be compared before and
// after a run wherever the cursor stands.
std::string BYTES(const Model& m) {
  std::string out;
  for (const LINE* lp = m.bp->firstp; lp; lp = lp->nextp) {
    if (lp != m.bp->firstp) out += '\n';
    out.append(lp->text, lp->used);
  }
  return out;
}

// In the row for "x@", the count of 5 is three insertions on "ab" (before a, before b, at the
// line's end) and two on "cd", with none after the final d.
const ReplaceCase kReplace[] = {
    {"every occurrence after the cursor", "|cat a cat\ncat", "cat", "dog", 1, 0, "|dog a dog\ndog", 3},
    {"none before the cursor", "cat |cat cat", "cat", "dog", 1, 0, "cat |dog dog", 2},
    {"ignoring case", "|Cat CAT cat", "cat", "dog", 0, 0, "|dog dog dog", 3},
    {"exact", "|Cat CAT cat", "cat", "dog", 1, 0, "|Cat CAT dog", 1},
    {"one", "|a cat", "cat", "dog", 1, 0, "|a dog", 1, "1 occurrence changed"},
    {"longer, containing the text", "|a a\na", "a", "aa", 1, 0, "|aa aa\naa", 3},
    {"shorter", "|abcabc abc", "abc", "x", 1, 0, "|xx x", 3},
    {"by nothing", "|abc-abc", "abc", "", 1, 0, "|-", 2},
    {"multi-byte", "|é e é", "é", "è€", 1, 0, "|è€ e è€", 2},
    {"plain replacement as typed", "|x", "x", "a\\tb", 1, 0, "|a\\tb", 1},
    {"escapes in pattern mode", "|x", "x", "a\\tb\\f\\\\\\", 1, 1, "|a\tb\f\\\\", 1},
    {"a pattern", "|if (a) b;\nif (c) d;", "(?)", "[]", 1, 1, "|if [] b;\nif [] d;", 2},
    {"none", "|abc", "x", "y", 1, 0, "|abc", 0, "Pattern not found"},
    {"a pattern that does not compile", "|abc", "[x", "y", 1, 1, "|abc", 0, "Missing ] in pattern"},
    // Patterns that can match the empty text insert once per position, and end.
    {"empty matches: x repeated", "|ab\ncd", "x@", "-", 1, 1, "|-a-b-\n-c-d", 5},
    {"empty matches: any run", "|ab\ncd", "*", "-", 1, 1, "|-\n-", 2},
    {"empty matches: line ends", "|ab\ncd\n", "$", ";", 1, 1, "|ab;\ncd;\n", 2},
    {"empty matches: a class repeated", "|a1b22", "[0-9]@", "#", 1, 1, "|#a#b#", 3},
    {"empty matches by nothing", "|ab\ncd", "x@", "", 1, 1, "|ab\ncd", 0, "Pattern not found"},
    // Refusals stop the run, the text as it was from there on.
    {"read-only", "|cat cat", "cat", "dog", 1, 0, "|cat cat", 0, "Replace stopped: 0 occurrence changed", true},
    {"line too long", "|a a a", "a", "bb", 1, 0, "|bb a a", 1, "Replace stopped: 1 occurrence changed", false, 6},
};

class ReplaceCases : public ModelTest, public ::testing::WithParamInterface<ReplaceCase> {
 protected:
  // SEARCH outlives the test, so it is reset here to keep a row's pattern and options from
  // reaching the next test.
  void TearDown() override {
    SEARCH = SearchInfo{};
    ModelTest::TearDown();
  }
};

TEST_P(ReplaceCases, TextCountAndUndo) {
  const ReplaceCase& c = GetParam();
  Model m(c.text, c.readonly);
  // With a limit of 6, "a a a" has 5 characters; the first replacement makes "bb a a", exactly 6,
  // and the second would need 7, so it is refused with a count of 1.
  if (c.maxline) NMAXLINE = c.maxline;
  const std::string original = BYTES(m);
  SEARCH = SearchInfo{};
  std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", c.pattern);
  SEARCH.exact = static_cast<int16_t>(c.exact);
  SEARCH.magic = static_cast<int16_t>(c.magic);
  std::snprintf(REPLACE_ARG, sizeof REPLACE_ARG, "%s", c.replacement);
  // Only pattern mode converts escapes: a typed backslash and t become a tab there, but stay two
  // characters in a plain replacement.
  if (c.magic)
    ASSERT_TRUE(CONVERT_PATTERN(REPLACE_PAT, REPLACE_ARG));
  else
    std::snprintf(REPLACE_PAT, sizeof REPLACE_PAT, "%s", c.replacement);
  NREPLACED = 0;
  STATUS_CLEAR();
  const int beeps = screen->beeps;
  // Both counters are compared with their values from before the run, as neither need start at
  // zero.
  const uint16_t changes = m.bp->nchanges;
  REPLACE_ALL();
  EXPECT_EQ(m.TEXT(), c.after);
  EXPECT_EQ(NREPLACED, c.count);
  const std::string status =
      c.status ? c.status : std::to_string(c.count) + " occurrence" + (c.count > 1 ? "s" : "") + " changed";
  EXPECT_EQ(SZSTATUS, " " + status);
  EXPECT_EQ(REPLACING, 0);
  // The whole run counts as one change however many replacements it makes, and as none when
  // nothing was replaced.
  EXPECT_EQ(m.bp->nchanges, changes + (c.count > 0 ? 1 : 0));
  // A pattern that is not found or does not compile must stay silent; only the read-only and
  // line-limit rows expect a beep.
  EXPECT_EQ(screen->beeps > beeps, c.readonly || c.maxline) << "a refusal beeps";
  if (c.readonly) return;
  // One Undo takes the whole run back.
  if (c.count > 0) UNDO();
  // For rows with a count of 0 no UNDO runs, so this shows that the run itself left the bytes
  // alone.
  EXPECT_EQ(BYTES(m), original);
}

INSTANTIATE_TEST_SUITE_P(Replace, ReplaceCases, ::testing::ValuesIn(kReplace), CASENAME<ReplaceCase>);

// The 256-byte buffer holds 255 characters and the terminating null, so 256 plain ones fail. The
// limit applies to the converted text: 256 backslashes pair up into 128 and fit. An unknown escape
// loses its backslash, while a lone one at the end is kept.
TEST(ConvertPattern, FitsOrFails) {
  char dst[256];
  EXPECT_TRUE(CONVERT_PATTERN(dst, "\\t\\f\\x\\"));
  EXPECT_STREQ(dst, "\t\fx\\");
  EXPECT_TRUE(CONVERT_PATTERN(dst, std::string(255, 'a').c_str()));
  EXPECT_FALSE(CONVERT_PATTERN(dst, std::string(256, 'a').c_str()));
  EXPECT_TRUE(CONVERT_PATTERN(dst, (std::string(255, '\\') + "\\").c_str())) << "escapes shrink";
}

TEST(ReplaceCount, ThirtyTwoBits) {
  // A count above 65535 shows a 16-bit counter at once: 100000 would come out as 34464.
  NREPLACED = 100000;
  REPORT_REPLACED();
  EXPECT_EQ(SZSTATUS, " 100000 occurrences changed");
  NREPLACED = 0;
}

}  // namespace
}  // namespace model_test
