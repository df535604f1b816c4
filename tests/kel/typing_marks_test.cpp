// Combining marks belong to the character before them: the cursor steps over them, so Delete,
// Backspace and overwriting take them with their character, and one Undo gives them back. A mark
// left behind would join the character in front (Delete on the é of "aé" gave "á").
#include "kel/core/line.h"
#include "kel/editing/undo.h"
#include "typing_fixture.h"

namespace model_test {
namespace {

#define ACUTE "\xCC\x81"  // U+0301, combining acute accent
#define DOT "\xCC\xA3"    // U+0323, combining dot below

struct Case {
  const char* name;
  std::string before;
  const char* modes;
  void (*command)();
  std::string after;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void TYPE_X() { DOCHAR('X'); }

const Case kCases[] = {
    {"delete takes the marks", "a|e" ACUTE "x", "", DEL, "a|x"},
    {"delete takes every mark", "a|e" ACUTE DOT "x", "", DEL, "a|x"},
    {"delete a lone mark at line start", "|" ACUTE "x", "", DEL, "|x"},
    {"delete before a plain character", "a|bc", "", DEL, "a|c"},
    {"backspace takes the character with its marks", "ae" ACUTE DOT "|x", "", BACKSPACE,
     "a|x"},
    {"overwrite takes the marks", "a|e" ACUTE "x", "ovr", TYPE_X, "aX|x"},
    {"overwrite at the last character", "a|e" ACUTE DOT, "ovr", TYPE_X, "aX|"},
};

class Marks : public TypingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Marks, GoWithTheirCharacterAndComeBackByUndo) {
  const Case& c = GetParam();
  auto m = MAKE(c.before, c.modes);
  m->bp->cmdstamp = 1000;
  c.command();
  EXPECT_EQ(m->TEXT(), c.after);
  ++m->bp->cmdstamp;
  ASSERT_TRUE(CAN_UNDO());
  UNDO();
  EXPECT_EQ(m->TEXT(), c.before);
  EXPECT_EQ(screen->beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(Deletion, Marks, ::testing::ValuesIn(kCases), CASENAME<Case>);

}  // namespace
}  // namespace model_test
