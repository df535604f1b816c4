// Global memory blocks: zero-filled allocations behind 16-bit handles.
#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// A slot of the table. Null data marks the handle as unused; size is what the caller last asked
// for, while capacity is what is allocated and stays the same when the block shrinks.
struct Block {
  std::unique_ptr<std::byte, FreeDeleter> data;
  DWORD size = 0;
  DWORD capacity = 0;
  int locks = 0;
};

// Larger requests are refused rather than left to the kernel's overcommit.
constexpr DWORD kMaxBlock = 0x7FFFFFFF;
constexpr HGLOBAL kMaxHandle = 0xFFFF;

class BlockTable {
 public:
  HGLOBAL alloc(DWORD size) {
    if (size > kMaxBlock) return 0;
    // calloc: large blocks come as untouched zero pages.
    std::unique_ptr<std::byte, FreeDeleter> data(
        static_cast<std::byte*>(std::calloc(std::max<DWORD>(size, 1), 1)));
    // A request for zero bytes still gets one: null data would make its slot look unused.
    if (!data) return 0;
    std::lock_guard lock(mutex_);
    HGLOBAL h = free_handle();
    if (!h) return 0;
    Block& b = blocks_[h];
    b.data = std::move(data);
    b.size = size;
    b.capacity = std::max<DWORD>(size, 1);
    b.locks = 0;
    return h;
  }

  template <class F>
  auto with(HGLOBAL h, F f) -> decltype(f(std::declval<Block&>())) {
    // f runs with the mutex held, so it must not call back into the table. A zero, unknown or
    // freed handle gives the zero value of f's result: null, 0 or false.
    std::lock_guard lock(mutex_);
    if (h == 0 || h >= blocks_.size() || !blocks_[h].data) return {};
    return f(blocks_[h]);
  }

 private:
  // Handles go round the whole range before one is used again.
  HGLOBAL free_handle() {
    for (unsigned tries = 0; tries < kMaxHandle; ++tries) {
      HGLOBAL h = next_;
      next_ = next_ == kMaxHandle ? 1 : static_cast<HGLOBAL>(next_ + 1);
      // Growing moves the Block records but not the memory they own, so locked pointers stay
      // valid.
      if (h >= blocks_.size()) blocks_.resize(h + 1);
      if (!blocks_[h].data) return h;
    }
    return 0;
  }

  std::mutex mutex_;
  std::vector<Block> blocks_;
  HGLOBAL next_ = 1;
};

BlockTable& table() {
  static BlockTable t;
  return t;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, DWORD size) {
  try {
    return table().alloc(size);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void* GlobalLock(HGLOBAL h) {
  return table().with(h, [](Block& b) -> void* {
    ++b.locks;
    return b.data.get();
  });
}

BOOL GlobalUnlock(HGLOBAL h) {
  return table().with(h, [](Block& b) -> BOOL {
    if (b.locks > 0) --b.locks;
    return b.locks > 0;
  });
}

HGLOBAL GlobalFree(HGLOBAL h) {
  bool freed = table().with(h, [](Block& b) {
    b = Block{};
    return true;
  });
  return freed ? 0 : h;
}

DWORD GlobalSize(HGLOBAL h) {
  return table().with(h, [](Block& b) { return b.size; });
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT) {
  if (size > kMaxBlock) return 0;
  return table().with(h, [&](Block& b) -> HGLOBAL {
    // Example: a block of 100 bytes cut to 40 keeps its capacity of 100, so growing it to 80 works
    // even while locked; bytes 40 to 79 are cleared because they may hold old data.
    if (size <= b.capacity) {
      if (size > b.size) std::memset(b.data.get() + b.size, 0, size - b.size);
      b.size = size;
      return h;
    }
    if (b.locks > 0) return 0;  // its pointer is in use: it may not move
    // On failure the old memory is untouched and the block stays usable. On success realloc has
    // already disposed of the old pointer, so it is released, not freed, before the new one is
    // stored.
    void* grown = std::realloc(b.data.get(), size);
    if (!grown) return 0;
    (void)b.data.release();
    b.data.reset(static_cast<std::byte*>(grown));
    std::memset(b.data.get() + b.size, 0, size - b.size);
    b.size = b.capacity = size;
    return h;
  });
}

uint64_t available_memory() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  const std::string key = "MemAvailable:";
  while (std::getline(meminfo, line))
    if (line.compare(0, key.size(), key) == 0) return std::strtoull(line.c_str() + key.size(), nullptr, 10) * 1024;
  // Without a MemAvailable line, free and buffer memory stand in, counted in units of mem_unit
  // bytes.
  struct sysinfo si{};
  if (::sysinfo(&si) == 0) return static_cast<uint64_t>(si.freeram + si.bufferram) * si.mem_unit;
  return 0;
}

DWORD GetFreeSpace(UINT) {
  return static_cast<DWORD>(std::min<uint64_t>(available_memory(), std::numeric_limits<DWORD>::max()));
}
