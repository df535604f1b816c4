// A paragraph of ASCII and multi-byte words refilled at several margins, against a plain
// greedy fill: every line but the last ends in one blank, is narrower than the margin, and
// could not take its successor's first word.
#include <utf8proc.h>

#include "typing_fixture.h"

namespace model_test {
namespace {

int WIDTH(const std::string& s) {
  int w = 0;
  for (uint32_t o = 0; o < s.size();) {
    char32_t c;
    o += UTF8_DECODE(s.data(), static_cast<uint32_t>(s.size()), o, &c);
    w += UTF8_CELLS(c);
  }
  return w;
}

// Greedy lines of the words for the margin: each line holds as many words as fit with a
// blank after each (the last word of all without one) in fewer columns than the margin, and
// at least one word.
std::vector<std::string> FILL(const std::vector<std::string>& words, int margin) {
  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    bool last = i + 1 == words.size();
    int need = WIDTH(words[i]) + (last ? 0 : 1);
    if (!line.empty() && width + need >= margin) {
      lines.push_back(line);
      line.clear();
      width = 0;
    }
    line += words[i];
    if (!last) line += ' ';
    width += need;
  }
  lines.push_back(line);
  return lines;
}

TEST_F(TypingTest, MixedParagraphRefillsLikeAGreedyFill) {
  const std::vector<std::string> words = {
      "naïve", "café", "日本語", "x", "€10", "Straße", "a\xCC\x83" "bc", "一二三四五", "to",
      "be", "or", "not", "ÆØÅ", "漢字かな", "end."};
  // The words in lines of three and four, joined by single blanks. (A word wider than the
  // margin at the end of a line keeps no blank after it: the table of cases shows that.)
  std::string text = "|";
  for (size_t i = 0; i < words.size(); ++i) {
    text += words[i];
    if (i + 1 < words.size()) text += i % 4 == 2 ? '\n' : ' ';
  }
  for (int margin : {8, 11, 16, 25, 40, 200}) {
    auto m = MAKE(text + "\n\nnext  paragraph\nstays", "wrap rm=" + std::to_string(margin));
    ASSERT_EQ(WRAP_PARA(), 1);
    std::string want;
    for (const std::string& l : FILL(words, margin)) want += l + "\n";
    EXPECT_EQ(m->TEXT(), want + "|\nnext  paragraph\nstays") << "margin " << margin;
  }
}

}  // namespace
}  // namespace model_test
