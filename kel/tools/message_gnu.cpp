// The gnu family: "file:line: text" and "file:line:column: text", as gcc, clang, make, grep -n
// and most other tools write them. Stepping passes over the lines that are not messages, and
// make's "Entering directory" lines say where relative names are found.
#include <unistd.h>

#include <vector>

#include "kel/core/line_numbers.h"
#include "kel/files/file_open.h"
#include "kel/screen/move.h"
#include "kel/tools/message.h"
#include "kel/tools/run.h"

namespace {

// Drops the terminal's control sequences that tools put around their words for colour: CSI
// (ESC [ … final byte), OSC strings (ESC ] … BEL or ST) and other two-byte escapes.
std::string PLAIN(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\x1b') {
      out += s[i];
      continue;
    }
    if (i + 1 >= s.size()) break;
    const char kind = s[++i];
    if (kind == '[') {
      while (++i < s.size() && !(s[i] >= 0x40 && s[i] <= 0x7E)) {}
    } else if (kind == ']') {
      while (++i < s.size() && s[i] != '\a' && !(s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\')) {}
      if (i < s.size() && s[i] == '\x1b') ++i;
    }
  }
  return out;
}

// Decimal digits at s[at]; a number past 32 bits stops at the largest (past every line).
bool NUMBER(const std::string& s, size_t& at, uint32_t& v) {
  size_t from = at;
  uint64_t n = 0;
  for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) n = std::min<uint64_t>(n * 10 + static_cast<uint64_t>(s[at] - '0'), UINT32_MAX);
  v = static_cast<uint32_t>(n);
  return at > from;
}

// A make line that enters or leaves a directory: "make[1]: Entering directory '/src/lib'".
bool DIRECTORY_LINE(const std::string& line, std::string& dir, bool& entering) {
  for (const char* what : {"Entering directory ", "Leaving directory "}) {
    size_t at = line.find(what);
    if (at == std::string::npos || line.find("make") == std::string::npos) continue;
    at += std::string(what).size();
    if (at >= line.size() || (line[at] != '\'' && line[at] != '`')) continue;
    size_t end = line.rfind('\'');
    if (end == std::string::npos || end <= at) continue;
    dir = line.substr(at + 1, end - at - 1);
    entering = what[0] == 'E';
    return true;
  }
  return false;
}


// The directory each line's relative names start from: where the run was (for the output of
// the last captured run), else the current directory, changed by make's directory lines.
class DIRECTORIES {
 public:
  explicit DIRECTORIES(const BUFFER* b) {
    std::vector<std::string> stack = {b->fname == SZRUNOUTPUT && !SZRUNDIR.empty() ? SZRUNDIR : current_directory()};
    for (const LINE* lp = b->firstp; lp; lp = lp->nextp) {
      std::string dir;
      bool entering = false;
      if (!lp->used || !DIRECTORY_LINE(PLAIN(std::string(lp->text, lp->used)), dir, entering)) {
        at_.push_back(stack.back());
        continue;
      }
      if (entering) {
        stack.push_back(dir.empty() || dir[0] != '/' ? stack.back() + "/" + dir : dir);
      } else if (stack.size() > 1) {
        stack.pop_back();
      }
      at_.push_back(stack.back());
    }
  }
  const std::string& OF(uint32_t line) const { return at_[std::min<size_t>(line, at_.size() - 1)]; }

 private:
  std::vector<std::string> at_;
};

std::string RESOLVE(const std::string& file, const std::string& dir) {
  return file[0] == '/' ? file : dir + "/" + file;
}

void STEP(int direction) {
  uint32_t from;
  std::string file;
  if (SZERRORFILE.empty()) {
    if (direction < 0) return ERROR_REPORT("No previous error.");
    // From the first line of the last captured output, else of the current view.
    file = is_file(SZRUNOUTPUT) ? SZRUNOUTPUT : CURWP ? CURBP->fname : "";
    if (file.empty()) return ERROR_REPORT("No error file specified.");
    from = 0;
  } else {
    if (direction < 0 && DWERRORLINE == 0) return ERROR_REPORT("No previous error.");
    file = SZERRORFILE;
    from = DWERRORLINE + static_cast<uint32_t>(direction);
  }
  if (!OPEN_ERROR_FILE(file.c_str(), from)) return;
  const LINE* lp = CURWP->dotp;
  if (LINENUMBER(CURBP, lp) != from) return ERROR_REPORT(direction > 0 ? "No more errors." : "Can't find previous error.");
  const DIRECTORIES dirs(CURBP);
  for (; lp; lp = direction > 0 ? lp->nextp : lp->prevp) {
    MESSAGE m;
    std::string line = MESSAGE_LINE(lp);
    if (!PARSE_GNU(line, m)) continue;
    m.file = RESOLVE(m.file, dirs.OF(LINENUMBER(CURBP, lp)));
    if (!is_file(m.file)) continue;  // a line of some other kind that looks like one
    SZERRORFILE = CURBP->fname;
    DWERRORLINE = LINENUMBER(CURBP, lp);
    SZERRORMESSAGE = PLAIN(line);
    GOTOLINE(LINENUMBER(CURBP, lp));
    CURWP->doto = 0;
    SHOW_SOURCE(m);
    return;
  }
  GOTOLINE(direction > 0 ? UINT32_MAX : 0);
  ERROR_REPORT(direction > 0 ? "No more errors." : "No previous error.");
}

}  // namespace

int PARSE_GNU(const std::string& raw, MESSAGE& m) {
  const std::string s = PLAIN(raw);
  size_t at = 0;
  bool arrow = false;
  if (!s.empty() && (s[0] == ' ' || s[0] == '\t')) {
    // Indented lines are notes, except rustc's "  --> file:line:column".
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    if (s.compare(at, 4, "--> ") != 0) return 0;
    at += 4;
    arrow = true;
  }
  const size_t colon = s.find(':', at);
  if (colon == std::string::npos || colon == at) return 0;
  std::string file = s.substr(at, colon - at);
  if (file.rfind("In file included from ", 0) == 0) return 0;
  size_t p = colon + 1;
  uint32_t line = 0, column = 0;
  if (!NUMBER(s, p, line)) return 0;
  if (p < s.size() && s[p] == ':') {
    size_t q = p + 1;
    if (NUMBER(s, q, column) && (q == s.size() ? arrow : s[q] == ':')) {
      p = q;
    } else {
      column = 0;
    }
  } else if (!(arrow && p == s.size())) {
    return 0;
  }
  std::string text = p < s.size() ? s.substr(p + 1) : "";
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  m.file = std::move(file);
  m.line = line;
  m.column = column;
  m.text = std::move(text);
  return 1;
}

void GNU_ERROR() {
  if (!CURWP) return;
  const LINE* lp = CURWP->dotp;
  SZERRORFILE = CURBP->fname;
  DWERRORLINE = LINENUMBER(CURBP, lp);
  std::string line = MESSAGE_LINE(lp);
  SZERRORMESSAGE = PLAIN(line);
  MESSAGE m;
  if (!PARSE_GNU(line, m)) return ERROR_REPORT("Invalid error message");
  m.file = RESOLVE(m.file, DIRECTORIES(CURBP).OF(LINENUMBER(CURBP, lp)));
  SHOW_SOURCE(m);
}

void GNU_NEXT_ERROR() { STEP(1); }
void GNU_PREV_ERROR() { STEP(-1); }
