// The history lists of the dialogs: the most recent first, no text twice, ten at the most.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kel/search/history.h"
#include "platform/backend/headless.h"

namespace {

// Collects the filled slots in index order. An empty slot is skipped and does not end the scan, so
// a gap between entries would not show in the result.
std::vector<std::string> ENTRIES(HISTORYLIST& h) {
  std::vector<std::string> v;
  for (int i = 0; i < HISTORYLIST::NENTRIES; ++i)
    if (h.GETARG(i)[0]) v.push_back(h.GETARG(i));
  return v;
}

struct Case {
  const char* name;
  std::vector<std::string> saved;
  std::vector<std::string> entries;
};

std::string LONG(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The saved texts run from oldest to newest, the expected entries from newest to oldest. Saving a,
// b, a gives "a", then "b a", then "a b": the repeat moves forward and adds no entry. The long
// texts are cut to 127 bytes, which with the terminating zero fill one 128-byte slot. The
// comparison has to use the cut text, or 200 x's saved again would not match their stored 127.
const Case kCases[] = {
    {"UsedAgainMovesToTheFront", {"a", "b", "a"}, {"a", "b"}},
    {"TheSameTwiceInARow", {"a", "a"}, {"a"}},
    {"CaseCounts", {"foo", "Foo"}, {"Foo", "foo"}},
    {"TheOldestGoes", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
     {"11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}},
    {"AMiddleOneComesForward", {"1", "2", "3", "4", "2"}, {"2", "4", "3", "1"}},
    {"ALongTextIsCut", {LONG('x', 200)}, {LONG('x', 127)}},
    {"ALongTextUsedAgainIsNotStoredTwice", {LONG('x', 200), "b", LONG('x', 200)}, {LONG('x', 127), "b"}},
    {"ALongTextEqualToItsCutIsTheSame", {LONG('x', 127), LONG('x', 200)}, {LONG('x', 127)}},
    // 126 ASCII bytes and a 3-byte character: the character does not fit and goes whole.
    {"TheCutFallsBetweenCharacters", {LONG('y', 126) + "\xE2\x82\xAC" + "z"}, {LONG('y', 126)}},
};

class History : public ::testing::TestWithParam<Case> {};

TEST_P(History, Keeps) {
  HISTORYLIST h;
  for (const std::string& s : GetParam().saved) h.SAVEARG(s.c_str());
  EXPECT_EQ(ENTRIES(h), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Lists, History, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The block is ten slots of 128 bytes, 1280 in all, with the newest text at offset 0. Two texts
// are saved, so the bytes from 256 on must still be zero.
TEST(HistoryBlock, IsTheSettingsFileLayout) {
  HISTORYLIST h;
  h.SAVEARG("first");
  h.SAVEARG("second");
  const char* bytes = h.BYTES();
  EXPECT_STREQ(bytes, "second");
  EXPECT_STREQ(bytes + 128, "first");
  for (int i = 2 * 128; i < 1280; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST(HistoryBlock, FillsAComboBoxMostRecentFirst) {
  platform::use_headless(80, 25);
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION;
  t.cx = 40;
  t.cy = 12;
  t.items = {{"combobox", "", 501, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 1, 1, 30, 8}};
  // The dialog is modeless, so the call returns and the test can send messages to the control. The
  // procedure returns FALSE to leave each message to the default handling.
  HWND dlg = CreateDialogIndirect(0, &t, 0, [](HWND, UINT, WPARAM, LPARAM) -> BOOL { return FALSE; });
  ASSERT_NE(dlg, 0);
  HISTORYLIST h;
  h.FILLCOMBOBOX(dlg, 501);
  EXPECT_EQ(SendDlgItemMessage(dlg, 501, CB_GETCOUNT, 0, 0), 0) << "an empty list adds nothing";
  // Saved in the order c, b, a so that "a" is the most recent. The combo box is still empty here,
  // because the fill before it added nothing.
  for (const char* s : {"c", "b", "a"}) h.SAVEARG(s);
  h.FILLCOMBOBOX(dlg, 501);
  std::vector<std::string> items;
  for (int i = 0; i < SendDlgItemMessage(dlg, 501, CB_GETCOUNT, 0, 0); ++i) {
    // CB_GETLBTEXT takes no buffer size, so the buffer must be large enough for the longest entry;
    // here each is one character.
    char buf[16] = {0};
    SendDlgItemMessage(dlg, 501, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    items.push_back(buf);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c"}));
  DestroyWindow(dlg);
}

}  // namespace
