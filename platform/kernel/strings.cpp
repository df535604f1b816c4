// String tables.
#include <map>
#include <string>

#include "platform/kernel/kernel.h"

namespace {
std::map<UINT, std::string>& table() {
  static std::map<UINT, std::string> t;
  return t;
}
}  // namespace

void RegisterStringResource(UINT id, const std::string& text) { table()[id] = text; }

std::string load_string(UINT id) {
  auto it = table().find(id);
  return it == table().end() ? std::string() : it->second;
}

int LoadString(HINSTANCE, UINT id, char* buf, int n) {
  if (!buf || n <= 0) return 0;
  std::string s = load_string(id);
  size_t len = s.size() < static_cast<size_t>(n - 1) ? s.size() : static_cast<size_t>(n - 1);
  // Back up to the start of a character when the text is cut.
  while (len < s.size() && len > 0 && (static_cast<unsigned char>(s[len]) & 0xC0) == 0x80) --len;
  s.copy(buf, len);
  buf[len] = '\0';
  return static_cast<int>(len);
}
