// Help files: topics with a name, a context number, a title and keywords, their text with links
// in braces; and a topic laid out into the lines of a page.
#include <cctype>
#include <set>

#include "platform/help/help_doc.h"
#include "platform/wnd.h"

namespace platform::help {

namespace {

// An empty name is refused as well, which is how a bare "@topic" line fails. The cast is needed
// because isalnum is undefined for the negative values a plain char can hold.
bool is_name(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

// With only blanks and tabs there is no first character to keep, so the result is empty. Otherwise
// both ends are included: "  a b " has b = 2 and e = 4, and e - b + 1 gives the three characters
// "a b".
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// The spans of a line of topic text: braces make links ({text|target}), doubled braces stand
// for themselves. Gives false, with what is wrong, for a malformed link.
bool spans_of(const std::string& line, PageLine& out, std::vector<std::string>* links, std::string& error) {
  std::string plain;
  // Plain text gathers until a link or the end of the line, and then becomes one span without
  // attributes or link. An empty run adds nothing, so an empty line has no spans.
  auto flush = [&] {
    if (!plain.empty()) out.push_back(Span{plain, 0, -1});
    plain.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Doubled braces must be tested before single ones, or "}}" would be reported as a stray brace
    // and "{{" taken for a link. "a{{b" shows as "a{b".
    if ((c == '{' || c == '}') && i + 1 < line.size() && line[i + 1] == c) {
      plain += c;
      ++i;
      continue;
    }
    if (c == '}') {
      error = "a '}' without its '{'";
      return false;
    }
    if (c != '{') {
      plain += c;
      continue;
    }
    // The link ends at the first '}', so doubling a brace has no effect inside one.
    size_t end = line.find('}', i);
    if (end == std::string::npos) {
      error = "a link without its '}'";
      return false;
    }
    std::string inner = line.substr(i + 1, end - i - 1);
    // The last bar divides text from target, so the text may hold bars itself: "{a|b|c}" shows
    // "a|b" and leads to "c". An empty text or an empty target is refused.
    size_t bar = inner.rfind('|');
    if (bar == std::string::npos || bar == 0 || bar + 1 == inner.size()) {
      error = "a link is written {text|topic}";
      return false;
    }
    flush();
    // The id is the target's index in links, taken before the target is appended. Without a list
    // the span is still underlined but has no link to follow.
    int id = -1;
    if (links) {
      id = static_cast<int>(links->size());
      links->push_back(inner.substr(bar + 1));
    }
    out.push_back(Span{inner.substr(0, bar), ATTR_UNDERLINE, id});
    i = end;
  }
  flush();
  return true;
}

}  // namespace

// The result points into topics, so it holds only while this HelpFile lives and its topics are not
// changed. It is null when no name matches.
const Topic* HelpFile::by_name(const std::string& name) const {
  for (const Topic& t : topics)
    if (t.name == name) return &t;
  return nullptr;
}

const Topic* HelpFile::by_context(uint32_t context) const {
  for (const Topic& t : topics)
    if (t.context == context) return &t;
  return nullptr;
}

// One pass over the lines: keywords and text go to the topic begun last, and the first fault ends
// the parse with its line number in error. Links are checked after the pass.
std::optional<HelpFile> parse_help(const std::string& text, std::string& error) {
  HelpFile f;
  std::set<std::string> names;
  std::set<uint32_t> contexts;
  // A link may name a topic that comes later in the file, so targets wait here, with their lines
  // for the message, until all names are known.
  std::vector<std::pair<int, std::string>> targets;  // line, topic linked to
  auto fail = [&](int line, const std::string& what) {
    error = std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  int n = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    // Moved on before the line is looked at, so that each continue below goes to the next line. A
    // final newline does not add an empty line.
    at = nl == std::string::npos ? text.size() : nl + 1;
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    if (line.rfind("@topic", 0) == 0) {
      std::string rest = trim(line.substr(6));
      Topic t;
      t.line_no = n;
      size_t sp = rest.find(' ');
      t.name = rest.substr(0, sp);
      rest = sp == std::string::npos ? "" : trim(rest.substr(sp));
      if (!is_name(t.name)) return fail(n, "a topic needs a name of letters, digits, '_', '-' or '.'");
      if (!names.insert(t.name).second) return fail(n, "a second topic named " + t.name);
      // A digit after the name always starts a context number: "@topic a 3 ways" has context 3 and
      // the title "ways", while "@topic a 3D view" is refused at the 'D'.
      if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
        sp = rest.find(' ');
        std::string number = rest.substr(0, sp);
        uint64_t v = 0;
        for (char c : number) {
          // Checking after each digit keeps v within 32 bits before the next multiplication, so
          // the 64-bit sum cannot overflow. 4294967296 is refused at its last digit.
          if (!std::isdigit(static_cast<unsigned char>(c)) || (v = v * 10 + static_cast<uint64_t>(c - '0')) > UINT32_MAX)
            return fail(n, "a context number is a decimal number below 2^32");
        }
        if (!contexts.insert(static_cast<uint32_t>(v)).second) return fail(n, "a second topic with context " + number);
        t.context = static_cast<uint32_t>(v);
        rest = sp == std::string::npos ? "" : trim(rest.substr(sp));
      }
      if (rest.empty()) return fail(n, "topic " + t.name + " has no title");
      t.title = rest;
      f.topics.push_back(std::move(t));
      continue;
    }
    if (line.rfind("@keywords", 0) == 0) {
      if (f.topics.empty()) return fail(n, "keywords before the first topic");
      std::string rest = line.substr(9);
      // Empty entries are dropped, so "a,,b" gives two keywords, and a further @keywords line adds
      // to the same topic.
      for (size_t from = 0; from <= rest.size();) {
        size_t comma = rest.find(',', from);
        std::string k = trim(rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (!k.empty()) f.topics.back().keywords.push_back(k);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
      continue;
    }
    if (!line.empty() && line[0] == '@') return fail(n, "an unknown directive " + line.substr(0, line.find(' ')));
    if (f.topics.empty()) {
      if (trim(line).empty()) continue;
      return fail(n, "text before the first topic");
    }
    // These spans serve only to find faults and targets. The topic keeps the raw line, and
    // render_topic splits it again for the width it is given.
    PageLine spans;
    std::vector<std::string> links;
    std::string what;
    if (!spans_of(line, spans, &links, what)) return fail(n, what);
    for (const std::string& l : links) targets.emplace_back(n, l);
    f.topics.back().lines.push_back(line);
  }
  if (f.topics.empty()) return fail(n, "no topic");
  // Targets starting with "man:" are not topics, so their existence is not checked here.
  for (const auto& [line, target] : targets)
    if (target.rfind("man:", 0) != 0 && !names.count(target)) return fail(line, "a link to no topic: " + target);
  return f;
}

// A row is carried over from one source line to the next, so neighbouring lines flow into one
// paragraph until a blank line, an indented line or the end of the topic.
Page render_topic(const Topic& t, int width) {
  Page p;
  p.title = t.title;
  width = std::max(width, 10);
  p.lines.push_back({Span{t.title, ATTR_BOLD, -1}});
  p.lines.push_back({});
  PageLine row;
  int used = 0;
  auto end_row = [&] {
    if (!row.empty()) p.lines.push_back(std::move(row));
    row.clear();
    used = 0;
  };
  for (const std::string& raw : t.lines) {
    PageLine spans;
    std::string error;
    // Passing the page's own list makes link ids run on across lines. The result is not looked at,
    // as parse_help has already refused malformed lines.
    spans_of(raw, spans, &p.links, error);
    for (Span& s : spans) s.link = s.link < 0 ? -1 : s.link;  // indexes are the page's own
    if (trim(raw).empty()) {
      end_row();
      p.lines.push_back({});
      continue;
    }
    // The blank-line test above must come first: it ensures that raw[0] exists. These lines are
    // not wrapped, even when wider than the page.
    if (raw[0] == ' ' || raw[0] == '\t') {
      // Kept as written: tables and code.
      end_row();
      PageLine kept;
      for (Span& s : spans) {
        std::string expanded;
        for (char c : s.text) expanded += c == '\t' ? std::string(4, ' ') : std::string(1, c);
        s.text = expanded;
        kept.push_back(s);
      }
      p.lines.push_back(std::move(kept));
      continue;
    }
    // Words of a paragraph, wrapped; a link's words keep its link.
    for (const Span& s : spans) {
      size_t i = 0;
      while (i < s.text.size()) {
        size_t b = s.text.find_first_not_of(' ', i);
        if (b == std::string::npos) break;
        size_t e = s.text.find(' ', b);
        std::string word = s.text.substr(b, e == std::string::npos ? std::string::npos : e - b);
        i = e == std::string::npos ? s.text.size() : e;
        int w = text_width(word);
        // The 1 is the blank before the word. At width 10 with 6 cells used, a word of 3 still
        // fits (6 + 1 + 3) and one of 4 starts a new row.
        if (used > 0 && used + 1 + w > width) end_row();
        if (used > 0) {
          // The blank between two words of one link is part of it.
          bool inside = !row.empty() && row.back().link == s.link && s.link >= 0;
          row.push_back(Span{" ", inside ? s.attrs : 0u, inside ? s.link : -1});
          ++used;
        }
        // A word wider than the page (text written without blanks, a long path) is broken
        // between characters, never cut off at the edge.
        while (w > width) {
          // The row is empty here, since a word this wide has just ended any row in use. At width
          // 10 a word of 25 cells gives two full rows, and its last 5 cells stay in the row for
          // the words after it.
          size_t cut = 0;
          int cells = 0;
          for (size_t next; cut < word.size(); cut = next) {
            // Continuation bytes go with their first byte, so a cut does not split a UTF-8
            // character.
            next = cut + 1;
            while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
            const int cw = text_width(word.substr(cut, next - cut));
            // At least one character is taken even if it is wider than the page, or the outer loop
            // would not end.
            if (cells + cw > width && cells > 0) break;
            cells += cw;
          }
          row.push_back(Span{word.substr(0, cut), s.attrs, s.link});
          used += cells;
          end_row();
          word.erase(0, cut);
          w = text_width(word);
        }
        if (word.empty()) continue;
        row.push_back(Span{word, s.attrs, s.link});
        used += w;
      }
    }
  }
  end_row();
  return p;
}

}  // namespace platform::help
