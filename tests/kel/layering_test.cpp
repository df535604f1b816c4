// The layering of the editor, read from the includes of kel/: the text model, editing, the
// screen, commands and files, the program, each using only what lies below it except through
// the back edges listed here (docs/ARCHITECTURE.md, "Dependencies", says why each is there);
// no include cycle between modules beyond the groups listed; no listed back edge that is no
// longer used; and no platform header but platform/win.h outside the program's main.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum Layer { MODEL = 0, EDITING = 1, SCREEN = 2, COMMANDS = 3, PROGRAM = 4 };

// A module is a folder and the part of a file's name before its first '_' (block_clip.cpp and
// block.h are editing/block); kel.h is "kel".
std::string MODULE_OF(const std::string& rel) {
  fs::path p(rel);
  std::string stem = p.stem().string();
  stem = stem.substr(0, stem.find('_'));
  std::string dir = p.parent_path().string();
  return dir.empty() ? stem : dir + "/" + stem;
}

// The layer of each module: named ones first, then by folder.
Layer LAYER_OF(const std::string& module) {
  static const std::map<std::string, Layer> named = {
      {"kel", MODEL},
      {"core/buffer", MODEL},
      {"core/error", MODEL},
      {"core/line", MODEL},
      {"core/memory", MODEL},
      {"core/utf8", MODEL},
      {"core/window", MODEL},
      {"search/magic", MODEL},
      {"core/typing", EDITING},
      {"screen/wincmds", COMMANDS},
      {"core/handoff", PROGRAM},
      {"resources/helpgen", PROGRAM},  // a program of the build: the help file from the key table
      {"resources/keymapgen", PROGRAM},  // a program of the build: key maps from the key tables
      {"core/init", PROGRAM},
      {"core/main", PROGRAM},
      {"core/startup", PROGRAM},
      {"screen/client", PROGRAM},
      {"screen/document", PROGRAM},
      {"screen/frame", PROGRAM},
  };
  if (auto it = named.find(module); it != named.end()) return it->second;
  std::string dir = module.substr(0, module.find('/'));
  if (dir == "resources") return MODEL;  // identifiers and templates: data that all may name
  if (dir == "editing") return EDITING;
  if (dir == "screen") return SCREEN;
  if (dir == "core") return PROGRAM;
  return COMMANDS;  // commands, files, search, tools, options, print, help ...
}

// Includes from a module to a higher layer that are meant.
const std::set<std::pair<std::string, std::string>> BACK_EDGES = {
    // The line primitives confirm undo records and free blocks.
    {"core/line", "editing/undo"},
    {"core/line", "editing/block"},
    // The text model and the editing commands set the views' update flags, renumber, and report
    // through the status message (screen/display_status).
    {"core/line", "screen/display"},
    {"core/typing", "screen/display"},
    {"editing/block", "screen/display"},
    {"editing/undo", "screen/display"},
    // Editing commands step the cursor with the movement primitives.
    {"core/typing", "screen/move"},
    {"editing/block", "screen/move"},
    // A discarded buffer tells the copy that waits for it.
    {"core/buffer", "core/handoff"},
    // The matcher folds case as the search state says.
    {"search/magic", "search/search"},
    // The program's handles, start-up state, frame and document window are read by the commands
    // that open dialogs, views and files.
    {"commands/bind", "core/init"},
    {"commands/names", "screen/document"},
    {"files/autosave", "core/init"},
    {"files/file", "core/init"},
    {"files/file", "screen/document"},
    {"files/filedlg", "core/init"},
    {"files/session", "core/init"},
    {"screen/misc", "core/init"},
    {"screen/misc", "screen/frame"},
    {"screen/move", "core/init"},
    {"screen/move", "screen/document"},
    {"screen/wincmds", "core/init"},
    {"screen/wincmds", "core/startup"},
    {"screen/wincmds", "screen/document"},
    {"screen/wincmds", "screen/frame"},
    {"search/replace", "core/init"},
    {"search/replace", "core/startup"},
    {"search/search", "core/init"},
    {"tools/run", "core/init"},
    {"tools/help", "core/init"},
    {"editing/macro", "screen/display"},
    {"editing/macro", "screen/misc"},
    {"tools/compare", "core/init"},
    {"tools/compare", "core/startup"},
    {"tools/compare", "screen/document"},
    {"tools/compare", "screen/frame"},
    {"tools/ctags", "core/init"},
    {"tools/grep", "core/init"},
    {"tools/grep", "core/startup"},
    {"options/options", "core/init"},
    {"options/status", "core/init"},
    {"options/status", "core/startup"},
    {"options/status", "screen/document"},
    {"options/switcher", "core/init"},
    {"options/switcher", "screen/document"},
    {"options/switcher", "screen/frame"},
    {"print/print", "core/init"},
    {"print/print", "core/startup"},
    {"print/print", "screen/frame"},
    // A status message lasts until the input after the one that set it.
    {"screen/display", "screen/document"},
};

// Modules of one layer that use each other.
const std::vector<std::set<std::string>> CYCLE_GROUPS = {
    {"editing/block", "editing/undo"},  // a deleted block's text is kept by its undo record
    {"core/line", "core/memory"},  // lines come from the heap, and the heap reads the line numbers
    // Opening, saving, autosave and the session open views, the Window commands close them, the
    // command table names them all.
    {"commands/bind", "files/autosave", "files/file", "files/filedlg", "files/session", "screen/wincmds"},
    {"tools/message", "tools/run"},  // a run's output is read for messages
    // The program: start-up, the frame, the MDI client, the document windows, the hand-off.
    {"core/handoff", "core/init", "core/startup", "screen/client", "screen/document", "screen/frame"},
};

struct Include {
  std::string file;  // relative to kel/
  std::string header;  // as included, relative to the top
  int line;
};

// Every #include "..." of the .cpp and .h files below root.
std::vector<Include> INCLUDES(const fs::path& root) {
  std::vector<Include> out;
  static const std::regex inc(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, inc)) out.push_back({fs::relative(e.path(), root).generic_string(), m[1], n});
    }
  }
  std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
    return std::tie(a.file, a.line) < std::tie(b.file, b.line);
  });
  return out;
}

// What is wrong with the tree below root (the editor's folder), one line each.
std::vector<std::string> PROBLEMS(const fs::path& root, const std::set<std::pair<std::string, std::string>>& back,
                                  const std::vector<std::set<std::string>>& groups) {
  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> uses;
  std::set<std::pair<std::string, std::string>> used_back;
  for (const Include& i : INCLUDES(root)) {
    std::string where = "kel/" + i.file + ":" + std::to_string(i.line) + " includes " + i.header;
    if (i.header.rfind("platform/", 0) == 0) {
      if (i.header != "platform/win.h" && i.file != "core/main.cpp")
        problems.push_back(where + ": only the program's main names more of the platform than platform/win.h");
      continue;
    }
    if (i.header.rfind("kel/", 0) != 0) continue;
    std::string from = MODULE_OF(i.file), to = MODULE_OF(i.header.substr(4));
    if (from == to) continue;
    if (LAYER_OF(to) > LAYER_OF(from)) {
      if (back.count({from, to})) {
        used_back.insert({from, to});
      } else {
        problems.push_back(where + ": " + from + " uses " + to + " of a higher layer");
      }
      continue;
    }
    uses[from].insert(to);
  }
  // A listed back edge that no include takes any more is taken off the list.
  for (const auto& edge : back) {
    if (!used_back.count(edge))
      problems.push_back("the back edge " + edge.first + " -> " + edge.second + " is listed but not used");
  }
  // Strongly connected modules (Tarjan): each group of more than one must lie in a listed group.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on.insert(v);
    for (const std::string& w : uses[v]) {
      if (!index.count(w)) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (on.count(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::set<std::string> scc;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on.erase(w);
      scc.insert(w);
    } while (w != v);
    if (scc.size() < 2) return;
    bool listed = std::any_of(groups.begin(), groups.end(), [&](const std::set<std::string>& g) {
      return std::includes(g.begin(), g.end(), scc.begin(), scc.end());
    });
    if (listed) return;
    std::string names;
    for (const std::string& m : scc) names += (names.empty() ? "" : ", ") + m;
    problems.push_back("an include cycle between modules: " + names);
  };
  std::vector<std::string> modules;
  for (const auto& [m, _] : uses) modules.push_back(m);
  for (const std::string& m : modules)
    if (!index.count(m)) visit(m);
  return problems;
}

std::string JOINED(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Layering, TheEditorKeepsItsLayers) {
  std::vector<std::string> problems = PROBLEMS(fs::path(KEL_SOURCE_DIR) / "kel", BACK_EDGES, CYCLE_GROUPS);
  EXPECT_TRUE(problems.empty()) << JOINED(problems);
}

// The check itself, on small trees: each fault is found, and only that one.
class LayeringCheck : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("kel_layering_" + std::to_string(getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }
  void WRITE(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  std::vector<std::string> CHECK() { return PROBLEMS(root, {}, {}); }
};

TEST_F(LayeringCheck, AcceptsIncludesDownwardsAndThePublicPlatformHeader) {
  WRITE("core/line.cpp", "#include \"kel/core/line.h\"\n#include \"platform/win.h\"\n");
  WRITE("editing/block_clip.cpp", "#include \"kel/editing/block.h\"\n#include \"kel/core/line.h\"\n");
  WRITE("files/file_open.cpp", "#include \"kel/editing/block.h\"\n#include <string>\n");
  WRITE("core/main.cpp", "#include \"platform/backend/tty/tty.h\"\n");
  EXPECT_TRUE(CHECK().empty()) << JOINED(CHECK());
}

struct FaultCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string found;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LayeringFault : public LayeringCheck, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LayeringFault, IsFoundAlone) {
  for (const auto& [rel, text] : GetParam().files) WRITE(rel, text);
  EXPECT_EQ(CHECK(), std::vector<std::string>{GetParam().found});
}

const FaultCase kFaults[] = {
    {"upwards", {{"core/line.cpp", "#include \"kel/screen/frame.h\"\n"}},
     "kel/core/line.cpp:1 includes kel/screen/frame.h: core/line uses screen/frame of a higher layer"},
    {"cycle",
     {{"files/file.cpp", "#include \"kel/files/session.h\"\n"}, {"files/session.cpp", "\n#include \"kel/files/file.h\"\n"}},
     "an include cycle between modules: files/file, files/session"},
    {"platform",
     {{"screen/display.cpp", "#include \"platform/win.h\"\n#include \"platform/wnd.h\"\n"}},
     "kel/screen/display.cpp:2 includes platform/wnd.h: only the program's main names more of the platform than "
     "platform/win.h"},
};

TEST_F(LayeringCheck, FindsABackEdgeListedButNoLongerUsed) {
  WRITE("core/line.cpp", "#include \"kel/editing/undo.h\"\n");
  EXPECT_EQ(PROBLEMS(root, {{"core/line", "editing/undo"}, {"core/line", "editing/block"}}, {}),
            std::vector<std::string>{"the back edge core/line -> editing/block is listed but not used"});
}

INSTANTIATE_TEST_SUITE_P(Faults, LayeringFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
