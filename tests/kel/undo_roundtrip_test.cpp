// Undo as a property: from a fixture with tabs, multi-byte text, a NUL byte and a lone line
// feed inside lines, random editing commands (called directly, in the order a user might give
// them), then Undo until nothing is left, must give back the fixture byte for byte. Also with
// the buffer made read-only midway, with allocations failing, with few undo levels, and as
// one macro playback.
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "block_fixture.h"
#include "kel/core/line.h"
#include "kel/core/typing.h"

extern uint16_t PLAYING;

namespace model_test {
namespace {

using Lines = std::vector<std::string>;

Lines BYTES(const BUFFER* bp) {
  Lines out;
  for (const LINE* lp = bp->firstp; lp; lp = lp->nextp) out.emplace_back(lp->text, lp->used);
  return out;
}

std::string SHOW(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) {
    for (unsigned char c : l) {
      if (c < 32 || c == 127) s += "\\x" + std::to_string(c);
      else s += static_cast<char>(c);
    }
    s += "⏎";
  }
  return s;
}

const char* const kSnippets[] = {"x", "é€", "a\r\nb", "\n\n", "\tq\r", "一z", "", "  y\r\n"};
const char32_t kTyped[] = {U'a', U'Z', U'é', U'一', U' ', U'\t', U'\0', U'ß'};

class RoundTrip : public BlockTest {
 protected:
  void SetUp() override {
    BlockTest::SetUp();
    INSERTMODE = 1;
    for (int i = 0; i < 200; ++i) screen->answer(IDOK);  // "Insufficient memory." boxes
  }
  void TearDown() override {
    m.reset();
    INSERTMODE = 1;
    PLAYING = 0;
    BlockTest::TearDown();
  }

  void FIXTURE(unsigned seed) {
    rng.seed(seed);
    m.reset();  // first: the old model's end clears the current view
    m = std::make_unique<Model>("\tint main() {|\n  s = \"é€一\";\n\n    x\ty  \nlast\n  ");
    m->bp->tabsize = 4;
    m->bp->rmargin = 0;
    // A NUL byte and a lone line feed inside lines.
    PUT(1, 3, std::string("\0", 1));
    PUT(3, 2, "\n");
    RESETUNDO(m->bp);
    m->bp->flags &= static_cast<uint8_t>(~BF_MODIFIED);
    start = BYTES(m->bp);
  }

  void PUT(int line, uint32_t o, const std::string& s) {
    m->me->dotp = m->LINEAT(line);
    m->me->doto = o;
    INSERTTEXT(s.data(), static_cast<uint32_t>(s.size()));
    m->me->dotp = m->bp->firstp;
    m->me->doto = 0;
  }

  uint32_t PICK(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng); }

  // A position on a character start of a random line.
  void PLACE() {
    if (m->me->flags & WFRENUMBER) RENUMBER();
    LINE* lp = m->LINEAT(static_cast<int>(PICK(m->bp->nlines)));
    std::vector<uint32_t> starts{0};
    for (uint32_t o = 0; o < lp->used;) starts.push_back(o = UTF8_NEXT(lp->text, lp->used, o));
    if (lp != m->me->dotp) m->me->flags |= WFREFRAME;
    m->me->dotp = lp;
    m->me->doto = starts[PICK(static_cast<uint32_t>(starts.size()))];
  }

  // One random command; with_undo lets Undo itself be one of them.
  void STEP(bool with_undo) {
    using F = std::function<void()>;
    const std::vector<F> commands = {
        [this] { SAVEUNDOINFO(UNDO_POSITION, nullptr, 0); UNMARK(); PLACE(); },
        [this] {
          SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
          CURWP->DROPANCHOR();
          PLACE();
        },
        [this] {
          SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
          CURWP->DROPANCHOR();
          PLACE();
        },
        DEL, BACKSPACE, DELETE_WORD_LEFT, DELETE_WORD_RIGHT, DELETE_TO_EOL, DELETE_LINE,
        [this] { DOCHAR(kTyped[PICK(std::size(kTyped))]); },
        [this] { DOCHAR(kTyped[PICK(std::size(kTyped))]); },
        [] { ENTER(); }, [] { TAB_RIGHT(); }, [] { SPLIT_LINE(); },
        [] { INSERTMODE = !INSERTMODE; },
        [] { CURBP->mode ^= MODE_AUTOINDENT; },
        [] { CURBP->mode ^= MODE_EXPANDTABS; },
        DELETE_BLOCK, CUT, COPY, PASTE, CUT_LINE, COPY_LINE, INDENT_BLOCK, UNINDENT_BLOCK,
        UPPERCASE, LOWERCASE, CHANGE_CASE, UNMARK_BLOCK,
        [this] {
          const char* s = kSnippets[PICK(std::size(kSnippets))];
          PASTE_TEXT(s, std::strlen(s));
        },
    };
    size_t n = commands.size() + (with_undo ? 2 : 0);
    size_t i = PICK(static_cast<uint32_t>(n));
    if (i >= commands.size())
      UNDO();
    else
      commands[i]();
    m->TEXT();  // checks that every position is on a line of the buffer
  }

  // Ends the command as the document window does: the next one gets a new stamp.
  void END_COMMAND() { CURBP->cmdstamp = ++stamp; }

  // Undo until the store is empty; gives the number of Undo commands.
  int UNDO_ALL() {
    int n = 0;
    while (CAN_UNDO() && n < 100000) {
      UNDO();
      END_COMMAND();
      ++n;
    }
    return n;
  }

  std::unique_ptr<Model> m;
  std::mt19937 rng;
  Lines start;
  uint16_t stamp = 0;
};

constexpr unsigned NSEEDS = 300;
constexpr int NSTEPS = 60;

TEST_F(RoundTrip, UndoGivesBackTheFixture) {
  for (unsigned seed = 0; seed < NSEEDS; ++seed) {
    FIXTURE(seed);
    for (int i = 0; i < NSTEPS; ++i) {
      STEP(true);
      END_COMMAND();
    }
    UNDO_ALL();
    ASSERT_EQ(SHOW(BYTES(m->bp)), SHOW(start)) << "seed " << seed;
  }
}

// Read-only from midway: no command and no Undo changes the text while it lasts; afterwards
// Undo goes back to the start.
TEST_F(RoundTrip, ReadOnlyMidwayChangesNothing) {
  for (unsigned seed = 0; seed < NSEEDS; ++seed) {
    FIXTURE(seed);
    for (int i = 0; i < NSTEPS / 2; ++i) {
      STEP(false);
      END_COMMAND();
    }
    m->bp->mode |= MODE_READONLY;
    const Lines frozen = BYTES(m->bp);
    for (int i = 0; i < NSTEPS / 2; ++i) {
      STEP(true);
      END_COMMAND();
      ASSERT_EQ(SHOW(BYTES(m->bp)), SHOW(frozen)) << "seed " << seed << " step " << i;
    }
    for (int i = 0; i < 50 && CAN_UNDO(); ++i) {
      uint32_t records = m->bp->nundo;
      UNDO();
      END_COMMAND();
      ASSERT_EQ(SHOW(BYTES(m->bp)), SHOW(frozen)) << "seed " << seed;
      if (m->bp->nundo == records) break;  // refused: an edit group
    }
    m->bp->mode &= static_cast<uint8_t>(~MODE_READONLY);
    UNDO_ALL();
    ASSERT_EQ(SHOW(BYTES(m->bp)), SHOW(start)) << "seed " << seed;
  }
}

// An allocation failure in one command: Undo then goes back to the start, or, when the store
// had to be cleared, to the text as that command left it; never to anything else.
TEST_F(RoundTrip, AllocationFailureNeverUndoesIntoOtherText) {
  for (unsigned seed = 0; seed < NSEEDS; ++seed) {
    FIXTURE(seed);
    int failing = static_cast<int>(PICK(NSTEPS));
    Lines after_failure;
    for (int i = 0; i < NSTEPS; ++i) {
      if (i == failing) NXALLOCLEFT = PICK(4);
      STEP(true);
      NXALLOCLEFT = -1;
      END_COMMAND();
      if (i == failing) after_failure = BYTES(m->bp);
    }
    UNDO_ALL();
    Lines end = BYTES(m->bp);
    ASSERT_TRUE(end == start || end == after_failure)
        << "seed " << seed << "\n got " << SHOW(end) << "\n start " << SHOW(start)
        << "\n after the failure " << SHOW(after_failure);
  }
}

// With few levels the oldest groups go: Undo ends where the oldest group kept began.
TEST_F(RoundTrip, FewLevelsDropWholeGroups) {
  for (unsigned seed = 0; seed < NSEEDS; ++seed) {
    FIXTURE(seed);
    CONFIG.undolevels = static_cast<uint16_t>(1 + seed % 4);
    std::vector<Lines> before;  // the text before each command that wrote a group
    for (int i = 0; i < NSTEPS; ++i) {
      Lines now = BYTES(m->bp);
      uint16_t mine = CURBP->cmdstamp;
      STEP(false);
      const UNDORECORD* r = m->bp->undotailp;
      if (r && (r->flags & UF_PENDING)) r = r->older;  // a record whose change never came
      if (r && r->stamp == mine) before.push_back(now);
      END_COMMAND();
    }
    int undone = UNDO_ALL();
    size_t kept = std::min<size_t>(CONFIG.undolevels, before.size());
    EXPECT_EQ(undone, static_cast<int>(kept)) << "seed " << seed;
    const Lines& expected = kept ? before[before.size() - kept] : start;
    ASSERT_EQ(SHOW(BYTES(m->bp)), SHOW(expected)) << "seed " << seed;
  }
}

// A macro playback is one group, and no display update renumbers the lines between its
// commands: one Undo takes it all back.
TEST_F(RoundTrip, MacroPlaybackIsOneGroup) {
  for (unsigned seed = 0; seed < NSEEDS; ++seed) {
    FIXTURE(seed);
    PLAYING = 1;
    for (int i = 0; i < NSTEPS; ++i) STEP(false);
    PLAYING = 0;
    END_COMMAND();
    if (CAN_UNDO()) UNDO();
    EXPECT_FALSE(CAN_UNDO()) << "seed " << seed;
    ASSERT_EQ(SHOW(BYTES(m->bp)), SHOW(start)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace model_test
