// The Goto Line dialog: numbers counted from 1, 0 and numbers past the end to the last line,
// anything else refused, the number entered last offered again.
#include "display_fixture.h"
#include "kel/core/init.h"

namespace model_test {
namespace {

class GotoDialog : public ViewTest {
 protected:
  void OPEN(int lines) {
    m = std::make_unique<Model>("a|bc[d" + std::string(static_cast<size_t>(lines - 1), '\n'));
    SHOW(m->me, 0, 0, 20, 5);
    FOCUS(m->me);
  }
  // Runs the command with the keys given for the dialog.
  void GOTO(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) screen->key(k);
    GOTO_LINE();
    UPDATE_DISPLAY();
  }
  std::unique_ptr<Model> m;
};

struct GotoCase {
  const char* name;
  int lines;
  std::vector<std::string> keys;
  int line;  // -1: the cursor stays
};

void PrintTo(const GotoCase& c, std::ostream* os) { *os << c.name; }

const GotoCase kCases[] = {
    {"the first line", 10, {"1", "Enter"}, 0},
    {"a line", 10, {"5", "Enter"}, 4},
    {"the last line", 10, {"1", "0", "Enter"}, 9},
    {"zero is the last line", 10, {"0", "Enter"}, 9},
    {"past the end is the last line", 10, {"9", "9", "9", "9", "9", "Enter"}, 9},
    {"past 32 bits is the last line", 10, {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9",
                                           "Enter"}, 9},
    {"beyond 16 bits", 70000, {"7", "0", "0", "0", "0", "Enter"}, 69999},
    {"blanks around the number", 10, {"Space", "3", "Space", "Enter"}, 2},
    {"not a number", 10, {"x", "Enter"}, -1},
    {"a sign is no number", 10, {"-", "2", "Enter"}, -1},
    {"nothing", 10, {"BkSp", "Enter"}, -1},
    {"cancelled", 10, {"4", "Esc"}, -1},
};

class GotoCases : public GotoDialog, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoCases, CursorAndBlock) {
  const GotoCase& c = GetParam();
  OPEN(c.lines);
  m->me->dotp = m->LINEAT(1);
  GOTO(c.keys);
  EXPECT_FALSE(screen->pending()) << "the dialog left keys unread";
  if (c.line < 0) {
    EXPECT_EQ(m->me->dotp, m->LINEAT(1));
    return;
  }
  EXPECT_EQ(m->me->dotp, m->LINEAT(c.line));
  EXPECT_EQ(m->me->doto, 0u);
  EXPECT_FALSE(m->me->marked);
  // The cursor line is shown.
  EXPECT_EQ(CURSOR_VISIBLE, 1);
}

INSTANTIATE_TEST_SUITE_P(Move, GotoCases, ::testing::ValuesIn(kCases), CASENAME<GotoCase>);

TEST_F(GotoDialog, OffersTheNumberEnteredLast) {
  OPEN(10);
  GOTO({"7", "Enter"});
  ASSERT_EQ(m->me->dotp, m->LINEAT(6));
  m->me->dotp = m->LINEAT(2);
  GOTO({"Enter"});
  EXPECT_EQ(m->me->dotp, m->LINEAT(6));
  // Typing replaces the number offered: it is selected.
  GOTO({"2", "Enter"});
  EXPECT_EQ(m->me->dotp, m->LINEAT(1));
}

}  // namespace
}  // namespace model_test
