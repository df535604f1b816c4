// The clipboard as the block tests see it, and the model's setup for them.
#pragma once
#include <cstring>
#include <optional>
#include <string>

#include "kel/editing/block.h"
#include "kel/editing/block_desktop.h"
#include "kel/editing/undo.h"
#include "model_fixture.h"

namespace model_test {

// The clipboard's text, or nothing when it holds none.
inline std::optional<std::string> CLIPBOARD() {
  if (!OpenClipboard(0)) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE h = GetClipboardData(CF_TEXT)) {
    auto* p = static_cast<const char*>(GlobalLock(h));
    text = std::string(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return text;
}

// Puts text on the clipboard (nothing at all for null).
inline void SET_CLIPBOARD(const char* text) {
  ASSERT_TRUE(OpenClipboard(0));
  EmptyClipboard();
  if (text) {
    size_t n = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(n));
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    SetClipboardData(CF_TEXT, h);
  }
  CloseClipboard();
}

class BlockTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    saved_maxblock = NMAXBLOCK;
    saved_reader = DESKTOPREADER;
    DESKTOPREADER = nullptr;
    SET_CLIPBOARD("OLD");
  }
  void TearDown() override {
    NMAXBLOCK = saved_maxblock;
    DESKTOPREADER = saved_reader;
    ModelTest::TearDown();
  }
  unsigned long saved_maxblock = 0;
  int (*saved_reader)(std::string*) = nullptr;
};

}  // namespace model_test
