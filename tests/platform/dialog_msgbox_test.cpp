// Message boxes: answered by the script at once, or shown and answered with the keys; the
// recorded boxes, the owner disabled meanwhile, the text wrapped to fit.
#include "dialog_fixture.h"

using namespace dlgtest;

namespace {

TEST_F(DialogTest, TheScriptAnswersAndEveryBoxIsRecorded) {
  hb->answer(IDNO);
  hb->answer(IDOK);
  EXPECT_EQ(MessageBox(frame, "Save changes?", "Varnel Editor", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(frame, "No printers installed.", nullptr, MB_OK | MB_ICONEXCLAMATION), IDOK);
  ASSERT_EQ(hb->message_boxes.size(), 2u);
  const auto& first = hb->message_boxes[0];
  EXPECT_EQ(first.caption, "Varnel Editor");
  EXPECT_EQ(first.text, "Save changes?");
  EXPECT_EQ(first.type, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(first.answer, IDNO);
  EXPECT_EQ(hb->message_boxes[1].caption, "Error");
  EXPECT_TRUE(enable_log().empty());  // answered at once: nothing was shown or disabled
}

struct KeyAnswer {
  const char* name;
  UINT type;
  std::vector<std::string> keys;
  int answer;
};

class MessageBoxKeys : public DialogTest, public ::testing::WithParamInterface<KeyAnswer> {};

TEST_P(MessageBoxKeys, AnswerTheBox) {
  const KeyAnswer& c = GetParam();
  hb->keys(c.keys);
  EXPECT_EQ(MessageBox(frame, "Replace existing FOO.C?", "Varnel Editor", c.type), c.answer);
  ASSERT_EQ(hb->message_boxes.size(), 1u);
  EXPECT_EQ(hb->message_boxes[0].answer, c.answer);
  EXPECT_EQ(hb->pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxKeys,
    ::testing::Values(KeyAnswer{"YesByItsLetter", MB_YESNO, {"y"}, IDYES},
                      KeyAnswer{"NoByItsLetter", MB_YESNO, {"n"}, IDNO},
                      KeyAnswer{"AltLetter", MB_YESNOCANCEL, {"Alt+N"}, IDNO},
                      KeyAnswer{"EnterIsTheFirstByDefault", MB_YESNO, {"Enter"}, IDYES},
                      KeyAnswer{"EnterIsTheChosenDefault", MB_YESNO | MB_DEFBUTTON2, {"Enter"}, IDNO},
                      KeyAnswer{"ThirdDefault", MB_YESNOCANCEL | MB_DEFBUTTON3, {"Enter"}, IDCANCEL},
                      KeyAnswer{"TabThenEnter", MB_YESNO, {"Tab", "Enter"}, IDNO},
                      KeyAnswer{"EscIsCancel", MB_YESNOCANCEL, {"Esc"}, IDCANCEL},
                      KeyAnswer{"EscCancelsOkCancel", MB_OKCANCEL, {"Esc"}, IDCANCEL},
                      KeyAnswer{"EscDoesNothingWithoutCancel", MB_YESNO, {"Esc", "n"}, IDNO},
                      KeyAnswer{"EscClosesAnOkBox", MB_OK, {"Esc"}, IDOK},
                      KeyAnswer{"RetryByItsLetter", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {"r"}, IDRETRY},
                      KeyAnswer{"AnOtherLetterDoesNothing", MB_YESNO, {"x", "y"}, IDYES}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheBoxIsShown) {
  hb->key("Enter");
  MessageBox(frame, "Insufficient memory.", "Varnel Editor", MB_OK);
  EXPECT_EQ(enable_log(), (std::vector<BOOL>{FALSE, TRUE}));
  EXPECT_EQ(GetActiveWindow(), frame);
}

TEST_F(DialogTest, ATaskModalBoxWithoutOwnerDisablesEveryWindow) {
  hb->key("Enter");
  MessageBox(0, "Setup cannot continue.", "Setup", MB_OK | MB_TASKMODAL | MB_ICONINFORMATION);
  EXPECT_EQ(enable_log(), (std::vector<BOOL>{FALSE, TRUE}));
}

TEST_F(DialogTest, AnUnansweredBoxNamesItself) {
  try {
    MessageBox(frame, "Unable to open /tmp/x", "Varnel Editor", MB_OK | MB_ICONEXCLAMATION);
    FAIL();
  } catch (const platform::ScriptExhausted& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Varnel Editor"), std::string::npos) << what;
    EXPECT_NE(what.find("Unable to open /tmp/x"), std::string::npos) << what;
  }
  EXPECT_TRUE(IsWindowEnabled(frame));
  EXPECT_TRUE(hb->message_boxes.empty());
}

// Nobody sees the box: the backend is told, to keep the message for the user elsewhere.
TEST_F(DialogTest, WhileTheSessionEndsTheDefaultAnswers) {
  hb->answer(IDOK);
  EXPECT_EQ(MessageBox(frame, "Seen", "Varnel Editor", MB_OK), IDOK);
  hb->hangup();
  platform::run_until_idle();
  EXPECT_EQ(MessageBox(frame, "Save changes?", "Varnel Editor", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  ASSERT_EQ(hb->message_boxes.size(), 2u);
  EXPECT_EQ(hb->message_boxes[1].answer, IDNO);
  ASSERT_EQ(hb->not_shown.size(), 1u) << "only the box nobody saw";
  EXPECT_EQ(hb->not_shown[0].text, "Save changes?");
}

// The box as shown, seen by a timer while it waits for its answer.
platform::HeadlessBackend* g_hb = nullptr;
std::string g_seen;
void look(HWND, UINT, UINT, DWORD) {
  if (g_seen.empty()) g_seen = g_hb->screen_text();
}

// Cells of a row of box characters and ASCII: one a character.
int cols(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  size_t b = 0;
  for (size_t e; (e = screen.find('\n', b)) != std::string::npos; b = e + 1) rows.push_back(screen.substr(b, e - b));
  rows.push_back(screen.substr(b));
  return rows;
}

// The text between the box's side borders, blanks at both ends dropped.
std::string inside(const std::string& row) {
  size_t l = row.find("║"), r = row.rfind("║");
  if (l == std::string::npos || r == l) return {};
  std::string in = row.substr(l + 3, r - l - 3);
  size_t b = in.find_first_not_of(' '), e = in.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : in.substr(b, e - b + 1);
}

TEST_F(DialogTest, TheBoxShowsItsTextWrappedWithinTwoThirdsOfTheScreen) {
  const std::string text =
      "Setup has installed the demo successfully but could not add the application to the Program "
      "Manager.\nPress OK.";
  g_hb = hb;
  g_seen.clear();
  UINT timer = SetTimer(0, 0, 10, look);
  hb->wait(20);
  hb->key("Enter");
  EXPECT_EQ(MessageBox(frame, text.c_str(), "Setup", MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2), IDCANCEL);
  KillTimer(0, timer);
  ASSERT_FALSE(g_seen.empty());
  std::vector<std::string> rows = rows_of(g_seen);
  auto top = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.find(" Setup ") != std::string::npos; });
  ASSERT_NE(top, rows.end()) << g_seen;
  // The box: its width within two thirds of the screen, centred.
  size_t left = top->find("╔");
  int width = cols(top->substr(left, top->find("╗") - left)) + 1;
  EXPECT_LE(width, 80 * 2 / 3);
  EXPECT_NEAR(cols(top->substr(0, left)), (80 - width) / 2, 1);
  // The words in order, the first paragraph over several rows, then "Press OK." on a row of its own.
  std::vector<std::string> lines;
  for (auto r = top + 1; r != rows.end() && r->find("╚") == std::string::npos; ++r)
    if (!inside(*r).empty()) lines.push_back(inside(*r));
  ASSERT_GE(lines.size(), 4u) << g_seen;
  EXPECT_EQ(lines[0].substr(0, 1), "i");  // the information icon before the text
  std::string joined = lines[0].substr(1);
  for (size_t i = 1; i + 2 < lines.size(); ++i) joined += " " + lines[i];
  size_t b = joined.find_first_not_of(' ');
  EXPECT_EQ(joined.substr(b), text.substr(0, text.find('\n'))) << g_seen;
  EXPECT_EQ(lines[lines.size() - 2], "Press OK.");
  EXPECT_EQ(lines.back(), "[ OK ]  < Cancel >");
}

// A text taller than the screen loses lines from its middle, not its end: the question a long
// file name comes before stays in view, and so do the buttons.
TEST_F(DialogTest, ATextTallerThanTheScreenKeepsItsEnd) {
  std::string path = "/tmp";
  while (path.size() < 2000) path += "/a-rather-long-folder-name";
  const std::string text = path + "/x.txt does not exist. Create it?";
  g_hb = hb;
  g_seen.clear();
  UINT timer = SetTimer(0, 0, 10, look);
  hb->wait(20);
  hb->key("Enter");
  EXPECT_EQ(MessageBox(frame, text.c_str(), "Varnel Editor", MB_YESNO | MB_ICONQUESTION), IDYES);
  KillTimer(0, timer);
  ASSERT_FALSE(g_seen.empty());
  std::vector<std::string> lines;
  for (const std::string& r : rows_of(g_seen))
    if (!inside(r).empty()) lines.push_back(inside(r));
  ASSERT_GE(lines.size(), 4u) << g_seen;
  EXPECT_EQ(lines.front().rfind("?  /tmp/a-rather-long-folder-name/", 0), 0u) << g_seen;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "…"), lines.end()) << g_seen;
  EXPECT_TRUE(lines[lines.size() - 2].ends_with("Create it?")) << g_seen;
  EXPECT_EQ(lines.back(), "< Yes >  [ No ]");
}

}  // namespace
