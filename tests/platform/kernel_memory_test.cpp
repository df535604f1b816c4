// Global memory blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/consts.h"
#include "platform/kernel/kernel.h"

namespace {

bool all_zero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  return std::all_of(b, b + n, [](unsigned char c) { return c == 0; });
}

// A handle stays dead after its block is freed: locking gives null, the size is 0 and a new block
// gets another handle.
TEST(GlobalMemory, BlocksAreZeroFilledAndDieWhenFreed) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);  // zero-filled even unasked
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 100u);
  auto* p = static_cast<char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(all_zero(p, 100));
  EXPECT_EQ(GlobalLock(h), p);  // it does not move
  // The two GlobalLock calls made the count 2. The first unlock leaves one lock and returns true,
  // the second leaves none and returns false, which here means unlocked and not failed.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFree(h), 0);

  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  // GlobalFree returns 0 on success and the handle itself on failure, the reverse of what a truth
  // test would suggest.
  EXPECT_EQ(GlobalFree(h), h);
  HGLOBAL next = GlobalAlloc(GHND, 10);
  EXPECT_NE(next, h);  // a stale handle does not name the next block
  GlobalFree(next);
}

TEST(GlobalMemory, RefusesWhatItCannotGive) {
  EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFFu), 0);
  EXPECT_EQ(GlobalLock(0), nullptr);
  // An empty block is still a block: it has a valid handle that must be freed. Only the handle
  // tells it from a failure, since the size is 0 in both cases.
  HGLOBAL h = GlobalAlloc(GHND, 0);
  ASSERT_NE(h, 0);
  EXPECT_EQ(GlobalSize(h), 0u);
  GlobalFree(h);
}

TEST(GlobalMemory, ReAllocKeepsTheTextAndZeroFillsTheRest) {
  HGLOBAL h = GlobalAlloc(GHND, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);

  // Not locked here, so the block may move while it grows to 1 MiB. The handle stays the same, but
  // an address from before is void and must be fetched again with GlobalLock.
  ASSERT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
  auto* p = static_cast<char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
  EXPECT_TRUE(all_zero(p + 4, (1 << 20) - 4));

  // Locked, it may shrink and grow back in place, never move.
  ASSERT_EQ(GlobalReAlloc(h, 2, 0), h);
  ASSERT_EQ(GlobalReAlloc(h, 8, 0), h);
  EXPECT_EQ(GlobalLock(h), p);
  // Shrinking to 2 bytes gives up "cd". Growing to 8 must clear bytes 2 to 7, even though the old
  // text was in the same memory.
  EXPECT_EQ(std::memcmp(p, "ab\0\0\0\0\0\0", 8), 0);
  // 2 MiB is more than the block had when it was locked, so growing would mean moving it. The call
  // returns 0 and the block keeps its 8 bytes.
  EXPECT_EQ(GlobalReAlloc(h, 2 << 20, 0), 0);
  EXPECT_EQ(GlobalSize(h), 8u);
  EXPECT_EQ(GlobalReAlloc(h, 0xFFFFFFFFu, 0), 0);
  GlobalFree(h);
}

TEST(GlobalMemory, FreeSpaceIsAFigureInBytes) { EXPECT_GT(GetFreeSpace(0), 1u << 20); }

}  // namespace
