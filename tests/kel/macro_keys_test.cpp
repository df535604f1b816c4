// Keyboard macros through the keys of the whole editor: recorded commands, typed characters
// and a Find played back, each playback one undo group; the limit of kept events; what is not
// recorded or not played.
#include "kel/core/line_numbers.h"
#include "kel/editing/macro.h"
#include "kel/editing/undo.h"
#include "search_fixture.h"

namespace startup_test {
namespace {

std::vector<std::string> TEXT() {
  std::vector<std::string> v;
  for (const LINE* lp = CURBP->firstp; lp; lp = lp->nextp) v.emplace_back(lp->text, lp->used);
  return v;
}

class MacroKeys : public SearchEditorTest {
 protected:
  void SetUp() override {
    SearchEditorTest::SetUp();
    EVENTNUM = CEVENTS = 0;
    RECORDING = PLAYING = 0;
  }
  void TearDown() override {
    DEFAULT_BINDINGS();
    EVENTNUM = CEVENTS = 0;
    RECORDING = PLAYING = 0;
    SearchEditorTest::TearDown();
  }
  void KEYS(const std::vector<std::string>& keys) {
    for (const auto& k : keys) hb->key(k);
    RUN();
  }
};

TEST_F(MacroKeys, PlayedThreeTimesThenUndoneGroupByGroup) {
  OPEN("alpha one\nalpha two\nalpha three\nalpha four\nend\n");
  BIND_KEY("Alt+1", "uppercase");
  const auto original = TEXT();
  // Find through its dialog, a block command on the found text, a move, typing, a move.
  hb->key("F7");
  hb->key("Ctrl+S");
  hb->type("alpha");
  KEYS({"Enter", "Alt+1", "End"});
  hb->type("!");
  KEYS({"Down", "Home", "F7"});
  EXPECT_FALSE(RECORDING);
  EXPECT_TRUE(MACRO_DEFINED());
  EXPECT_NE(SZSTATUS.find("Keyboard macro defined"), std::string::npos) << SZSTATUS;
  EXPECT_EQ(TEXT()[0], "ALPHA one!");

  std::vector<std::vector<std::string>> before;
  for (int i = 0; i < 3; ++i) {
    before.push_back(TEXT());
    // The Find dialog opens again during playback and waits for its answer.
    KEYS({"F8", "Enter"});
    EXPECT_FALSE(PLAYING);
  }
  EXPECT_EQ(TEXT(), (std::vector<std::string>{"ALPHA one!", "ALPHA two!", "ALPHA three!", "ALPHA four!", "end"}));
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), 4u);
  EXPECT_EQ(CURWP->doto, 0u);
  // Line numbers were kept current while playing: the last records restore the right lines.
  for (int i = 2; i >= 0; --i) {
    KEYS({"Alt+BkSp"});
    EXPECT_EQ(TEXT(), before[i]) << "undo of playback " << i;
  }
  while (CAN_UNDO()) KEYS({"Alt+BkSp"});
  EXPECT_EQ(TEXT(), original);
}

TEST_F(MacroKeys, TheBufferKeepsAtMost255EventsAndStopsRecordingWhenFull) {
  OPEN("\n");
  hb->key("F7");
  hb->type(std::string(300, 'x'));
  RUN();
  EXPECT_FALSE(RECORDING);
  EXPECT_EQ(CEVENTS, 255);
  EXPECT_NE(SZSTATUS.find("Macro buffer full; macro definition terminated"), std::string::npos) << SZSTATUS;
  EXPECT_EQ(TEXT()[0], std::string(300, 'x'));
  KEYS({"Home", "F8"});
  EXPECT_EQ(TEXT()[0], std::string(555, 'x'));
  EXPECT_EQ(CURWP->doto, 255u);
  // The whole playback is one group.
  KEYS({"Alt+BkSp"});
  EXPECT_EQ(TEXT()[0], std::string(300, 'x'));
}

TEST_F(MacroKeys, WhatIsNotRecordedOrNotPlayed) {
  OPEN("abc\ndef\n");
  KEYS({"F8"});
  EXPECT_NE(SZSTATUS.find("No macro defined"), std::string::npos) << SZSTATUS;
  // Record "12", a mouse click onto the second line, and Play while recording: the click is
  // not kept, Play is kept and does nothing when played back.
  hb->key("F7");
  hb->type("12");
  RUN();
  hb->click(2, 2);
  KEYS({"F8", "F7"});
  EXPECT_EQ(CEVENTS, 3);
  ASSERT_EQ(TEXT(), (std::vector<std::string>{"12abc", "def"}));
  uint32_t line = LINENUMBER(CURBP, CURWP->dotp);
  uint16_t off = CURWP->doto;
  KEYS({"F8"});
  EXPECT_EQ(LINENUMBER(CURBP, CURWP->dotp), line);
  EXPECT_EQ(CURWP->doto, off + 2);
  // A recording that keeps only its stop leaves no macro, also after one was defined.
  KEYS({"F7", "F7", "F8"});
  EXPECT_FALSE(MACRO_DEFINED());
  EXPECT_NE(SZSTATUS.find("No macro defined"), std::string::npos) << SZSTATUS;
}

}  // namespace
}  // namespace startup_test
