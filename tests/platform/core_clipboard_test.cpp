// The clipboard: one window at a time has it open; it owns the blocks it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/backend/headless.h"
#include "platform/win.h"

namespace {

HGLOBAL text_block(const char* s) {
  HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(std::strlen(s) + 1));
  std::memcpy(GlobalLock(h), s, std::strlen(s) + 1);
  GlobalUnlock(h);
  return h;
}

std::string text_of(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string t = p ? p : "";
  GlobalUnlock(h);
  return t;
}

class Clipboard : public ::testing::Test {
 public:
  void SetUp() override {
    hb = &platform::use_headless(40, 10);
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Plain";
    RegisterClass(&wc);
    one = CreateWindow("Plain", "one", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    two = CreateWindow("Plain", "two", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    // What an earlier test left behind.
    ASSERT_TRUE(OpenClipboard(one));
    EmptyClipboard();
    CloseClipboard();
  }
  platform::HeadlessBackend* hb = nullptr;
  HWND one = 0, two = 0;
};

}  // namespace

TEST_F(Clipboard, OpenEmptySetGetCloseAndTheTextReachesTheDesktop) {
  ASSERT_TRUE(OpenClipboard(one));
  EXPECT_EQ(GetOpenClipboardWindow(), one);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), one);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  HGLOBAL h = text_block("first\r\nsecond");
  EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
  EXPECT_EQ(hb->offered_clipboard, "first\nsecond");  // the desktop's line ends
  EXPECT_EQ(GetClipboardData(CF_TEXT), h);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  EXPECT_EQ(CountClipboardFormats(), 1);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // only while open

  ASSERT_TRUE(OpenClipboard(two));
  HGLOBAL got = GetClipboardData(CF_TEXT);
  EXPECT_EQ(text_of(got), "first\r\nsecond");  // kept as it was given
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
  CloseClipboard();
}

TEST_F(Clipboard, SecondOpenFailsUntilTheFirstClosesOrGoes) {
  ASSERT_TRUE(OpenClipboard(one));
  EXPECT_FALSE(OpenClipboard(two));
  EXPECT_EQ(GetOpenClipboardWindow(), one);
  CloseClipboard();
  EXPECT_TRUE(OpenClipboard(two));
  CloseClipboard();

  // A window that goes while it has the clipboard open does not keep it.
  ASSERT_TRUE(OpenClipboard(one));
  DestroyWindow(one);
  EXPECT_TRUE(OpenClipboard(two));
  CloseClipboard();
}

TEST_F(Clipboard, ItFreesTheBlocksItWasGiven) {
  ASSERT_TRUE(OpenClipboard(one));
  EmptyClipboard();
  HGLOBAL first = text_block("a");
  SetClipboardData(CF_TEXT, first);
  HGLOBAL second = text_block("b");
  SetClipboardData(CF_TEXT, second);
  EXPECT_EQ(GlobalSize(first), 0u);  // replaced: freed
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  EmptyClipboard();
  EXPECT_EQ(GlobalSize(second), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  CloseClipboard();

  // Nothing is taken while the clipboard is closed.
  HGLOBAL third = text_block("c");
  EXPECT_EQ(SetClipboardData(CF_TEXT, third), 0);
  EXPECT_FALSE(EmptyClipboard());
  GlobalFree(third);
}
