// Undo as a property of the whole editor: keys through the accelerators, the key table and
// the document window, then Undo by its key until nothing is left, give back the file's text
// byte for byte (tabs, multi-byte text, a NUL byte and a lone line feed inside lines).
#include <random>

#include "kel/editing/block_desktop.h"
#include "kel/editing/undo.h"
#include "kel/core/line.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

std::vector<std::string> BYTES() {
  std::vector<std::string> out;
  for (const LINE* lp = CURBP->firstp; lp; lp = lp->nextp) out.emplace_back(lp->text, lp->used);
  return out;
}

// Keys of editing commands, moves and selections; the Alt+digit keys get commands that the
// default table leaves unbound.
const char* const kKeys[] = {
    "Left", "Right", "Up", "Down", "Home", "End", "Ctrl+Left", "Ctrl+Right", "Shift+Left",
    "Shift+Right", "Shift+Up", "Shift+Down", "Shift+Home", "Shift+End", "Del", "BkSp",
    "Ctrl+BkSp", "Ctrl+Del", "Alt+D", "Alt+K", "Enter", "Tab", "Ctrl+N", "Alt+I", "Alt+U",
    "Shift+Del", "Ctrl+Ins", "Shift+Ins", "Gray -", "Gray +", "Esc", "Ins", "Alt+1", "Alt+2",
    "Alt+3", "Alt+4", "Alt+5", "Alt+BkSp", "Alt+BkSp"};
const char* const kTyped[] = {"a", "Z", "é", "一", " ", "x y", "ß"};
const char* const kPasted[] = {"p\nq", "é\r\n\r\n", "\tr"};

class UndoKeys : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    reader = DESKTOPREADER;
    DESKTOPREADER = nullptr;
  }
  void TearDown() override {
    DESKTOPREADER = reader;
    EditorTest::TearDown();
  }
  int (*reader)(std::string*) = nullptr;
};

class RandomKeys : public UndoKeys, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomKeys, ThenUndoGiveBackTheFile) {
  const unsigned seed = GetParam();
  static const char kFile[] = "\tint main() {\n  s = \"é€一\";\n\0nul\n    x\ty  \nlast\n";
  std::string file = WRITE("f.c", std::string(kFile, sizeof kFile - 1));
  START({file});
  ASSERT_NE(CURBP, nullptr);
  for (const auto& [key, command] : {std::pair{"Alt+1", "uppercase"}, {"Alt+2", "lowercase"},
                                     {"Alt+3", "change_case"}, {"Alt+4", "cut_line"},
                                     {"Alt+5", "copy_line"}})
    BIND_KEY(key, command);
  // A lone line feed inside a line, which no file read can give.
  CURWP->dotp = CURBP->firstp->nextp->nextp->nextp;
  CURWP->doto = 2;
  INSERTTEXT("\n", 1);
  CURWP->dotp = CURBP->firstp;
  CURWP->doto = 0;
  RESETUNDO(CURBP);
  const auto start = BYTES();

  std::mt19937 rng(seed);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  for (int i = 0; i < 60; ++i) {
    size_t k = pick(std::size(kKeys) + 4);
    if (k < std::size(kKeys))
      hb->key(kKeys[k]);
    else if (k < std::size(kKeys) + 3)
      hb->type(kTyped[pick(std::size(kTyped))]);
    else
      hb->paste(kPasted[pick(std::size(kPasted))]);
  }
  RUN();
  for (int i = 0; i < 2000 && CAN_UNDO(); ++i) {
    hb->key("Alt+BkSp");
    RUN();
  }
  ASSERT_FALSE(CAN_UNDO());
  ASSERT_EQ(BYTES(), start) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, ::testing::Range(0u, 40u));

// The terminal's paste gives its text exactly, whatever the typing modes, and one Undo takes
// it back.
class PasteModes : public UndoKeys, public ::testing::WithParamInterface<const char*> {};

TEST_P(PasteModes, TerminalPasteIsExact) {
  const char* modes = GetParam();
  std::string file = WRITE("p.c", "  ab\n");
  START({file});
  ASSERT_NE(CURBP, nullptr);
  std::string m = modes;
  if (m.find("ai") != std::string::npos) CURBP->mode |= MODE_AUTOINDENT;
  if (m.find("wrap") != std::string::npos) {
    CURBP->mode |= MODE_WRAP;
    CURBP->rmargin = 4;
  }
  if (m.find("ovr") != std::string::npos) hb->key("Ins");
  hb->key("End");
  hb->key("Left");
  hb->paste("x\n  yy zz ww\r\n\tz");
  RUN();
  std::vector<std::string> want = {"  ax", "  yy zz ww", "\tzb"};
  EXPECT_EQ(BYTES(), want) << modes;
  hb->key("Alt+BkSp");
  RUN();
  EXPECT_EQ(BYTES(), (std::vector<std::string>{"  ab"})) << modes;
}

INSTANTIATE_TEST_SUITE_P(Modes, PasteModes, ::testing::Values("", "ai", "ai ovr", "wrap"));

}  // namespace
}  // namespace startup_test
