// The undo store: groups by command stamp, levels, lack of memory, read-only buffers.
#include "block_fixture.h"
#include "kel/core/line.h"
#include "kel/core/memory.h"
#include "kel/core/typing.h"
#include "kel/screen/display_status.h"

namespace model_test {
namespace {

class UndoStore : public BlockTest {
 protected:
  // Runs one command and ends it as the document window does, with a new stamp.
  void RUN(void (*command)()) {
    command();
    CURBP->cmdstamp = ++stamp;
  }
  void TYPE(char32_t c) {
    DOCHAR(c);
    CURBP->cmdstamp = ++stamp;
  }
  uint16_t stamp = 0;
};

TEST_F(UndoStore, EachCommandIsOneGroup) {
  Model m("x|");
  TYPE(U'a');
  TYPE(U'é');
  TYPE(U'一');
  EXPECT_EQ(m.bp->nundogroups, 3);
  for (const char* after : {"xaé|", "xa|", "x|"}) {
    RUN(UNDO);
    EXPECT_EQ(m.TEXT(), after);
  }
  EXPECT_FALSE(m.bp->flags & BF_MODIFIED) << "undo to the start restores the modified bit";
  EXPECT_FALSE(CAN_UNDO());
  RUN(UNDO);
  EXPECT_EQ(screen->beeps, 1);
  EXPECT_EQ(SZSTATUS, " Nothing left to undo");
}

// Undo back to the saved text leaves the buffer unmodified, also after a paste, whose record
// is written once the text is in.
TEST_F(UndoStore, UndoRestoresTheModifiedBit) {
  for (void (*command)() : {+[] { PASTE_TEXT("a\nb", 3); }, +[] { DOCHAR(U'x'); }, DEL}) {
    Model m("ab|c");
    RUN(command);
    EXPECT_TRUE(m.bp->flags & BF_MODIFIED);
    RUN(UNDO);
    EXPECT_EQ(m.TEXT(), "ab|c");
    EXPECT_FALSE(m.bp->flags & BF_MODIFIED);
  }
}

// Two commands under one stamp (the first two after start-up) are one group, counted once.
TEST_F(UndoStore, OneStampOneGroupCountedOnce) {
  Model m("|");
  DOCHAR(U'a');
  DOCHAR(U'b');
  EXPECT_EQ(m.bp->nundogroups, 1);
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "|");
  EXPECT_EQ(m.bp->nundogroups, 0);
  EXPECT_EQ(m.bp->nundo, 0u);
}

TEST_F(UndoStore, LevelsKeepTheNewestGroups) {
  Model m("|");
  CONFIG.undolevels = 2;
  for (char32_t c : {U'a', U'b', U'c', U'd', U'e'}) TYPE(c);
  RUN(UNDO);
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "abc|");
  EXPECT_FALSE(CAN_UNDO());

  TYPE(U'x');
  for (int n : {-1, 301, 2}) SET_UNDO_LEVELS(n);  // out of range or unchanged: ignored
  EXPECT_EQ(CONFIG.undolevels, 2);
  EXPECT_TRUE(CAN_UNDO());
  SET_UNDO_LEVELS(0);
  EXPECT_FALSE(CAN_UNDO());
  EXPECT_EQ(m.bp->nundo, 0u);
  TYPE(U'y');
  EXPECT_EQ(m.bp->nundo, 0u) << "undo is off";
  int beeps = screen->beeps;
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "abcxy|");
  EXPECT_EQ(screen->beeps, beeps) << "with undo off, Undo does nothing, silently";
}

// No memory for a record: the edit goes on, and the older records, which no longer describe
// the text, go.
TEST_F(UndoStore, NoMemoryForARecordClearsTheStore) {
  Model m("ab|cd");
  TYPE(U'x');
  RUN(BACKSPACE);
  m.me->doto = 0;
  NXALLOCLEFT = 0;
  RUN(DEL);  // deleting within a line needs no memory, but its record does
  NXALLOCLEFT = -1;
  EXPECT_EQ(m.TEXT(), "|bcd");
  EXPECT_NE(SZSTATUS.find("undo"), std::string::npos);
  EXPECT_FALSE(CAN_UNDO());
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "|bcd");
}

// A record left waiting for a change that never came is dropped, also when a later command
// changes the text without a record of its own first.
TEST_F(UndoStore, AWaitingRecordIsNeverCarriedOut) {
  Model m("ab|");
  SAVEUNDOINFO(UNDO_INSCHAR, nullptr, 0);  // announces an insertion that does not happen
  CURBP->cmdstamp = ++stamp;
  RUN([] { PASTE_TEXT("x", 1); });
  EXPECT_EQ(m.bp->nundo, 1u);
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "ab|");
  EXPECT_FALSE(CAN_UNDO());
}

// A store that does not keep a text gives it back to the heap.
TEST_F(UndoStore, TextNotKeptIsFreed) {
  Model m("|");
  for (int levels : {0, 100}) {
    CONFIG.undolevels = static_cast<uint16_t>(levels);
    char* t = UNDOTEXT("abcdefgh", 8);
    if (levels) NXALLOCLEFT = 0;  // no record for it
    SAVEUNDOINFO(UNDO_DELBLOCK, t, 9);
    NXALLOCLEFT = -1;
    EXPECT_EQ(UNDOTEXT("abcdefgh", 8), t) << "the text was not given back, levels " << levels;
  }
}

// A read-only buffer refuses a group with an edit in it before undoing any of it, however
// its newest record looks; a group of moves is undone.
TEST_F(UndoStore, ReadOnlyRefusesEditGroupsWhole) {
  Model m("a[bc|d\nef");
  RUN(DELETE_BLOCK);  // its newest record is a cursor position
  SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
  m.me->dotp = m.LINEAT(1);
  m.me->doto = 1;
  CURBP->cmdstamp = ++stamp;
  m.bp->mode |= MODE_READONLY;
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "a|d\nef") << "the move is undone";
  uint32_t records = m.bp->nundo;
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "a|d\nef");
  EXPECT_EQ(m.bp->nundo, records);
  EXPECT_EQ(screen->beeps, 1);
  m.bp->mode &= static_cast<uint8_t>(~MODE_READONLY);
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "a[bc|d\nef");
}

// Records of one group in a buffer that another view changed in between: positions are line
// numbers, made current before they are stored, so undo finds its lines.
TEST_F(UndoStore, LineNumbersAreCurrentWhenStored) {
  Model m("ab\n|cd\nef");
  PASTE_TEXT("1\n2\n3\n", 6);  // new lines; nothing renumbers them here
  m.me->dotp = m.LINEAT(5);
  m.me->doto = 1;
  DEL();
  EXPECT_EQ(m.bp->undotailp->line, 5u);
  RUN(UNDO);
  EXPECT_EQ(m.TEXT(), "ab\n|cd\nef");
}

}  // namespace
}  // namespace model_test
