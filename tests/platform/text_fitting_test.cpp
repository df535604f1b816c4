// Texts cut to a number of cells with an ellipsis, at their end or at their start: never inside
// a character, wide characters counted as two cells, combining marks kept with their base.
#include <gtest/gtest.h>

#include "platform/wnd.h"

namespace {

struct FitCase {
  const char* text;
  int cells;
  const char* head;  // head_fitting
  const char* tail;  // tail_fitting
};

const FitCase kFitCases[] = {
    {"abcdef", 6, "abcdef", "abcdef"},
    {"abcdef", 4, "abc…", "…def"},
    {"abcdef", 1, "…", "…"},
    {"abcdef", 0, "", ""},
    {"日本語", 5, "日本…", "…本語"},
    {"日本語", 4, "日…", "…語"},  // a wide character that would stand half out is left out
    {"e\xcc\x81" "fg", 2, "e\xcc\x81…", "…g"},  // é as e and a combining accent
};

TEST(TextFitting, CutsAtCharactersWithAnEllipsis) {
  for (const FitCase& c : kFitCases) {
    EXPECT_EQ(platform::head_fitting(c.text, c.cells), c.head) << c.text << " in " << c.cells;
    EXPECT_EQ(platform::tail_fitting(c.text, c.cells), c.tail) << c.text << " in " << c.cells;
    EXPECT_LE(platform::text_width(platform::head_fitting(c.text, c.cells)), c.cells);
  }
}

}  // namespace
