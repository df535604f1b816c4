// Compiles a random pattern, matches it against a random line, and checks the results against
// the slow reference matcher. Input: a flags byte (bit 0 exact, bit 1 last line), a start
// offset byte, then the pattern up to the first NUL, then the line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kel/search/magic.h"
#include "kel/search/search.h"
#include "tests/kel/magic_reference.h"

// The search state whose case option the matcher reads; the target links the matcher alone.
SearchInfo SEARCH;

namespace {

void Check(bool ok, const char* what, const std::string& pattern, const std::string& text) {
  if (ok) return;
  std::fprintf(stderr, "%s differs for pattern of %zu bytes on line of %zu bytes\n", what,
               pattern.size(), text.size());
  std::abort();
}

void Compare(int ret, const magicref::Result& want, const char* what, const std::string& pattern,
             const std::string& text) {
  Check(ret == want.ret, what, pattern, text);
  if (want.found) Check(MATCHO == want.o && MATCHLEN == want.len, what, pattern, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool exact = data[0] & 1, last = data[0] & 2;
  const uint32_t start = data[1];
  const auto* rest = reinterpret_cast<const char*>(data + 2);
  const size_t restsize = size - 2;
  const size_t cut = strnlen(rest, restsize);
  const std::string pattern(rest, cut);
  std::string text = cut < restsize ? std::string(rest + cut + 1, restsize - cut - 1) : "";

  // Exactly the buffer's size on the heap, so that a stray byte is caught.
  auto pat = std::make_unique<char[]>(NPATMAX);
  const magicref::Pattern ref = magicref::Parse(pattern);
  const int made = MAKEPAT(pattern.c_str(), pat.get());
  Check((made != 0) == ref.ok, "compiling", pattern, text);

  LINE line{}, after{};
  line.text = text.data();
  line.used = line.size = static_cast<uint32_t>(text.size());
  line.nextp = last ? nullptr : &after;
  SEARCH.exact = exact;
  if (!ref.ok) {
    Check(MATCHLINE(&line, 0, pat.get()) == 0, "failed pattern forward", pattern, text);
    Check(REV_MATCHLINE(&line, line.used, pat.get()) == 0, "failed pattern backward", pattern, text);
    return 0;
  }
  magicref::Matcher m(ref, text, exact, 20000);
  for (uint32_t i : {start, 0u, line.used}) {
    if (const auto want = m.Forward(i, last)) Compare(MATCHLINE(&line, i, pat.get()), *want, "forward", pattern, text);
    if (const auto want = m.Backward(i)) Compare(REV_MATCHLINE(&line, i, pat.get()), *want, "backward", pattern, text);
  }
  return 0;
}
