// WinHelp: the help files read once each (a malformed one reported once, with its line), and
// the index, a context number, a keyword or the manual shown in the viewer.
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/help/help.h"
#include "platform/help/help_impl.h"
#include "platform/wnd.h"

namespace platform::help {

namespace {

std::set<std::string> g_reported;  // malformed files whose fault was told

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The topics of a file, or nothing when it cannot be read (said at each request) or is
// malformed (said once).
std::optional<HelpFile> load(HWND owner, const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string error;
  std::optional<HelpFile> doc;
  if (in) {
    std::string text{std::istreambuf_iterator<char>(in), {}};
    doc = parse_help(text, error);
    if (!doc && !g_reported.insert(file).second) return doc;
    error = ":" + error;
  } else {
    error = " cannot be read.";
  }
  if (!doc) MessageBox(owner, ("Help file " + file + error).c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return doc;
}

// The topics whose keywords are the key (exact) or begin with it, as a page of links, or the
// one topic itself (its name in target) when there is only one.
std::optional<Page> by_key(const HelpFile& doc, const std::string& key, bool partial, std::string& target) {
  std::vector<const Topic*> found;
  const std::string k = lower(key);
  for (const Topic& t : doc.topics)
    for (const std::string& kw : t.keywords)
      if (partial ? lower(kw).rfind(k, 0) == 0 : lower(kw) == k) {
        found.push_back(&t);
        break;
      }
  if (found.empty()) return std::nullopt;
  if (found.size() == 1) {
    target = found[0]->name;
    return render_topic(*found[0], page_width());
  }
  Page p;
  p.title = "Topics for " + key;
  p.lines.push_back({Span{p.title, ATTR_BOLD, -1}});
  p.lines.push_back({});
  for (const Topic* t : found) {
    p.lines.push_back({Span{t->title, ATTR_UNDERLINE, static_cast<int>(p.links.size())}});
    p.links.push_back(t->name);
  }
  return p;
}

}  // namespace

int page_width() {
  Viewer& v = viewer();
  if (v.hwnd && IsWindow(v.hwnd)) {
    RECT r;
    GetClientRect(v.hwnd, &r);
    return std::max(20, static_cast<int>(r.right) - 1);
  }
  // The viewer is yet to be made: its box and scroll bar take three of its columns.
  return std::max(20, static_cast<int>(viewer_place(backend().width(), backend().height()).right) - 3 - 1);
}

std::optional<Page> page_of(const std::string& target) {
  if (target.rfind("man:", 0) == 0) {
    const std::string name = target.substr(4);
    if (name.empty()) return manual_index("");
    return manual_page(name, page_width());
  }
  Viewer& v = viewer();
  if (!v.doc) return std::nullopt;
  const Topic* t = v.doc->by_name(target);
  if (!t) return std::nullopt;
  return render_topic(*t, page_width());
}

Page search_page(const std::string& query) {
  const Viewer& v = viewer();
  const std::string q = lower(query);
  if (!v.doc) {
    // The manual: its pages by name.
    std::vector<std::string> names;
    for (const std::string& n : manual_names())
      if (lower(n).find(q) != std::string::npos) names.push_back(n);
    Page p = manual_links("Manual pages that hold \"" + query + "\":", names);
    p.title = "Search";
    return p;
  }
  Page p;
  p.title = "Search";
  p.lines.push_back({Span{"Topics that hold \"" + query + "\":", ATTR_BOLD, -1}});
  p.lines.push_back({});
  for (const Topic& t : v.doc->topics) {
    bool hit = lower(t.title).find(q) != std::string::npos;
    for (const std::string& k : t.keywords) hit = hit || lower(k).find(q) != std::string::npos;
    if (!hit) continue;
    p.lines.push_back({Span{t.title, ATTR_UNDERLINE, static_cast<int>(p.links.size())}});
    p.links.push_back(t.name);
  }
  if (p.links.empty()) p.lines.push_back({Span{"None.", 0, -1}});
  return p;
}

}  // namespace platform::help

using namespace platform::help;

BOOL WinHelp(HWND owner, const char* file_name, UINT command, uintptr_t data) {
  const std::string file = file_name ? file_name : "";
  Viewer& v = viewer();
  if (command == HELP_QUIT) {
    if (v.hwnd && IsWindow(v.hwnd) && v.file == file) DestroyWindow(v.hwnd);
    return TRUE;
  }
  const bool manual = file.rfind("man:", 0) == 0;
  std::optional<HelpFile> doc;
  if (!manual) {
    doc = load(owner, file);
    if (!doc) return FALSE;
  }
  const char* key = reinterpret_cast<const char*>(data);
  std::optional<Page> page;
  std::string target;  // a topic or manual page, laid out again for a new width
  switch (command) {
    case HELP_INDEX:
      if (manual) {
        page = manual_index("");
      } else {
        target = doc->topics.front().name;
        page = render_topic(doc->topics.front(), page_width());
      }
      break;
    case HELP_CONTEXT:
      if (!manual)
        if (const Topic* t = doc->by_context(static_cast<uint32_t>(data))) {
          target = t->name;
          page = render_topic(*t, page_width());
        }
      break;
    case HELP_KEY:
    case HELP_PARTIALKEY:
      if (!key) break;
      if (manual) {
        if (command == HELP_KEY) target = std::string("man:") + key;
        if (command == HELP_KEY) {
          page = manual_page(key, page_width());
        } else if (Page index = manual_index(key); !index.links.empty()) {
          page = std::move(index);  // else no page begins with the key, and nothing is shown
        }
      } else {
        page = by_key(*doc, key, command == HELP_PARTIALKEY, target);
      }
      break;
    default:
      return FALSE;
  }
  if (!page) return FALSE;
  const bool other_file = v.file != file;
  v.file = file;
  v.doc = std::move(doc);
  show(owner, std::move(*page), target);
  // The pages of the file shown before link to its topics, which this file does not have.
  if (other_file) v.back.clear();
  return TRUE;
}
