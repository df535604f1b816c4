// Global atoms: names by number, shared by the programs and counted by their additions.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dde/dde.h"

namespace {

// Keeps string atoms in one table under a mutex, where an atom's number is its slot plus 0xC000.
// Adding a known name raises its count and deleting lowers it; at 0 the slot is free for a new
// name. Slots are never removed from the table, so the numbers of the other atoms hold. Integer
// atoms are worked out from the name or number alone and never touch the table.
constexpr ATOM kFirstString = 0xC000;
constexpr size_t kMaxName = 255;

struct Entry {
  std::string name;
  unsigned refs = 0;  // 0: a free slot
};

std::mutex atoms_mutex;
std::vector<Entry> atoms;  // index = atom - kFirstString

bool same_name(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// "#digits" names an integer atom: its value, or 0 when out of range. -1 for a string name.
long integer_atom(const char* name) {
  if (name[0] != '#' || !name[1]) return -1;
  long v = 0;
  for (const char* p = name + 1; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    v = v * 10 + (*p - '0');
    // "#123" gives 123 and "#12a" is a string name, but "#49152" reaches 0xC000 and gives 0.
    // Testing at each digit also keeps v from overflowing.
    if (v >= kFirstString) return 0;
  }
  return v;
}

// The caller must hold atoms_mutex; the result is a slot, not an atom.
long find_locked(const char* name) {
  for (size_t i = 0; i < atoms.size(); ++i)
    if (atoms[i].refs && same_name(atoms[i].name, name)) return static_cast<long>(i);
  return -1;
}

}  // namespace

ATOM GlobalAddAtom(const char* name) {
  if (!name || !*name || std::strlen(name) > kMaxName) return 0;
  if (long v = integer_atom(name); v >= 0) return static_cast<ATOM>(v);
  std::lock_guard lock(atoms_mutex);
  if (long i = find_locked(name); i >= 0) {
    ++atoms[static_cast<size_t>(i)].refs;
    return static_cast<ATOM>(kFirstString + i);
  }
  size_t slot = 0;
  while (slot < atoms.size() && atoms[slot].refs) ++slot;
  // 0x4000 slots fill the range 0xC000 to 0xFFFF; a further one would not fit in an ATOM.
  if (slot >= size_t{0x10000} - kFirstString) return 0;
  if (slot == atoms.size()) atoms.emplace_back();
  atoms[slot] = Entry{name, 1};
  return static_cast<ATOM>(kFirstString + slot);
}

ATOM GlobalFindAtom(const char* name) {
  if (!name || !*name || std::strlen(name) > kMaxName) return 0;
  if (long v = integer_atom(name); v >= 0) return static_cast<ATOM>(v);
  std::lock_guard lock(atoms_mutex);
  long i = find_locked(name);
  return i < 0 ? 0 : static_cast<ATOM>(kFirstString + i);
}

UINT GlobalGetAtomName(ATOM atom, char* buf, int n) {
  if (!buf || n <= 0 || atom == 0) return 0;
  std::string name;
  if (atom < kFirstString) {
    name = "#" + std::to_string(atom);
  } else {
    std::lock_guard lock(atoms_mutex);
    size_t i = atom - kFirstString;
    if (i >= atoms.size() || !atoms[i].refs) {
      buf[0] = '\0';
      return 0;
    }
    name = atoms[i].name;
  }
  // With n of 4, "#12345" is cut to "#12" and 3 is returned, which leaves room for the terminator.
  size_t len = std::min(name.size(), static_cast<size_t>(n - 1));
  std::memcpy(buf, name.data(), len);
  buf[len] = '\0';
  return static_cast<UINT>(len);
}

ATOM GlobalDeleteAtom(ATOM atom) {
  if (atom == 0) return atom;
  // Integer atoms are not counted, so there is nothing to release and the call succeeds.
  if (atom < kFirstString) return 0;
  std::lock_guard lock(atoms_mutex);
  size_t i = atom - kFirstString;
  if (i >= atoms.size() || !atoms[i].refs) return atom;
  if (--atoms[i].refs == 0) atoms[i].name.clear();
  return 0;
}
