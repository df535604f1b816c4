// The private heap: blocks, the free list, alignment, and that no two live allocations meet.
#include <cstring>
#include <map>
#include <random>

#include "model_fixture.h"

namespace model_test {
namespace {

class Heap : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    b = BFIND();
  }
  void TearDown() override {
    BDISCARD(b);
    ModelTest::TearDown();
  }
  int BLOCKS() const {
    int n = 0;
    for (HEAPBLOCK* h = b->heapp.get(); h; h = h->nextp) ++n;
    return n;
  }
  static bool ALIGNED(const void* p) {
    return reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t) == 0;
  }
  BUFFER* b = nullptr;
};

TEST_F(Heap, FirstRequestObtainsOneZeroFilledBlock) {
  auto* p = static_cast<unsigned char*>(XALLOC(b, 20));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(BLOCKS(), 1);
  EXPECT_EQ(b->heapp->size, HEAPMINBLOCK);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(p[i], 0);
}

TEST_F(Heap, GivenBackChunksAreReused) {
  void* p = XALLOC(b, 20);
  XFREE(b, p, 20);
  EXPECT_EQ(XALLOC(b, 20), p) << "the same size comes back from the free list";

  // A larger chunk serves a smaller request and keeps its aligned rest free.
  auto* q = static_cast<char*>(XALLOC(b, 64));
  XFREE(b, q, 64);
  EXPECT_EQ(XALLOC(b, 20), q);
  EXPECT_EQ(XALLOC(b, 20), q + 32);
  EXPECT_TRUE(b->freep.empty());

  // A rest too small to hold its bookkeeping is dropped.
  auto* r = static_cast<char*>(XALLOC(b, 40));
  XFREE(b, r, 40);
  EXPECT_EQ(XALLOC(b, 20), r);
  EXPECT_TRUE(b->freep.empty());
}

TEST_F(Heap, GivingBackPartOfAnAllocationKeepsOnlyItsAlignedInside) {
  // A line's part of a read chunk goes back as it lies, at any offset and of any length; the
  // heap must never hand out a byte outside it.
  auto* c = static_cast<char*>(XALLOC(b, 100));
  XFREE(b, c + 50, 20);  // [50, 70): its aligned part [64, 70) is too small to keep
  EXPECT_TRUE(b->freep.empty());
  XFREE(b, c + 3, 40);  // [3, 43): [16, 43) is kept
  EXPECT_NE(XALLOC(b, 28), c + 16);
  EXPECT_EQ(XALLOC(b, 27), c + 16);
}

TEST_F(Heap, ARequestBiggerThanABlockGetsItsOwnAndTheNewestKeepsServing) {
  auto* small = static_cast<char*>(XALLOC(b, 20));
  void* big = XALLOC(b, 100000);
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(ALIGNED(big));
  EXPECT_EQ(BLOCKS(), 2);
  EXPECT_EQ(b->heapp->nextp->size, 100000u);
  EXPECT_EQ(XALLOC(b, 20), small + 32) << "the first block's room is still used";
  std::memset(big, 1, 100000);

  // Without a block yet, the big one is the newest and a small request needs another.
  BUFFER* other = BFIND();
  ASSERT_NE(XALLOC(other, 20000), nullptr);
  EXPECT_EQ(other->heapp->size, 20000u);
  ASSERT_NE(XALLOC(other, 20), nullptr);
  EXPECT_EQ(other->heapp->size, HEAPMINBLOCK);
  BDISCARD(other);
}

TEST_F(Heap, TooBigARequestGivesNull) {
  EXPECT_EQ(XALLOC(b, UINT32_MAX), nullptr);
  EXPECT_EQ(b->heapp, nullptr);
}

TEST_F(Heap, LiveAllocationsAreAlignedAndNeverOverlap) {
  // Random requests and give-backs; each live allocation is filled with its own byte and must
  // keep it, whatever is handed out later.
  std::mt19937 rng(7);
  struct Live {
    uint32_t n;
    unsigned char fill;
  };
  std::map<unsigned char*, Live> live;
  unsigned char next = 1;
  for (int step = 0; step < 20000; ++step) {
    if (!live.empty() && rng() % 3 == 0) {
      auto it = live.begin();
      std::advance(it, rng() % live.size());
      XFREE(b, it->first, it->second.n);
      live.erase(it);
      continue;
    }
    uint32_t n = rng() % 8 == 0 ? rng() % 40000 : rng() % 200;
    auto* p = static_cast<unsigned char*>(XALLOC(b, n));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(ALIGNED(p)) << n;
    ASSERT_EQ(live.count(p), 0u) << "handed out twice";
    if (next == 0) next = 1;
    std::memset(p, next, n);
    live[p] = {n, next++};
  }
  unsigned char* end = nullptr;
  for (auto& [p, l] : live) {
    ASSERT_GE(p, end) << "two allocations overlap";
    for (uint32_t i = 0; i < l.n; ++i) ASSERT_EQ(p[i], l.fill);
    end = p + l.n;
  }
}

TEST_F(Heap, ReleasingEmptiesChainAndFreeList) {
  XFREE(b, XALLOC(b, 100), 100);
  XALLOC(b, 50000);
  ASSERT_FALSE(b->freep.empty());
  EXPECT_EQ(FREEPRIVATEHEAP(b), 1);
  EXPECT_EQ(b->heapp, nullptr);
  EXPECT_TRUE(b->freep.empty());
  auto* p = static_cast<unsigned char*>(XALLOC(b, 16));
  EXPECT_EQ(p[0], 0) << "a heap obtained again starts zero-filled";
}

}  // namespace
}  // namespace model_test
