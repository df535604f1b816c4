// Save As, Save All and Write Block, with dialog 10 answered from the script.
#include <cerrno>

#include "kel/files/file.h"
#include "kel/screen/misc.h"
#include "save_fixture.h"

namespace startup_test {
namespace {

class SaveAsTest : public SaveTest {
 protected:
  // The name typed into dialog 10 (over the name shown, which is selected), then OK.
  void TYPE_NAME(const std::string& name) {
    hb->type(name);
    hb->key("Enter");
  }
};

TEST_F(SaveAsTest, SavesUnderTheNewNameAndRetitles) {
  std::string a = WRITE("a.c", "old\n");
  OPEN_CHANGED(a);
  TYPE_NAME("c.c");
  EXPECT_EQ(SAVEAS(CURWP->hwnd), 1);
  EXPECT_EQ(CONTENT(PATH("c.c")), "Xold\n");
  EXPECT_EQ(CONTENT(a), "old\n");
  EXPECT_EQ(TITLES(), std::vector<std::string>{PATH("c.c")});
}

// Two buffers of one file would overwrite each other's saves.
TEST_F(SaveAsTest, TheFileOfAnotherBufferIsRefused) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a, b});
  BRING_FORWARD(FINDWINDOW(b.c_str())->hwnd);
  INSERTTEXT("X", 1);
  ASSERT_EQ(CURBP->fname, b);
  TYPE_NAME("a.c");
  hb->answer(IDYES);  // replace the existing file: yes
  hb->answer(IDOK);
  EXPECT_EQ(SAVEAS(CURWP->hwnd), 0);
  EXPECT_EQ(BOXES(), (std::vector<std::string>{"Replace existing a.c?", a + " is open in another window."}));
  EXPECT_EQ(CONTENT(a), "a\n");
  EXPECT_EQ(CURBP->fname, b);
}

TEST_F(SaveAsTest, NoToTheReplaceQuestionKeepsTheDialogOpen) {
  std::string a = WRITE("a.c", "a\n"), d = WRITE("d.c", "d\n");
  OPEN_CHANGED(a);
  TYPE_NAME("d.c");
  hb->answer(IDNO);
  hb->key("Esc");
  EXPECT_EQ(SAVEAS(CURWP->hwnd), 0);
  EXPECT_EQ(BOXES(), std::vector<std::string>{"Replace existing d.c?"});
  EXPECT_EQ(CONTENT(d), "d\n");
  EXPECT_EQ(CURBP->fname, a);
}

TEST_F(SaveAsTest, AFolderTypedIsEnteredAndListed) {
  std::string a = WRITE("a.c", "a\n");
  WRITE("sub/x.c", "x\n");
  OPEN_CHANGED(a);
  TYPE_NAME("sub");
  TYPE_NAME("e.c");
  EXPECT_EQ(SAVEAS(CURWP->hwnd), 1);
  EXPECT_EQ(CONTENT(PATH("sub/e.c")), "Xa\n");
}

// The old name's lock is given back; the new file is locked.
TEST_F(SaveAsTest, TheLockGoesWithTheName) {
  std::string a = WRITE("a.c", "a\n");
  OPEN_CHANGED(a);
  CONFIG.locking = 1;
  ASSERT_TRUE(LOCK_FILE(CURBP));
  TYPE_NAME("c.c");
  EXPECT_EQ(SAVEAS(CURWP->hwnd), 1);
  EXPECT_EQ(OPEN_ERROR(a), 0);
  EXPECT_EQ(OPEN_ERROR(PATH("c.c")), EBUSY);
}

TEST_F(SaveAsTest, SaveAllGoesOnAfterACancelledSaveAs) {
  std::string a = WRITE("a.c", "a\n"), b = WRITE("b.c", "b\n");
  START({a});
  NEW_FILE();
  INSERTTEXT("u", 1);
  ADDFILE(b.c_str(), 0, 0, 1);
  INSERTTEXT("X", 1);
  hb->key("Esc");  // the Save As dialog of Untitled-1
  EXPECT_EQ(SAVEALL(), 0);
  EXPECT_EQ(CONTENT(b), "Xb\n");
  EXPECT_EQ(CONTENT(a), "a\n") << "unmodified, not written";
}

// The block with the buffer's line end at every break inside it and none after it.
struct Block {
  const char* name;
  std::string text;
  int sl, so, el, eo;  // start and end (exclusive): line and offset
  std::string want;
};

const Block kBlocks[] = {
    {"AcrossLines", "line one\nline two\nline three\n", 0, 3, 2, 2, "e one\nline two\nli"},
    {"AcrossCrLfLines", "line one\r\nline two\r\nline three\r\n", 0, 3, 2, 2, "e one\r\nline two\r\nli"},
    {"WithinALine", "line one\nline two\n", 1, 2, 1, 6, "ne t"},
    {"EndingAtALineStart", "ab\ncd\n", 0, 1, 1, 0, "b\n"},
    {"AnchorAfterCursor", "ab\ncd\n", 1, 1, 0, 1, "b\nc"},
};

class WriteBlock : public SaveAsTest, public ::testing::WithParamInterface<Block> {};

TEST_P(WriteBlock, WritesTheBlockAlone) {
  const Block& c = GetParam();
  START({WRITE("f.c", c.text)});
  CURWP->markp = LINENUMBERTOLP(c.sl);
  CURWP->marko = c.so;
  CURWP->dotp = LINENUMBERTOLP(c.el);
  CURWP->doto = c.eo;
  CURWP->marked = 1;
  ASSERT_EQ(WRITE_BLOCK(PATH("out.txt").c_str()), 1);
  EXPECT_EQ(CONTENT(PATH("out.txt")), c.want);
}

INSTANTIATE_TEST_SUITE_P(Save, WriteBlock, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveAsTest, WriteBlockAsksForTheNameAndReportsAFullDisk) {
  START({WRITE("f.c", "abc\n")});
  CURWP->MOVEANCHOR();
  CURWP->doto = 2;
  TYPE_NAME("out.txt");
  WRITEBLOCK();
  EXPECT_EQ(CONTENT(PATH("out.txt")), "ab");

  SAVESYS.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  TYPE_NAME("full.txt");
  hb->answer(IDOK);
  WRITEBLOCK();
  SAVESYS = SYSTEMCALLS;
  ASSERT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_EQ(hb->message_boxes[0].text, "Disk full");
  EXPECT_EQ(hb->message_boxes[0].caption, "Write Block");
  EXPECT_EQ(SZSTATUS, " Write failed");
  EXPECT_FALSE(std::filesystem::exists(PATH("full.txt")));
  EXPECT_EQ(LS(), (std::vector<std::string>{"f.c", "out.txt"}));
}

// A name that is a symbolic link: the question names the file the link leads to, the one that
// is replaced or made; Yes writes there and the link stays a link, No keeps the dialog open.
struct LinkedName {
  const char* name;
  bool block;   // Write Block, else Save As
  bool exists;  // the link leads to a file
  int answer;
};
const LinkedName kLinkedNames[] = {
    {"SaveAsReplacesTheTarget", false, true, IDYES},   {"SaveAsCreatesTheTarget", false, false, IDYES},
    {"SaveAsNo", false, true, IDNO},                   {"WriteBlockReplacesTheTarget", true, true, IDYES},
    {"WriteBlockCreatesTheTarget", true, false, IDYES}, {"WriteBlockNo", true, false, IDNO},
};
class SaveOntoALink : public SaveAsTest, public ::testing::WithParamInterface<LinkedName> {};

TEST_P(SaveOntoALink, AsksNamingTheTarget) {
  const LinkedName& c = GetParam();
  std::string a = WRITE("a.c", "ab\n"), target = PATH("real/t.c");
  WRITE("real/other", "o\n");
  if (c.exists) WRITE("real/t.c", "old\n");
  std::filesystem::create_symlink("real/t.c", dir / "l.c");
  OPEN_CHANGED(a);
  TYPE_NAME("l.c");
  hb->answer(c.answer);
  if (c.answer == IDNO) hb->key("Esc");
  int r;
  if (c.block) {
    CURWP->markp = CURWP->dotp;
    CURWP->marko = 0;
    CURWP->doto = 2;
    CURWP->marked = 1;
    WRITEBLOCK();
    r = std::filesystem::exists(target) && CONTENT(target) == "Xa";
  } else {
    r = SAVEAS(CURWP->hwnd);
  }
  EXPECT_EQ(BOXES(), std::vector<std::string>{c.exists ? "l.c is a link. Replace existing " + target + "?"
                                                       : "l.c is a link to " + target + ", which does not exist. Create it?"});
  EXPECT_EQ(r, c.answer == IDYES);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "l.c"));
  if (c.answer == IDYES) {
    EXPECT_EQ(CONTENT(target), c.block ? "Xa" : "Xab\n");
  } else {
    EXPECT_EQ(std::filesystem::exists(target) ? CONTENT(target) : "", c.exists ? "old\n" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Save, SaveOntoALink, ::testing::ValuesIn(kLinkedNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace startup_test
