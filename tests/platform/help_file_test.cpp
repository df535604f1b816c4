// Help files: small files read into topics, context numbers, keywords and links, the faults of
// malformed ones with their lines; topics laid out for a width; manual page overstrikes.
#include <gtest/gtest.h>

#include "platform/help/help_doc.h"
#include "platform/window.h"

using namespace platform::help;

namespace {

// One input text and the outcome expected for it. The name becomes part of the test's name, so it
// must be unique in the table and hold only letters, digits and underscores, or gtest refuses it.
struct FileCase {
  const char* name;
  std::string text;
  std::string error;  // empty: the file is read
};

const FileCase kFiles[] = {
    {"TwoTopics", "# a comment\n@topic index Contents\nSee {the keys|keys}.\n@topic keys 7 The keys\n@keywords a, b c\ntext\n", ""},
    {"BracesDoubled", "@topic a Title\n{{not a link}}\n", ""},
    {"ManualLinks", "@topic a Title\nSee {printf|man:printf}.\n", ""},
    {"Empty", "", "0: no topic"},
    {"TextFirst", "text\n@topic a T\n", "1: text before the first topic"},
    {"NoTitle", "@topic a\n", "1: topic a has no title"},
    {"BadName", "@topic a/b Title\n", "1: a topic needs a name of letters, digits, '_', '-' or '.'"},
    {"SameName", "@topic a T\n@topic a U\n", "2: a second topic named a"},
    {"SameContext", "@topic a 5 T\n@topic b 5 U\n", "2: a second topic with context 5"},
    {"HugeContext", "@topic a 99999999999 T\n", "1: a context number is a decimal number below 2^32"},
    {"UnknownDirective", "@topic a T\n@see b\n", "2: an unknown directive @see"},
    {"KeywordsFirst", "@keywords x\n", "1: keywords before the first topic"},
    {"OpenLink", "@topic a T\n{text|a\n", "2: a link without its '}'"},
    {"LinkWithoutTarget", "@topic a T\n{text}\n", "2: a link is written {text|topic}"},
    {"StrayBrace", "@topic a T\nx } y\n", "2: a '}' without its '{'"},
    {"LinkToNothing", "@topic a T\n\n{go|nowhere}\n", "3: a link to no topic: nowhere"},
};

class HelpFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(HelpFiles, AreReadOrRefusedWithTheirLine) {
  const FileCase& c = GetParam();
  std::string error;
  auto f = parse_help(c.text, error);
  // A result must come exactly when no error is expected: a file is either read whole or refused,
  // never returned in part along with a message.
  EXPECT_EQ(f.has_value(), c.error.empty()) << error;
  EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, HelpFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFile, TopicsKeepTheirNamesContextsKeywordsAndText) {
  std::string error;
  // This is the TwoTopics row, taken by position. The values below belong to that text and have to
  // change with it.
  auto f = parse_help(kFiles[0].text, error);
  ASSERT_TRUE(f) << error;
  ASSERT_EQ(f->topics.size(), 2u);
  EXPECT_EQ(f->topics[0].name, "index");
  // "Contents" after the name is no number, so it starts the title and the context stays unset,
  // whereas the 7 in "@topic keys 7 The keys" is taken as the context and left out of the title.
  EXPECT_FALSE(f->topics[0].context);
  const Topic* k = f->by_context(7);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->name, "keys");
  EXPECT_EQ(k->title, "The keys");
  // Keywords are split at commas only: "a, b c" gives "a" and "b c", with the blank after the
  // comma dropped and the one inside the keyword kept.
  EXPECT_EQ(k->keywords, (std::vector<std::string>{"a", "b c"}));
  EXPECT_EQ(k->lines, std::vector<std::string>{"text"});
  // Pointers are compared here, so both lookups must lead to the same Topic object and not to
  // equal copies.
  EXPECT_EQ(f->by_name("keys"), k);
  EXPECT_EQ(f->by_context(8), nullptr);
}

// Joins the spans of a row into plain text, so that a test can compare rows without depending on
// where the layout splits them into spans.
std::vector<std::string> ROWS(const Page& p) {
  std::vector<std::string> rows;
  for (const PageLine& l : p.lines) {
    std::string r;
    for (const Span& s : l) r += s.text;
    rows.push_back(r);
  }
  return rows;
}

TEST(HelpFile, ATopicIsWrappedAndItsLinksKeptWhole) {
  std::string error;
  auto f = parse_help("@topic a The title\none two three {four five|b} six\nseven\n\n  kept   as is\n@topic b B\n", error);
  ASSERT_TRUE(f) << error;
  // With 14 cells, "one two three" takes 13 and "four" no longer fits, so the link moves to the
  // next row. The line that starts with blanks keeps its inner blanks and fills exactly 14 cells.
  Page p = render_topic(f->topics[0], 14);
  EXPECT_EQ(ROWS(p), (std::vector<std::string>{"The title", "", "one two three", "four five six", "seven", "",
                                               "  kept   as is"}));
  // Span::link is an index into Page::links, so the spans of this single link carry 0.
  ASSERT_EQ(p.links, std::vector<std::string>{"b"});
  int link_cells = 0;
  for (const PageLine& l : p.lines)
    for (const Span& s : l)
      if (s.link == 0) link_cells += static_cast<int>(s.text.size());
  // "four" and "five" take 4 cells each and the blank between them 1, which makes 9. A blank
  // before or after the link that was counted in would make it 10.
  EXPECT_EQ(link_cells, 9) << "both words of the link, and no blank outside it";
}

// A word wider than the page (text without blanks, as Japanese is written, or a long path) is
// broken between characters rather than cut off at the viewer's edge; a wide character stays
// whole, and the pieces of a link stay the link.
TEST(HelpFile, AWordWiderThanThePageIsBrokenBetweenCharacters) {
  std::string error;
  // Topic b holds eight characters of two cells each, and topic c a link of 12 letters without a
  // blank.
  auto f = parse_help("@topic a T\nab /usr/share/kel/x.key\n@topic b T\n日本語の文章です\n@topic c T\n{abcdefghijkl|a}\n", error);
  ASSERT_TRUE(f) << error;
  // The long word starts on a row of its own after "ab" and is cut after 10 cells: "/usr/share"
  // and "/kel/x.key" are 10 each.
  EXPECT_EQ(ROWS(render_topic(f->topics[0], 10)), (std::vector<std::string>{"T", "", "ab", "/usr/share", "/kel/x.key"}));
  // Five wide characters take 10 of the 11 cells. A sixth would need cells 11 and 12, so the last
  // cell stays free and the other three characters go to the next row.
  EXPECT_EQ(ROWS(render_topic(f->topics[1], 11)), (std::vector<std::string>{"T", "", "日本語の文", "章です"}));
  Page p = render_topic(f->topics[2], 10);
  EXPECT_EQ(ROWS(p), (std::vector<std::string>{"T", "", "abcdefghij", "kl"}));
  // Rows 0 and 1 are the title and the blank row under it. The pieces of the broken link begin at
  // row 2.
  for (size_t y = 2; y < p.lines.size(); ++y)
    for (const Span& s : p.lines[y]) EXPECT_EQ(s.link, 0) << s.text;
}

TEST(ManualText, OverstrikesBecomeBoldAndUnderline) {
  // A character, a backspace and the same character again make bold; an underscore, a backspace
  // and a character make underline. Neighbours with equal attributes share one span, so "NAME"
  // gives bold "NA" and plain "ME". The final newline ends the second line and does not open a
  // third.
  auto lines = overstruck_lines("N\bNA\bAME\nx _\bi_\bt\n");
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].size(), 2u);
  EXPECT_EQ(lines[0][0].text, "NA");
  EXPECT_EQ(lines[0][0].attrs, ATTR_BOLD);
  EXPECT_EQ(lines[0][1].text, "ME");
  EXPECT_EQ(lines[0][1].attrs, 0u);
  ASSERT_EQ(lines[1].size(), 2u);
  EXPECT_EQ(lines[1][1].text, "it");
  EXPECT_EQ(lines[1][1].attrs, ATTR_UNDERLINE);
}

}  // namespace
