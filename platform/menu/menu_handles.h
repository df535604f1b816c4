// Private to platform/menu/: a table of objects behind 16-bit handles, for menus and accelerator
// tables. Handle 0 is never used; a freed handle is taken again only when the table is full,
// and then the one after the last reused, so that a stale handle fails for as long as possible.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

template <typename T>
class HandleTable {
 public:
  T* get(uint16_t h) const { return h < slots_.size() ? slots_[h].get() : nullptr; }

  uint16_t add(std::unique_ptr<T> obj) {
    if (slots_.empty()) slots_.resize(1);
    if (slots_.size() <= kMax) {
      slots_.push_back(std::move(obj));
      return static_cast<uint16_t>(slots_.size() - 1);
    }
    for (size_t n = 1; n < slots_.size(); ++n) {
      size_t i = (next_ + n - 1) % (slots_.size() - 1) + 1;
      if (!slots_[i]) {
        slots_[i] = std::move(obj);
        next_ = i + 1;
        return static_cast<uint16_t>(i);
      }
    }
    return 0;
  }

  std::unique_ptr<T> take(uint16_t h) {
    if (h == 0 || h >= slots_.size()) return nullptr;
    return std::move(slots_[h]);
  }

 private:
  static constexpr size_t kMax = 0xFFFF;
  std::vector<std::unique_ptr<T>> slots_;
  size_t next_ = 1;
};

}  // namespace platform
