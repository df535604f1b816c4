// Search and replace on the 100 MB benchmark file, against grep -c and sed in the same run:
// a word found only on the last line, matches of a pattern counted by Find Again, and a
// replace-all of a frequent word with undo on, taken back by one Undo.
// Usage: bench_search [FILE]   (FILE from bench/make_bench_file.sh, default /tmp/kel-bench.txt)
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/spawn.h"
#include "bench/timing.h"
#include "kel/core/buffer.h"
#include "kel/core/window.h"
#include "kel/editing/undo.h"
#include "kel/files/file_read.h"
#include "kel/screen/display_status.h"
#include "kel/screen/display.h"
#include "kel/search/replace.h"
#include "kel/search/search.h"
#include "platform/backend/headless.h"

namespace {

using bench::BEST_OF;
using bench::Clock;
using bench::SECONDS;
using bench::TOOL;

// Appends a marker line to a copy of the given file, loads the copy into a buffer with one window,
// and times find, repeated find and replace-all on it, each beside grep or sed reading the same
// copy. State travels through globals: SET fills SEARCH, TOP puts the cursor at the start, and the
// commands then work on CURWP and CURBP. A hash of the copy, taken before loading, later shows
// whether Undo brought the text back.
constexpr char MARKER[] = "last_line_marker";

// Mixes in one byte at a time, wrapping at 64 bits. Passing the last result as h continues the
// hash, so "ab" then "\n" gives the same value as "ab\n" in one call; BUFFERHASH relies on this.
// The unsigned cast keeps bytes above 127 from being sign-extended into the high bits.
uint64_t HASH(const char* p, size_t n, uint64_t h = 1469598103934665603ull) {
  for (size_t i = 0; i < n; i++) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  return h;
}

// The buffer's text as a file holds it (a line feed after every line).
uint64_t BUFFERHASH(const BUFFER* b) {
  // Must equal the default h of HASH, or equal texts would compare as different.
  uint64_t h = 1469598103934665603ull;
  for (const LINE* lp = b->firstp; lp; lp = lp->nextp) h = HASH("\n", 1, HASH(lp->text, lp->used, h));
  return h;
}

void SET(const char* pattern, int exact, int magic) {
  // Starting from a fresh SearchInfo keeps options of the previous measurement out of this one.
  SEARCH = SearchInfo{};
  std::snprintf(SEARCH.pattern, sizeof SEARCH.pattern, "%s", pattern);
  SEARCH.exact = static_cast<int16_t>(exact);
  SEARCH.magic = static_cast<int16_t>(magic);
}

// Needed before each timed run, because the run before it leaves the cursor at its last match. It
// also drops any selection.
void TOP() {
  CURWP->dotp = CURBP->firstp;
  CURWP->doto = 0;
  CURWP->marked = 0;
}

// One command as the document window gives it: a stamp of its own.
void COMMAND(void (*f)()) {
  CURBP->cmdstamp++;
  f();
}

// Empty output means that grep could not be run, and gives -1, which cannot be mistaken for a
// count of zero.
long GREPCOUNT(const std::string& out) { return out.empty() ? -1 : std::atol(out.c_str()); }

void FINDLAST(const std::string& path, int exact) {
  SET(MARKER, exact, 0);
  int found = 0;
  const double ours = BEST_OF(3, [&] {
    TOP();
    // Raised by hand because COMMAND takes only functions without a result, and the result of
    // FIND_IT is needed here.
    CURBP->cmdstamp++;
    found = FIND_IT();
  });
  std::vector<std::string> grep = {"grep", "-c"};
  if (!exact) grep.push_back("-i");
  grep.insert(grep.end(), {"--", MARKER, path});
  const auto [theirs, out] = TOOL(grep);
  std::printf("find on the last line%s   kel %7.1f ms  grep -c%s %7.1f ms  ratio %.2f%s\n",
              exact ? "        " : " (no case)", ours * 1e3, exact ? "   " : " -i", theirs * 1e3,
              ours / theirs, found && CURWP->dotp->nextp == nullptr ? "" : "  (NOT FOUND ON THE LAST LINE)");
}

void COUNT(const std::string& path, const char* pattern, int magic, const char* grepPattern) {
  SET(pattern, 1, magic);
  long n = 0;
  const double ours = BEST_OF(2, [&] {
    TOP();
    n = 0;
    CURBP->cmdstamp++;
    if (!FIND_IT()) return;
    // FIND_IT has found the first match, so n starts at 1 and grows after each FIND_AGAIN that
    // succeeds. With three matches, the third FIND_AGAIN reports the end and n stays 3. grep
    // counts lines instead, so a line with two matches adds 2 here and 1 there.
    for (n = 1;; n++) {
      COMMAND(FIND_AGAIN);
      // The status text is the only sign of the end used here. It must match the message exactly,
      // leading space included, or the loop would not stop.
      if (SZSTATUS == " Pattern not found") break;
    }
    // Otherwise the message could still be there when the next run makes its first check.
    STATUS_CLEAR();
  });
  const auto [theirs, out] = TOOL({"grep", "-c", "--", grepPattern, path});
  std::printf("count %-22s kel %7.1f ms  grep -c    %7.1f ms  ratio %.2f  (%ld found; grep: %ld lines)\n",
              pattern, ours * 1e3, theirs * 1e3, ours / theirs, n, GREPCOUNT(out));
}

void REPLACEALL(const std::string& path, uint64_t original) {
  SET("buffer", 1, 0);
  std::strcpy(REPLACE_ARG, "BUFFER");
  std::strcpy(REPLACE_PAT, "BUFFER");
  double replaced = 1e9, undone = 1e9;
  bool back = true;
  for (int run = 0; run < 2; run++) {
    TOP();
    CURBP->cmdstamp++;
    NREPLACED = 0;
    auto t0 = Clock::now();
    // Shares the stamp raised above with REPLACE_ALL; the stamp is raised again before UNDO, which
    // thus counts as a separate command.
    SAVEUNDOINFO(UNDO_POSITION, nullptr, 0);
    REPLACE_ALL();
    replaced = std::min(replaced, SECONDS(t0));
    t0 = Clock::now();
    CURBP->cmdstamp++;
    UNDO();
    undone = std::min(undone, SECONDS(t0));
    // Hashed outside both timings. One mismatch keeps back false, and the second run needs the
    // restored text to have the same work to do.
    back = back && BUFFERHASH(CURBP) == original;
  }
  const auto [sed, unused] = TOOL({"sed", "s/buffer/BUFFER/g", path}, 3, true);
  std::printf("replace-all buffer       kel %7.1f ms  sed        %7.1f ms  ratio %.2f  (%ld replaced; "
              "one Undo %.1f ms%s)\n",
              replaced * 1e3, sed * 1e3, replaced / sed, static_cast<long>(NREPLACED), undone * 1e3,
              back ? ", the text back byte for byte" : ", THE TEXT DIFFERS");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string source = argc > 1 ? argv[1] : "/tmp/kel-bench.txt";
  struct stat st{};
  if (stat(source.c_str(), &st) != 0) {
    std::fprintf(stderr, "no file %s: make it with bench/make_bench_file.sh\n", source.c_str());
    return 2;
  }
  // The same text with the marker on a last line of its own, for both sides.
  const std::string path = "/tmp/kel-bench-search-" + std::to_string(getpid()) + ".txt";
  {
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    // The source should end with a line feed, or the marker text joins its last line.
    out << in.rdbuf() << "the " << MARKER << " ends it\n";
  }
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const uint64_t original = HASH(bytes.data(), bytes.size());
  bytes.clear();
  // clear() alone keeps the capacity; this asks for the memory back before the buffer loads the
  // same text.
  bytes.shrink_to_fit();

  platform::use_headless(80, 25);
  BUFFER* b = BFIND();
  if (!READFILE(b, path.c_str())) {
    std::fprintf(stderr, "READFILE failed\n");
    return 1;
  }
  auto* w = new Window;
  w->bp = b;
  b->nwindows = 1;
  // The window is built by hand, so its line pointers must be set to a line of this buffer before
  // it becomes current.
  w->linep = w->dotp = w->markp = b->firstp;
  SETCURRENTWINDOW(w);
  RENUMBER();
  std::printf("%s: %.0f MB, %u lines\n", path.c_str(), static_cast<double>(st.st_size) / (1 << 20), b->nlines);

  FINDLAST(path, 1);
  FINDLAST(path, 0);
  COUNT(path, "return [a-z_]@;", 1, "return [a-z_]*;");
  COUNT(path, "buffer", 0, "buffer");
  // Runs last because it is the one measurement that changes the buffer; the searches before it
  // see the text as loaded.
  REPLACEALL(path, original);
  std::remove(path.c_str());
  return 0;
}
