/*
 * Holds the one backend in use: backend() throws until set_backend has installed one, and
 * installing another destroys the one before.
 */
#include "platform/backend/backend.h"

#include <stdexcept>

namespace platform {

namespace {
std::unique_ptr<Backend>& slot() {
  static std::unique_ptr<Backend> b;
  return b;
}
}  // namespace

Backend& backend() {
  if (!slot()) throw std::logic_error("no backend installed");
  return *slot();
}

void set_backend(std::unique_ptr<Backend> b) { slot() = std::move(b); }
bool has_backend() { return slot() != nullptr; }

}  // namespace platform
