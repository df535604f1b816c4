// Find Files Containing over C headers against grep in the same run: the headers of
// /usr/include copied flat into one folder (page-cached by a first run), a word found in a few
// of them and one found in none, with "*.h" and "*.*" against grep -l, and "**/*.h" over
// /usr/include itself against grep -rl.
// Usage: bench_grep [FOLDER]   (default /tmp/kel-bench-headers, made when missing)
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/spawn.h"
#include "bench/timing.h"
#include <algorithm>
#include "kel/kel.h"
#include "kel/tools/grep.h"

namespace {

namespace fs = std::filesystem;

size_t MAKE_FOLDER(const fs::path& dir) {
  if (!fs::exists(dir)) {
    fs::create_directories(dir);
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator("/usr/include", fs::directory_options::skip_permission_denied))
      if (e.is_regular_file() && e.path().extension() == ".h" && n < 5000)
        fs::copy_file(e.path(), dir / (std::to_string(n++) + "_" + e.path().filename().string()));
  }
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

// Files listed by a search of the specifications for word, exactly.
size_t SEARCH_ALL(const std::string& specs, const std::string& word) {
  GREP_ARG = word;
  CONFIG.grepexact = 1;
  CONFIG.grepmagic = 0;
  PREPARE_GREP();
  size_t n = 0;
  for (const std::string& p : GREP_FILES(specs))
    if (SEARCHFILE(p) > 0 && ++n >= NMAXGREPFILES) break;
  return n;
}

size_t LINES(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

void ROW(const char* what, const std::string& dir, const std::string& specs, const std::string& word,
         const std::string& tool) {
  std::string old = fs::current_path().string();
  fs::current_path(dir);
  size_t found = 0;
  double ours = bench::BEST_OF(5, [&] { found = SEARCH_ALL(specs, word); });
  auto [theirs, out] = bench::TOOL({"sh", "-c", "cd '" + dir + "' && " + tool + " " + word + " " + (specs.find("**") != std::string::npos ? std::string(".") : specs) + " || true"}, 5);
  fs::current_path(old);
  std::printf("%-28s %-22s files %4zu (grep %4zu)  kel %7.1f ms  grep %7.1f ms  ratio %.2f\n", what, word.c_str(), found,
              LINES(out), ours * 1e3, theirs * 1e3, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir = argc > 1 ? argv[1] : "/tmp/kel-bench-headers";
  size_t n = MAKE_FOLDER(dir);
  std::printf("%zu headers in %s\n", n, dir.c_str());
  SEARCH_ALL("*.h", "warm");  // page-cache the folder
  for (const char* word : {"pthread_barrier_wait", "kel_no_such_word"}) {
    ROW("flat *.h vs grep -l", dir, "*.h", word, "grep -l");
    ROW("flat *.* vs grep -l", dir, "*.*", word, "grep -l");
    ROW("**/*.h vs grep -rl", "/usr/include", "**/*.h", word, "grep -rl --include='*.h'");
  }
}
