// Pages of the system's manual: formatted by man itself, run from an argument list with no
// pager, its overstrikes read back as bold and underline; the index from the manual's folders.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "platform/help/help_doc.h"
#include "platform/kernel/kernel.h"
#include "platform/wnd.h"

extern char** environ;

namespace platform::help {

namespace {

// The output of a program run from an argument list, with extra environment entries.
bool run_for_output(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string& out) {
  int fds[2];
  // Close-on-exec shuts both pipe ends in the new program, while the copy dup2 makes as its
  // standard output stays open.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::dup2(fds[1], 1);
    // With input and errors on /dev/null, the program can neither take keys from the terminal nor
    // write messages over the screen.
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 2);
    }
    // putenv keeps the pointer instead of copying, which works because env outlives the step to
    // execvp. Only the child's environment changes.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  char buf[65536];
  // The read gives 0 once every write end is closed, so the parent has to close its own first or
  // this loop would wait forever.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    out.append(buf, static_cast<size_t>(n));
    // The read end is closed before the wait, so a child still writing is not left blocked on a
    // full pipe while the parent waits for it.
    if (out.size() > (32u << 20)) break;  // no page is that long
  }
  ::close(fds[0]);
  int status = 0;
  // A signal can interrupt the wait. Without the retry the child would stay a zombie, and the
  // initial status of 0 would read as success.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  // A program that could not be started exits with 127 and so counts as a failure, as does one
  // ended by a signal.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A MANPATH that is set and not empty replaces the two default folders. Empty entries are skipped:
// ":/a::/b" gives /a and /b.
std::vector<std::string> manual_dirs() {
  std::vector<std::string> dirs;
  const char* mp = std::getenv("MANPATH");
  std::string paths = mp && *mp ? mp : "/usr/local/share/man:/usr/share/man";
  for (size_t from = 0; from <= paths.size();) {
    size_t colon = paths.find(':', from);
    std::string d = paths.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    if (!d.empty()) dirs.push_back(d);
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  return dirs;
}

}  // namespace

std::vector<PageLine> overstruck_lines(const std::string& text) {
  std::vector<PageLine> lines;
  PageLine row;
  // Neighbouring characters with equal attributes share a span, so a bold word is one span rather
  // than one for each letter.
  auto add = [&](const std::string& ch, unsigned attrs) {
    if (!row.empty() && row.back().attrs == attrs) row.back().text += ch;
    else row.push_back(Span{ch, attrs, -1});
  };
  size_t i = 0;
  auto next_char = [&](size_t at) {
    size_t e = at + 1;
    while (e < text.size() && (static_cast<unsigned char>(text[e]) & 0xC0) == 0x80) ++e;
    return e;
  };
  while (i < text.size()) {
    if (text[i] == '\n') {
      lines.push_back(std::move(row));
      row.clear();
      ++i;
      continue;
    }
    size_t e = next_char(i);
    std::string ch = text.substr(i, e - i);
    unsigned attrs = 0;
    // Overstrikes: "c\bc" is bold, "_\bc" underlined; the last character is the one shown.
    while (e < text.size() && text[e] == '\b' && e + 1 < text.size()) {
      size_t e2 = next_char(e + 1);
      std::string over = text.substr(e + 1, e2 - e - 1);
      // Attributes add up over a chain of overstrikes: "_\bc\bc" is underlined by the first pair
      // and bold by the second. In "c\b_" the underscore comes last, and the next line keeps the c
      // as the character shown.
      attrs |= ch == "_" ? ATTR_UNDERLINE : over == ch ? ATTR_BOLD : (over == "_" ? ATTR_UNDERLINE : 0u);
      if (over != "_" || ch == "_") ch = over;
      e = e2;
    }
    // Control characters are dropped, except that a tab becomes eight blanks whatever its column.
    if (ch[0] == '\x1b' || static_cast<unsigned char>(ch[0]) < 0x20) ch = ch == "\t" ? "        " : "";
    if (!ch.empty()) add(ch, attrs);
    i = e;
  }
  if (!row.empty()) lines.push_back(std::move(row));
  return lines;
}

std::optional<Page> manual_page(const std::string& name, int width) {
  // A leading '-' could be read as an option, and man takes a name with a slash as a path to a
  // file.
  if (name.empty() || name[0] == '-' || name.find('/') != std::string::npos) return std::nullopt;
  std::string out;
  // man drops formatting when its output is not a terminal unless told to keep it, and
  // GROFF_NO_SGR asks for overstrikes, the form overstruck_lines reads, instead of escape
  // sequences.
  const std::vector<std::string> env = {"MANWIDTH=" + std::to_string(std::max(width, 20)), "MAN_KEEP_FORMATTING=1",
                                        "GROFF_NO_SGR=1", "MANPAGER=cat", "PAGER=cat", "LESS="};
  // Sections are searched in the order given, so "printf" finds the library function in 3 before
  // the command in 1.
  if (!run_for_output({"man", "-P", "cat", "-S", "2:3:1:8:4:5:6:7:9", "--", name}, env, out) || out.empty())
    return std::nullopt;
  Page p;
  p.title = name;
  p.lines = overstruck_lines(out);
  return p;
}

// The set sorts the names and lists a page once even if several folders or both sections have it.
// A folder that cannot be opened is skipped.
std::set<std::string> manual_names() {
  std::set<std::string> names;
  for (const std::string& dir : manual_dirs())
    for (const char* section : {"man2", "man3"}) {
      DIR* d = ::opendir((dir + "/" + section).c_str());
      if (!d) continue;
      while (dirent* e = ::readdir(d)) {
        std::string f = e->d_name;
        // The name ends at the first dot: "open.2.gz" gives "open".
        size_t dot = f.find('.');
        if (f[0] == '.' || dot == std::string::npos || dot == 0) continue;
        names.insert(f.substr(0, dot));
      }
      ::closedir(d);
    }
  return names;
}

Page manual_links(const std::string& title, const std::vector<std::string>& names) {
  Page p;
  p.title = title;
  p.lines.push_back({Span{p.title, ATTR_BOLD, -1}});
  p.lines.push_back({});
  if (names.empty()) p.lines.push_back({Span{"No manual pages.", 0, -1}});
  for (const std::string& n : names) {
    // The index is the list's size before the target is appended on the next line, so the order of
    // these two steps matters.
    p.lines.push_back({Span{n, ATTR_UNDERLINE, static_cast<int>(p.links.size())}});
    p.links.push_back("man:" + n);
  }
  return p;
}

Page manual_index(const std::string& prefix) {
  std::vector<std::string> names;
  for (const std::string& n : manual_names())
    if (n.compare(0, prefix.size(), prefix) == 0) names.push_back(n);
  return manual_links(prefix.empty() ? "System calls and library functions" : "Manual pages: " + prefix + "...", names);
}

}  // namespace platform::help
