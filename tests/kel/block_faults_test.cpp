// Blocks at their limits and under failures: sizes, joined lines too long, no memory, a busy
// clipboard, partial insertions, freeing the last line, and the paste from the terminal.
#include "block_fixture.h"
#include "kel/core/line.h"
#include "kel/screen/display_status.h"

namespace model_test {
namespace {

// The block "[abc\ndef|" has a text of 8 bytes, 9 with its NUL.
TEST_F(BlockTest, SizeLimitCountsTheNul) {
  struct Limit {
    void (*command)();
    unsigned long max;
    bool fits;
  };
  for (const Limit& l : {Limit{COPY, 9, true}, Limit{COPY, 8, false}, Limit{CUT, 9, true},
                         Limit{CUT, 8, false}, Limit{DELETE_BLOCK, 8, false}}) {
    Model m("[abc\ndef|");
    SET_CLIPBOARD("OLD");
    screen->beeps = 0;
    SZSTATUS.clear();
    NMAXBLOCK = l.max;
    l.command();
    if (l.fits) {
      EXPECT_EQ(CLIPBOARD().value_or(""), "abc\r\ndef");
      EXPECT_EQ(screen->offered_clipboard, "abc\ndef") << "the terminal is offered the text";
      EXPECT_EQ(screen->beeps, 0);
    } else {
      EXPECT_EQ(CLIPBOARD().value_or(""), "OLD");
      EXPECT_EQ(m.TEXT(), "[abc\ndef|") << "a block too big was changed";
      EXPECT_EQ(screen->beeps, 1);
      EXPECT_NE(SZSTATUS.find("Block too big"), std::string::npos);
      EXPECT_EQ(m.bp->nundo, 0u);
    }
  }
}

TEST_F(BlockTest, PasteRefusesAClipboardTextTooBig) {
  Model m("a|b");
  SET_CLIPBOARD("0123456789");
  NMAXBLOCK = 10;  // the clipboard block holds 11 bytes with its NUL
  PASTE();
  EXPECT_EQ(m.TEXT(), "a|b");
  EXPECT_EQ(screen->beeps, 1);
  NMAXBLOCK = 11;
  PASTE();
  EXPECT_EQ(m.TEXT(), "a|0123456789b");
}

// A deletion whose joined line would pass the line limit is refused, and so is the undo copy
// that would otherwise stay behind to be "restored" later.
TEST_F(BlockTest, JoinTooLongChangesNothingAndKeepsNoRecord) {
  for (void (*command)() : {DELETE_BLOCK, CUT, BACKSPACE}) {
    Model m("abc[d\nef|gh");
    NMAXLINE = 4;
    SZSTATUS.clear();
    command();
    EXPECT_EQ(m.TEXT(), "abc[d\nef|gh");
    EXPECT_TRUE(m.me->marked);
    EXPECT_NE(SZSTATUS.find("Line too long"), std::string::npos);
    EXPECT_EQ(m.bp->nundo, 0u) << "a record of a deletion that never happened";
    EXPECT_EQ(m.bp->nchanges, 0);
    NMAXLINE = 5;
    command();
    EXPECT_EQ(m.TEXT(), "abc|gh");
    UNDO();
    EXPECT_EQ(m.TEXT(), "abc[d\nef|gh");
  }
}

TEST_F(BlockTest, NoMemoryForTheUndoCopyDeletesNothing) {
  for (void (*command)() : {DELETE_BLOCK, CUT}) {
    Model m("a[b\nc|d");
    screen->answer(IDOK);
    NXALLOCLEFT = 0;
    command();
    NXALLOCLEFT = -1;
    EXPECT_EQ(m.TEXT(), "a[b\nc|d");
    ASSERT_FALSE(screen->message_boxes.empty());
    EXPECT_EQ(screen->message_boxes.back().text, "Insufficient memory.");
    EXPECT_EQ(m.bp->nundo, 0u);
  }
}

// A clipboard held open elsewhere: copy and cut say so, and a cut deletes nothing.
TEST_F(BlockTest, BusyClipboardIsReportedAndCutDeletesNothing) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BlockHolder";
  RegisterClass(&wc);
  HWND holder = CreateWindow("BlockHolder", "", WS_POPUP, 0, 0, 2, 2, 0, 0, 0, nullptr);
  for (void (*command)() : {COPY, CUT}) {
    Model m("a[bc|d");
    SZSTATUS.clear();
    screen->beeps = 0;
    ASSERT_TRUE(OpenClipboard(holder));
    command();
    CloseClipboard();
    EXPECT_EQ(m.TEXT(), "a[bc|d");
    EXPECT_EQ(screen->beeps, 1);
    EXPECT_FALSE(SZSTATUS.empty());
    EXPECT_EQ(CLIPBOARD().value_or(""), "OLD");
    EXPECT_EQ(m.bp->nundo, 0u);
  }
  DestroyWindow(holder);
}

// A paste is refused whole when a primitive refuses part of it, and leaves no record; one that
// fits line by line goes in, however long the line it breaks.
TEST_F(BlockTest, PasteGoesInWholeOrNotAtAll) {
  struct Paste {
    const char* clip;
    const char* after;
  };
  for (const Paste& p : {Paste{"xy\r\nzzzzzz\r\nw", "a|b\nc"}, Paste{"xyz", "a|b\nc"},
                         Paste{"xy\r\nz", "a|xy\nzb\nc"}, Paste{"xyz\r\n\r\nzzz", "a|xyz\n\nzzzb\nc"}}) {
    Model m("a|b\nc");
    NMAXLINE = 4;
    SET_CLIPBOARD(p.clip);
    PASTE();
    EXPECT_EQ(m.TEXT(), p.after) << p.clip;
    bool pasted = std::string(p.after) != "a|b\nc";
    EXPECT_EQ(m.bp->nundo, pasted ? 1u : 0u) << p.clip;
    EXPECT_EQ((m.bp->flags & BF_MODIFIED) != 0, pasted) << p.clip;
    UNDO();
    EXPECT_EQ(m.TEXT(), "a|b\nc") << p.clip;
  }
}

// Freeing the last line moves what was on it to the end of the line before.
TEST_F(BlockTest, FreeingTheLastLineKeepsPositionsOnTheBuffer) {
  Model m("ab\ncd\ne^f|");
  LINE* last = m.LINEAT(2);
  m.you->linep = last;
  m.me->linep = last;
  m.bp->nlines = 2;  // LFREE leaves the count to its caller
  LFREE(last);
  EXPECT_EQ(m.TEXT(), "ab\ncd^|");
  EXPECT_EQ(m.me->linep, m.LINEAT(1));
  EXPECT_EQ(m.you->linep, m.LINEAT(1));
}

// Another view's cursor inside a deleted block moves to the block's start; before it, it
// stays; a block of that view that shrank to nothing is dropped.
TEST_F(BlockTest, DeletionMovesTheOtherView) {
  struct Other {
    const char* before;
    const char* after;
    bool still_marked;
  };
  for (const Other& o : {Other{"^a[b\ncd\ne|f", "^a|f", false}, Other{"a[b\nc^d\ne|f", "a^|f", false},
                         Other{"a[b\nc@d\ne^|f", "a^|f", false}, Other{"a[b\ncd\ne|f@g^h", "a|f@g^h", true}}) {
    Model m(o.before);
    DELETE_BLOCK();
    EXPECT_EQ(m.TEXT(), o.after) << o.before;
    EXPECT_EQ(m.you->marked != 0, o.still_marked) << o.before;
  }
}

// The terminal's paste goes in as it is: no indentation is added in a view with automatic
// indentation, the cursor ends behind it, and one Undo takes all of it back.
TEST_F(BlockTest, BracketedPasteIsExactWithAutoindent) {
  Model m("  if (x) {|}");
  m.bp->mode |= MODE_AUTOINDENT;
  const std::string text = "\n    a();\n\tb();\r\nc\n";
  PASTE_TEXT(text.data(), text.size());
  EXPECT_EQ(m.TEXT(), "  if (x) {\n    a();\n\tb();\nc\n|}");
  UNDO();
  EXPECT_EQ(m.TEXT(), "  if (x) {|}");
  UNDO();
  EXPECT_EQ(SZSTATUS, " Nothing left to undo");
}

TEST_F(BlockTest, BracketedPasteKeepsNulBytesAndReplacesTheBlock) {
  Model m("a[bc|d");
  const char text[] = {'x', '\0', 'y'};
  PASTE_TEXT(text, sizeof text);
  EXPECT_EQ(m.TEXT(), std::string("ax\0y|d", 6));
  UNDO();
  EXPECT_EQ(m.TEXT(), "a[bc|d");
}

// The desktop's text is pasted only when it changed after the editor's last copy.
std::string DESKTOP;
int FAKE_DESKTOP(std::string* out) {
  *out = DESKTOP;
  return !DESKTOP.empty();
}

TEST_F(BlockTest, PasteTakesNewerDesktopText) {
  DESKTOPREADER = FAKE_DESKTOP;
  DESKTOP = "older";
  Model m("[ab|\n");
  COPY();  // the desktop still holds its older text at this moment
  UNMARK();
  m.me->dotp = m.LINEAT(1);
  m.me->doto = 0;
  struct Step {
    const char* desktop;
    const char* after;
  };
  for (const Step& s : {Step{"older", "ab\n|ab"}, Step{"ab", "ab\n|ab"}, Step{"", "ab\n|ab"},
                        Step{"new\ntext", "ab\n|new\ntext"}}) {
    DESKTOP = s.desktop;
    PASTE();
    EXPECT_EQ(m.TEXT(), s.after) << "desktop: " << s.desktop;
    UNDO();
    EXPECT_EQ(m.TEXT(), "ab\n|");
  }
  EXPECT_EQ(CLIPBOARD().value_or(""), "ab") << "the editor's clipboard keeps its own text";
}

}  // namespace
}  // namespace model_test
