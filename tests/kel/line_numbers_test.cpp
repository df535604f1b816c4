// Line numbers kept by runs: random edits over a large buffer, with two views at different
// places, and every number a view or an undo record holds checked against a full count.
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "block_fixture.h"
#include "kel/core/line.h"
#include "kel/core/line_numbers.h"
#include "kel/core/typing.h"
#include "kel/screen/move.h"

namespace model_test {
namespace {

std::string MANY(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
  return s;
}

// The place of every line, walked along the links without asking any number.
std::unordered_map<const LINE*, uint32_t> COUNT(const BUFFER* bp) {
  std::unordered_map<const LINE*, uint32_t> at;
  uint32_t n = 0;
  for (const LINE* lp = bp->firstp; lp; lp = lp->nextp) at[lp] = n++;
  return at;
}

std::vector<std::string> TEXTS(const BUFFER* bp) {
  std::vector<std::string> out;
  for (const LINE* lp = bp->firstp; lp; lp = lp->nextp) out.emplace_back(lp->text, lp->used);
  return out;
}

class Numbers : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    INSERTMODE = 1;
    CONFIG.undolevels = 300;  // every step stays undoable
  }
  void TearDown() override {
    m.reset();
    BlockTest::TearDown();
  }

  void FIXTURE(unsigned seed, int nlines) {
    rng.seed(seed);
    m.reset();
    m = std::make_unique<Model>(MANY(nlines) + "^");
    for (Window* w : {m->me, m->you}) w->nrows = 20;
    m->you->linep = m->you->dotp = m->you->markp = LASTLINE(m->bp);
    RESETUNDO(m->bp);
    start = TEXTS(m->bp);
  }

  uint32_t PICK(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }

  void PLACE() {
    SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
    UNMARK();
    CURWP->dotp = NUMBERED_LINE(CURBP, PICK(CURBP->nlines), nullptr);
    CURWP->doto = PICK(CURWP->dotp->used + 1);
    CURWP->flags |= WFREFRAME;
  }

  // A step of one command; `recorded` says whether its first undo record is written before the
  // cursor moves, so that the record must hold the numbers of the cursor and anchor before it.
  struct Step {
    std::function<void()> run;
    bool recorded;
  };

  void STEP() {
    static const char* const kPastes[] = {"a\nb\nc", "\n", "x", "one\ntwo\n\nthree\n"};
    const std::vector<Step> steps = {
        {[this] { PLACE(); }, true},
        {[this] { PLACE(); }, true},
        {[] { ENTER(); }, true},
        {[] { ENTER(); }, true},
        {[] { ENTER(); }, true},
        {BACKSPACE, true},
        {BACKSPACE, true},
        {DEL, true},
        {[] { DOCHAR(U'q'); }, false},
        {DELETE_LINE, false},
        {[this] {
           const char* s = kPastes[PICK(std::size(kPastes))];
           PASTE_TEXT(s, std::strlen(s));
         },
         false},
        {[this] {
           SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
           CURWP->DROPANCHOR();
           for (uint32_t n = PICK(40); n > 0; --n) CURSOR_DOWN();
         },
         true},
        {CUT, false},
        {PASTE, false},
        {UNDO, false},
        {UNDO, false},
        {END_OF_BUFFER, true},
        {BEGINNING_OF_BUFFER, true},
        {[this] {
           SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
           GOTOLINE(PICK(CURBP->nlines));
           CURWP->doto = std::min(CURWP->doto, CURWP->dotp->used);
         },
         true},
        {[this] { SETCURRENTWINDOW(CURWP == m->me ? m->you : m->me); }, false},
    };
    const Step& s = steps[PICK(static_cast<uint32_t>(steps.size()))];
    auto before = COUNT(m->bp);
    uint32_t dot = before[CURWP->dotp], mark = before[CURWP->markp];
    UNDORECORD* tail = m->bp->undotailp;
    s.run();
    CURBP->cmdstamp = ++stamp;
    UNDORECORD* first = tail ? tail->newer : m->bp->undoheadp;
    if (s.recorded && first && first != tail) {
      EXPECT_EQ(first->line, dot) << "an undo record's cursor line";
      if (first->flags & UF_ANCHOR) {
        EXPECT_EQ(first->markline, mark) << "an undo record's anchor";
      }
    }
    // What the display update asks of the numbers.
    REFRAME();
    UPDPOS();
    if (CURWP->marked) CURWP->SETBLOCK();
  }

  void CHECK_VIEWS() {
    auto at = COUNT(m->bp);
    ASSERT_EQ(at.size(), m->bp->nlines);
    for (Window* w : {m->me, m->you}) {
      for (const LINE* lp : {w->linep, w->dotp, w->markp}) {
        ASSERT_TRUE(at.count(lp));
        ASSERT_EQ(LINENUMBER(m->bp, lp), at[lp]);
      }
      if (w->marked && w->startp) {
        ASSERT_EQ(LINENUMBER(m->bp, w->startp), at[w->startp]);
        ASSERT_EQ(LINENUMBER(m->bp, w->endp), at[w->endp]);
      }
    }
    EXPECT_EQ(LASTLINE(m->bp)->nextp, nullptr);
  }

  void CHECK_EVERY_LINE() {
    uint32_t n = 0;
    for (const LINE* lp = m->bp->firstp; lp; lp = lp->nextp, ++n) ASSERT_EQ(LINENUMBER(m->bp, lp), n);
  }

  std::unique_ptr<Model> m;
  std::mt19937 rng;
  std::vector<std::string> start;
  uint16_t stamp = 0;
};

TEST_F(Numbers, EveryNumberHeldIsTheLinesPlace) {
  for (unsigned seed = 0; seed < 6; ++seed) {
    FIXTURE(seed, 5000);
    for (int i = 0; i < 280; ++i) {
      STEP();
      ASSERT_NO_FATAL_FAILURE(CHECK_VIEWS()) << "seed " << seed << " step " << i;
      if (i % 70 == 69) {
        ASSERT_NO_FATAL_FAILURE(CHECK_EVERY_LINE()) << "seed " << seed;
      }
    }
    SETCURRENTWINDOW(m->me);
    while (CAN_UNDO()) {
      UNDO();
      CURBP->cmdstamp = ++stamp;
    }
    ASSERT_EQ(TEXTS(m->bp), start) << "seed " << seed;
    ASSERT_NO_FATAL_FAILURE(CHECK_EVERY_LINE());
  }
}

// Breaks and joins at many places, far more than the runs kept, and the numbers asked in
// orders that make runs grow, split and be forgotten.
TEST_F(Numbers, ManyPlacesOfEditing) {
  struct Case {
    const char* name;
    int stride;  // lines between the places edited, negative upwards
  } cases[] = {{"downwards", 37}, {"upwards", -41}, {"same place", 0}, {"far apart", 997}};
  for (const Case& c : cases) {
    FIXTURE(1, 4000);
    long at = c.stride < 0 ? 3999 : 0;
    for (int i = 0; i < 300; ++i) {
      at = ((at + c.stride) % 4000 + 4000) % 4000;
      CURWP->dotp = NUMBERED_LINE(CURBP, static_cast<uint64_t>(at), CURWP->dotp);
      CURWP->doto = 0;
      if (i % 3 == 2) {
        DEL();
        BACKSPACE();
      } else {
        ENTER();
      }
      CURBP->cmdstamp = ++stamp;
      auto count = COUNT(m->bp);
      ASSERT_EQ(LINENUMBER(CURBP, CURWP->dotp), count[CURWP->dotp]) << c.name << " " << i;
    }
    ASSERT_NO_FATAL_FAILURE(CHECK_EVERY_LINE()) << c.name;
  }
}

// From a buffer whose lines are in no run: one number asked (so that one run is made and may
// grow), an edit at another place, then the cursor's number and every other one. The edit
// cuts the run, or lies before, after or at its ends.
TEST_F(Numbers, ARunCutByAnEdit) {
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"enter", [] { ENTER(); }},
      {"join", [] {
         CURWP->doto = CURWP->dotp->used;
         DEL();
       }},
      {"delete line", DELETE_LINE},
      {"paste", [] { PASTE_TEXT("a\nb\nc", 5); }},
  };
  for (int asked : {0, 3, 10, 19}) {
    for (int at : {0, 4, 5, 9, 10, 11, 18, 19}) {
      for (const auto& [name, edit] : edits) {
        FIXTURE(0, 20);
        m->FORGET_NUMBERS();
        ASSERT_EQ(LINENUMBER(m->bp, m->LINEAT(asked)), static_cast<uint32_t>(asked));
        CURWP->dotp = m->LINEAT(at);
        CURWP->doto = 0;
        edit();
        auto count = COUNT(m->bp);
        std::string where = std::string(name) + " at " + std::to_string(at) + ", asked " +
                            std::to_string(asked);
        ASSERT_EQ(LINENUMBER(m->bp, CURWP->dotp), count[CURWP->dotp]) << where;
        if (CURWP->dotp->nextp) {
          ASSERT_EQ(LINENUMBER(m->bp, CURWP->dotp->nextp), count[CURWP->dotp->nextp]) << where;
        }
        ASSERT_NO_FATAL_FAILURE(CHECK_EVERY_LINE()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace model_test
